/*
 * Keeps one record per finger, in the order they went down, and steps it through its phases frame
 * by frame. Events change the records, Report copies them out, and Age drops the finished ones and
 * gives the rest the phase they show if no further event comes.
 */
#include "engine/input/TouchTracker.h"

#include <algorithm>

namespace engine {

namespace {
bool IsOver(TouchPhase phase) { return phase == TouchPhase::Ended || phase == TouchPhase::Canceled; }
}  // namespace

void TouchTracker::Down(int id, glm::vec2 position) {
    if (FindLive(id) != nullptr) {
        Move(id, position);
        return;
    }
    fingers_.push_back({Touch{id, TouchPhase::Began, position}});
}

void TouchTracker::Move(int id, glm::vec2 position) {
    Finger* finger = FindLive(id);
    if (finger == nullptr) return;
    finger->touch.position = position;
    // A finger that lands and moves in one frame still reports Began, at its newest position.
    if (finger->touch.phase != TouchPhase::Began) finger->touch.phase = TouchPhase::Moved;
}

void TouchTracker::Up(int id, glm::vec2 position) {
    Finger* finger = FindLive(id);
    if (finger == nullptr) return;
    finger->touch.position = position;
    if (finger->touch.phase == TouchPhase::Began) finger->endsNextFrame = true;
    else finger->touch.phase = TouchPhase::Ended;
}

void TouchTracker::Cancel(int id) { CancelWhere([id](const Touch& t) { return t.fingerId == id; }); }

void TouchTracker::CancelAll() { CancelWhere([](const Touch&) { return true; }); }

template <class Which>
void TouchTracker::CancelWhere(Which which) {
    for (Finger& finger : fingers_) {
        // A touch that has already ended keeps Ended.
        if (!which(finger.touch) || IsOver(finger.touch.phase)) continue;
        finger.touch.phase   = TouchPhase::Canceled;
        finger.endsNextFrame = false;
    }
}

void TouchTracker::Report(std::vector<Touch>& out) const {
    out.clear();
    for (const Finger& finger : fingers_) out.push_back(finger.touch);
}

void TouchTracker::Age() {
    // Finished touches must go first, or the loop below would turn them back to Stationary.
    fingers_.erase(std::remove_if(fingers_.begin(), fingers_.end(), [](const Finger& f) { return IsOver(f.touch.phase); }),
                   fingers_.end());
    for (Finger& finger : fingers_) {
        finger.touch.phase   = finger.endsNextFrame ? TouchPhase::Ended : TouchPhase::Stationary;
        finger.endsNextFrame = false;
    }
}

TouchTracker::Finger* TouchTracker::FindLive(int id) {
    for (Finger& finger : fingers_)
        if (finger.touch.fingerId == id && !finger.endsNextFrame && !IsOver(finger.touch.phase)) return &finger;
    return nullptr;
}

}  // namespace engine
