/*
 * Keeps the registry that maps full names to shared Varpods, on a manager object made at first use
 * and kept across scene loads. Creation fills the registry from the definitions asset and restores
 * persistent values; later lookups hand out those same objects. Changes reach the preferences in
 * batches, from Update when dirty is set and again when the manager is disabled. The accessors at
 * the end are lookups by fixed key in that registry.
 */
#include "varpod/VPM.h"

#include "engine/log/Log.h"

#include "engine/core/World.h"
#include "engine/prefs/Prefs.h"
#include "engine/resources/Resources.h"
#include "varpod/VarpodCollection.h"

#include <cstdio>

VpmState& VpmState::Get() { return engine::Context::Current().Get<VpmState>(); }


VPM& VPM::I() {
    if (!instance_) {
        engine::Object* object = engine::CreateObject(s_ObjectName);
        engine::MarkSurviveSceneLoad(object);
        // OnCreate reads this flag, so it must be up around AddComponent: without it the manager
        // would take itself for a stray copy and destroy itself.
        creating_ = true;
        instance_ = object->AddComponent<VPM>();
        creating_ = false;
        // Runs after instance_ is set, so a call to I() made while loading finds this manager and
        // does not build a second one.
        instance_->LoadCollection();
    }
    return *instance_;
}

bool VPM::Exists() { return instance_ != nullptr; }

void VPM::LoadCollection() {
    std::shared_ptr<VarpodCollection> collection = engine::Resources::Load<VarpodCollection>(s_AllVarpodsAsset);
    // The asset may exist ready-made or as text under the same name; the text is parsed only when
    // the first load gives nothing.
    if (!collection)
        if (auto text = engine::Resources::Load<engine::TextAsset>(s_AllVarpodsAsset))
            collection = VarpodCollection::Parse(text->text);
    if (!collection) return;  // no definitions: an empty registry
    for (const VarpodMapping& m : collection->Mappings) {
        if (!m.Varpod) continue;
        // When two mappings share a Fullname, the later one replaces the earlier. The name goes
        // onto the Varpod before LoadPersistent, which is passed no key.
        registry_[m.Fullname] = m.Varpod;
        m.Varpod->FullName = m.Fullname;
        m.Varpod->LoadPersistent();
    }
}

std::shared_ptr<Varpod> VPM::Get(const std::string& name, bool add) {
    // An existing entry is returned whatever add says; add matters only for an unknown name.
    if (auto it = registry_.find(name); it != registry_.end()) return it->second;
    if (!add) {
        engine::Log::Error("", "VPM.Get(): Varpod '" + name + "' does not exist. Set Add = true to add at runtime.");
        engine::Log::Error("", s_ReminderToCodegen);
        return nullptr;
    }
    auto varpod = std::make_shared<Varpod>();
    varpod->FullName = name;
    varpod->LoadPersistent();
    registry_[name] = varpod;
    return varpod;
}

std::shared_ptr<Varpod> VPM::UserIntent() { return I().Get(s_UserIntent, true); }

void VPM::WriteToKeyStore() {
    // Only Varpods marked Save are written, each under the prefix plus its registry name. The
    // single Save() after the loop covers them all.
    for (const auto& [name, varpod] : registry_)
        if (varpod->Save) engine::Prefs::SetString(Varpod::s_PersistentKeyPrefix + name, varpod->Value());
    engine::Prefs::Save();
}

void VPM::ClearAllToInitialValue(bool CallOnChanged) {
    for (const auto& [name, varpod] : registry_) {
        if (CallOnChanged) {
            varpod->Reset();
            continue;
        }
        // For a silent reset the listeners are moved out, Reset() runs against empty lists, and
        // the lists are put back, so once-only listeners are not used up. The Clear() calls are
        // needed because a moved-from list need not be empty.
        VarpodListenerList changed = std::move(varpod->OnChanged);
        VarpodListenerList once    = std::move(varpod->OnChangedOnceOnly);
        varpod->OnChanged.Clear();
        varpod->OnChangedOnceOnly.Clear();
        varpod->Reset();
        varpod->OnChanged         = std::move(changed);
        varpod->OnChangedOnceOnly = std::move(once);
    }
}

void VPM::ResetDictionaryIfRunning() {
    // Drops only the registry's references: code that still holds a Varpod keeps it alive, but a
    // later Get() with add makes a different object under that name.
    if (instance_) instance_->registry_.clear();
}

void VPM::OnCreate() {
    // The one manager comes from I(); any other copy (one placed in a scene) removes itself at once.
    if (!creating_) engine::Destroy(static_cast<engine::Component*>(this));
}

void VPM::Update() {
    if (this != instance_ || !dirty) return;
    // Cleared before writing, so a change flagged during the write is saved next frame. Several
    // changes within a frame share one write.
    dirty = false;
    WriteToKeyStore();
}

void VPM::OnDisable() {
    if (this == instance_) WriteToKeyStore();
}

void VPM::OnDestroy() {
    // Lets the next I() build a fresh manager; a stray copy being destroyed leaves the pointer
    // alone.
    if (this == instance_) instance_ = nullptr;
}

// ---- accessors

namespace {
// The accessors' keys come from the definitions file, so a key it lacks is a stale accessor, not a
// runtime case: Get() logs it, and debug builds stop at it.
std::shared_ptr<Varpod> Defined(const char* key) {
    std::shared_ptr<Varpod> varpod = VPM::I().Get(key);
    ENGINE_ASSERT("varpod", varpod != nullptr);
    return varpod;
}
}  // namespace

// The accessors cache nothing: each call searches the registry again, and the first may create the
// manager.
std::shared_ptr<Varpod> VPM::Counters::TimesToMarket() { return Defined("Counters/TimesToMarket"); }
std::shared_ptr<Varpod> VPM::Counters::TimesToStatistics() { return Defined("Counters/TimesToStatistics"); }

std::shared_ptr<Varpod> VPM::Settings::AudioSFX() { return Defined("Settings/AudioSFX"); }
std::shared_ptr<Varpod> VPM::Settings::CurrentlyDisplayedControlScheme() {
    return Defined("Settings/CurrentlyDisplayedControlScheme");
}
std::shared_ptr<Varpod> VPM::Settings::EnableDPADDirectional() { return Defined("Settings/EnableDPADDirectional"); }

std::shared_ptr<Varpod> VPM::gameoptions2::CursorTV() { return Defined("gameoptions2/CursorTV"); }
std::shared_ptr<Varpod> VPM::gameoptions2::Description() { return Defined("gameoptions2/Description"); }
std::shared_ptr<Varpod> VPM::gameoptions2::SelectFrom4() { return Defined("gameoptions2/SelectFrom4"); }
std::shared_ptr<Varpod> VPM::gameoptions2::SelectGameMode() { return Defined("gameoptions2/SelectGameMode"); }
std::shared_ptr<Varpod> VPM::gameoptions2::SelectViewMode() { return Defined("gameoptions2/SelectViewMode"); }

std::shared_ptr<Varpod> VPM::HUDForSkarvers2::FuelPercent() { return Defined("HUDForSkarvers2/FuelPercent"); }
std::shared_ptr<Varpod> VPM::HUDForSkarvers2::GunenergyPercent() { return Defined("HUDForSkarvers2/GunenergyPercent"); }
std::shared_ptr<Varpod> VPM::HUDForSkarvers2::ShieldsPercent() { return Defined("HUDForSkarvers2/ShieldsPercent"); }
std::shared_ptr<Varpod> VPM::HUDForSkarvers2::OreSelector() { return Defined("HUDForSkarvers2/OreSelector"); }
