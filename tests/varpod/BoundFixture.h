#pragma once

#include "engine/core/World.h"
#include "fixture/EngineFixture.h"
#include "varpod/VPM.h"

#include <map>
#include <memory>
#include <string>

// A headless engine with a fresh Varpod registry. Bound components are built as a scene builder
// builds them: configured on an inactive object, then activated.
class BoundTest : public EngineTest {
protected:
    void TearDown() override {
        world().Clear();
        EngineTest::TearDown();
    }

    // A run-time Varpod holding `text`, with a count of its notifications.
    std::shared_ptr<Varpod> Var(const std::string& name, const std::string& text = "") {
        auto v = VPM::I().Get("Test/" + name, true);
        v->TheData = text;
        v->OnChanged.Add(&notified_, [this, name](Varpod&) { ++notified_[name]; });
        return v;
    }
    int Notified(const std::string& name) { return notified_[name]; }

    // An inactive object named `name`, under `parent` when given.
    engine::Object* Inactive(const std::string& name, engine::Object* parent = nullptr) {
        engine::Object* o = engine::CreateObject(name);
        if (parent) o->SetParent(parent, false);
        o->SetActive(false);
        return o;
    }
    // T added to a new inactive object, configured, then activated.
    template <class T, class Configure>
    T* Build(const std::string& name, Configure&& configure, engine::Object* parent = nullptr) {
        engine::Object* o = Inactive(name, parent);
        T* t = o->AddComponent<T>();
        configure(*t);
        o->SetActive(true);
        return t;
    }

    std::map<std::string, int> notified_;
};
