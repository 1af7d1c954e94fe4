#pragma once

#include "engine/context/Context.h"
#include "game/SceneNames.h"

#include "engine/core/Component.h"

// Where the store screen returns to: the run's (a slot of the current context).
struct StoreScreenReturn {
    static StoreScreenReturn& Get();  // the current context's
    template <auto Member>
    using Field = engine::ContextField<StoreScreenReturn, Member>;

    bool returnToOptions = false;  // where leaving goes: the options screen, else the main menu
};

// The store notice of iOS builds: every legacy purchase is now free.
class storeios : public engine::Component {
public:
    static constexpr const char* s_SceneName = SceneNames::Storeios;
    static constexpr const char* s_Notice =
        "All legacy purchases are now completely free and applied automatically.";
    static constexpr int HeadingFontSize = 16;
    static constexpr int NoticeFontSize  = 10;

    static constexpr StoreScreenReturn::Field<&StoreScreenReturn::returnToOptions> returnToOptions{};  // where leaving goes: the options screen, else the main menu

    static void LeaveThisScene();

    void Start() override;  // the menus' star field behind the notice
    void Update() override;
    void OnGui() override;

};
