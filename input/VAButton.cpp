/*
 * Follows one finger over a floating ring and turns its offset from the landing point into an
 * output vector. Start sizes the squares and derives the radius that offsets are divided by, so it
 * has to run before Update gives any output. Update captures a finger, refreshes the output and
 * lets go once no gathered touch continues it.
 */
#include "input/VAButton.h"

#include "engine/gui/Gui.h"
#include "engine/platform/Platform.h"
#include "engine/resources/Asset.h"
#include "engine/resources/Resources.h"
#include "game/STATE.h"
#include "input/MicroTouch.h"
#include "presentation/OurStyles.h"

#include <glm/glm.hpp>

engine::Rect VAButton::CentredSquare(glm::vec2 centre, float side) {
    return {centre.x - side * 0.5f, centre.y - side * 0.5f, side, side};
}

void VAButton::Start() {
    if (minMagnitude == 0.0f) minMagnitude = DefaultMinMagnitude;
    t2d_button_ring        = engine::Resources::Load<engine::Texture>(s_RingTexture);
    const float ringSide   = RingFraction * static_cast<float>(engine::Platform::Get().ScreenHeight());
    const float fingerSide = FingerFraction * ringSide;
    r_button_ring          = CentredSquare(r_button_ring.center(), ringSide);
    r_button_finger        = CentredSquare(r_button_finger.center(), fingerSide);
    // On a screen 1000 high the ring is 200 wide, the finger 140 and the radius 70, so a drag of
    // 35 to the right gives an x of 0.5.
    deflectionRadius       = fingerSide * 0.5f;
}

void VAButton::Update() {
    output          = glm::vec3(0.0f);
    bool stillDown  = false;
    for (const MicroTouch& touch : MicroTouch::GatherMicroTouches()) {
        const glm::vec2 p = touch.GuiPoint();
        // The fingerDown test keeps a second finger from taking the ring over.
        if (r_downable_.Contains(p) && !fingerDown && touch.phase == engine::TouchPhase::Began) {
            fingerDown      = true;
            v2down          = p;
            fingerId        = touch.fingerId;
            r_button_ring   = CentredSquare(p, r_button_ring.width);
            r_button_finger = CentredSquare(p, r_button_finger.width);
            UpdateOutput(p);
            Constrain();
            stillDown = true;
        }
        if (!fingerDown || touch.fingerId != fingerId) continue;
        if (touch.phase != engine::TouchPhase::Ended && touch.phase != engine::TouchPhase::Canceled) {
            UpdateOutput(p);
            r_button_finger = CentredSquare(p, r_button_finger.width);
            Constrain();
            stillDown = true;
        }
    }
    // A finger whose touch ended, was cancelled or vanished is let go.
    fingerDown = stillDown;
}

void VAButton::UpdateOutput(glm::vec2 p) {
    if (!fingerDown || deflectionRadius <= 0.0f) return;
    // GUI y grows downward, hence the swapped subtraction. The result is not clamped: a drag past
    // the radius gives more than 1.
    output = glm::vec3((p.x - v2down.x) / deflectionRadius, (v2down.y - p.y) / deflectionRadius, 0.0f);
    if (glm::length(output) <= minMagnitude) output = glm::vec3(0.0f);
}

void VAButton::Constrain() {
    if (!constrainFingerCenterWithinRing) return;
    // Holds the finger's centre inside the ring's square, not its circle. Only the picture is held
    // back; the output keeps the full offset.
    const glm::vec2 centre = glm::clamp(r_button_finger.center(), r_button_ring.position(),
                                        r_button_ring.position() + r_button_ring.size());
    r_button_finger = CentredSquare(centre, r_button_finger.width);
}

void VAButton::OnGui() {
    if (fingerDown) {
        engine::Gui::SetColor(STATE::uibuttonColorGraphics);
        engine::Gui::DrawTexture(r_button_ring, t2d_button_ring);
        engine::Gui::DrawTexture(r_button_finger, t2d_button_ring);
    } else if (!label.empty()) {
        engine::Gui::SetColor(labelColor);
        engine::Gui::Label(r_label, label, &OurStyles::LABELCJ(LabelFontSize));
    }
}
