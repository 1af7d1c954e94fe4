#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

#include <optional>

namespace engine {
class Camera;
}

// Shows a game being played back from the view it was not played in, without changing the game. The
// view a game is played in is part of its rules (the play region comes from the main camera's place,
// the scenery and the controls differ), so the game keeps its own view and cameras: Aim() moves the
// camera that draws (the chase camera in a chase-view game, the main camera in a top-down one) to where
// the other view would hold it, just for the window's draw, and Restore() puts back its local
// transform and field of view bit for bit before any component runs again.
//
// The other top-down view hangs above and behind the ship at the pitch of the game's platform and rises
// with its speed, as the main camera would; the other chase view trails behind and above the ship and
// turns after its heading. Both keep their own easing state here. Nothing is created, no random number
// is drawn and nothing of the game is written.
class ReplayCamera {
public:
    void SetOtherView(bool other);
    bool otherView() const { return other_; }

    // `step`: game seconds since the last aimed frame, which the easing follows; 0 draws the same
    // frame again. Does nothing in the view as played, or with no ship or no drawing camera.
    void Aim(float step);
    // Puts back what Aim moved; does nothing after an Aim that moved nothing.
    void Restore();

    // The camera Aim moves in this game, if any.
    static engine::Camera* DrawingCamera();

private:
    void AimTopDown(engine::Camera& camera, float step);
    void AimChase(engine::Camera& camera, float step);

    bool other_ = false;
    bool eased_ = false;    // heading_ and height_ follow a ship; false: start again from the ship's
    float heading_ = 0.0f;  // degrees about y, the chase view's
    float height_ = 0.0f;   // above the ship, the top-down view's

    engine::Ref<engine::Camera>      moved_;
    std::optional<engine::Transform> saved_;
    float                            savedFieldOfView_ = 0.0f;
};
