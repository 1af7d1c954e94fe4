#pragma once

#include "engine/context/Context.h"
#include "engine/core/Component.h"
#include "varpod/Varpod.h"

#include <map>
#include <memory>
#include <string>

class VPM;

// The run's VPM (a slot of the current context): its instance and flags.
struct VpmState {
    static VpmState& Get();  // the current context's
    template <auto Member>
    using Field = engine::ContextField<VpmState, Member>;

    bool dirty = false;  // a persisted Varpod changed since the last write
    VPM* instance_ = nullptr;
    bool creating_ = false;
};

// The registry of every Varpod, one per full name. The manager is a component on a persistent object,
// made on first use of I() (an engine must be running); it loads the collection "AllVarpods", restores
// the persisted values, and writes them back to the store in the frame after any of them changed, and
// when it is disabled at exit.
class VPM : public engine::Component {
public:
    static constexpr const char* s_AllVarpodsAsset   = "AllVarpods";
    static constexpr const char* s_UserIntent        = "UserIntent";
    static constexpr const char* s_ReminderToCodegen =
        "(Perhaps you need to select a Varpod and do 'CODEGEN' from its inspector panel?)";
    static constexpr const char* s_ObjectName = "VarpodManager(VPM.I)";

    static constexpr VpmState::Field<&VpmState::dirty> dirty{};  // a persisted Varpod changed since the last write

    static VPM& I();
    static bool Exists();
    // The Varpod of that name. A missing one is made (not persisted, no initial value) when `add`,
    // otherwise the miss is logged and the result is null.
    std::shared_ptr<Varpod> Get(const std::string& name, bool add = false);
    static std::shared_ptr<Varpod> UserIntent();

    void WriteToKeyStore();  // every persisted Varpod under "DataBag_" + its name, then flush
    static void SetDirty() { dirty = true; }
    void ClearAllToInitialValue(bool CallOnChanged);
    static void ResetDictionaryIfRunning();

    // The Varpods the code uses, by folder.
    struct Counters {
        static std::shared_ptr<Varpod> TimesToMarket();
        static std::shared_ptr<Varpod> TimesToStatistics();
    };
    struct Settings {
        static std::shared_ptr<Varpod> AudioSFX();
        static std::shared_ptr<Varpod> CurrentlyDisplayedControlScheme();
        static std::shared_ptr<Varpod> EnableDPADDirectional();
    };
    struct gameoptions2 {
        static std::shared_ptr<Varpod> CursorTV();
        static std::shared_ptr<Varpod> Description();
        static std::shared_ptr<Varpod> SelectFrom4();
        static std::shared_ptr<Varpod> SelectGameMode();
        static std::shared_ptr<Varpod> SelectViewMode();
    };
    struct HUDForSkarvers2 {
        static std::shared_ptr<Varpod> FuelPercent();
        static std::shared_ptr<Varpod> GunenergyPercent();
        static std::shared_ptr<Varpod> ShieldsPercent();
        static std::shared_ptr<Varpod> OreSelector();
    };


    void OnCreate() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void LoadCollection();

    std::map<std::string, std::shared_ptr<Varpod>> registry_;

    static constexpr VpmState::Field<&VpmState::instance_> instance_{};
    static constexpr VpmState::Field<&VpmState::creating_> creating_{};
};
