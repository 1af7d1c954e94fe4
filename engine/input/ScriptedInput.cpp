/*
 * Turns a text list of frame-stamped inputs into stored spans and per-frame entries, then replays
 * them into an InputState one frame at a time. Parse splits the list, ParseItem reads the frames,
 * ParseWhat reads the action, and Add passes each finished item to the same setters that callers
 * can use directly. Poll only reads what was stored, so a frame may be polled again or out of
 * order. It appends touches and text to the state it is given, and leaves axes and the mouse
 * position alone where nothing is scripted.
 */
#include "engine/input/ScriptedInput.h"

#include "engine/input/PadButton.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <iterator>

#include <glm/common.hpp>

namespace engine {

namespace {

const char* const itemShape    = "expected FRAME:KEY or FROM-TO:KEY";
constexpr int     maximumPads  = 8;
const char* const padCountName = "Pads";

// The script gives an unsigned amount and sign supplies the direction: LeftStickDown=0.3 becomes
// -0.3 on LeftStickY.
struct PadDirection {
    const char* name;
    int         axis;
    float       sign;
};

constexpr PadDirection padDirections[] = {
    {"LeftStickLeft", InputState::LeftStickX, -1.0f},  {"LeftStickRight", InputState::LeftStickX, 1.0f},
    {"LeftStickUp", InputState::LeftStickY, 1.0f},     {"LeftStickDown", InputState::LeftStickY, -1.0f},
    {"RightStickLeft", InputState::RightStickX, -1.0f}, {"RightStickRight", InputState::RightStickX, 1.0f},
    {"RightStickUp", InputState::RightStickY, 1.0f},   {"RightStickDown", InputState::RightStickY, -1.0f},
    {"LeftTrigger", InputState::LeftTrigger, 1.0f},    {"RightTrigger", InputState::RightTrigger, 1.0f},
};

const PadDirection* FindDirection(const std::string& name) {
    for (const PadDirection& direction : padDirections) {
        if (name == direction.name) return &direction;
    }
    return nullptr;
}

// The C locale is never changed, so '.' is the separator.
bool ParseAmount(const std::string& text, float& amount) {
    if (text.empty()) return false;
    // strtod sets errno only on failure, so a value left by an earlier call would reject a good
    // number.
    errno = 0;
    char*        end   = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    // *end catches trailing text such as "0.5x". The negated comparison also rejects NaN, which
    // value <= 0.0 would let through.
    if (errno != 0 || *end != '\0' || !(value > 0.0) || value > 1.0) return false;
    amount = static_cast<float>(value);
    return true;
}

bool ParseCount(const std::string& text, int& count) {
    // Two digits at most keep atoi from overflowing; "12" passes here and fails the limit below.
    if (text.empty() || text.size() > 2 || text.find_first_not_of("0123456789") != std::string::npos) return false;
    count = std::atoi(text.c_str());
    return count <= maximumPads;
}

std::string Trim(const std::string& text) {
    const char* space = " \t\r\n";
    const auto first = text.find_first_not_of(space);
    // Blank text must leave here, because substr throws when it starts at npos.
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(space) - first + 1);
}

std::vector<std::string> SplitItems(const std::string& list) {
    std::vector<std::string> items;
    // A blank list has no items, but a blank between commas or after the last one is kept as an
    // empty item, which ParseItem then rejects for its missing colon.
    if (Trim(list).empty()) return items;
    std::size_t start = 0;
    for (;;) {
        const auto comma = list.find(',', start);
        // For the last item comma is npos, and substr cuts the huge count at the end of the list.
        items.push_back(Trim(list.substr(start, comma - start)));
        if (comma == std::string::npos) return items;
        start = comma + 1;
    }
}

bool ParseFrame(const std::string& text, long& frame) {
    // strtol alone would accept leading spaces, a sign and trailing text; digits only also means
    // no spaces around the dash or before the colon.
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) return false;
    errno = 0;
    frame = std::strtol(text.c_str(), nullptr, 10);
    return errno == 0;
}

void SetGenericPadNames(int count, std::vector<std::string>& names) {
    names.clear();
    for (int pad = 0; pad < count; ++pad) names.push_back("Scripted pad " + std::to_string(pad + 1));
}

bool Contains(long from, long to, long frame) { return from <= frame && frame <= to; }

}  // namespace

bool ScriptedInput::Parse(const std::string& list, ScriptedInput& out, std::string& error) {
    // Items are collected first and added only when all have parsed, which is what keeps out
    // unchanged on failure.
    std::vector<Item> items;
    for (const std::string& text : SplitItems(list)) {
        Item        item;
        std::string reason;
        if (!ParseItem(text, item, reason)) {
            error = "bad --keys item '" + text + "': " + reason;
            return false;
        }
        items.push_back(item);
    }
    for (const Item& item : items) out.Add(item);
    return true;
}

bool ScriptedInput::ParseItem(const std::string& item, Item& out, std::string& reason) {
    const auto colon = item.find(':');
    if (colon == std::string::npos) {
        reason = itemShape;
        return false;
    }
    // The action is read before the frames, so an item with both wrong reports the action.
    if (!ParseWhat(item.substr(colon + 1), out, reason)) return false;
    const std::string frames = item.substr(0, colon);
    const auto        dash   = frames.find('-');
    // Without a dash, substr takes the whole text and the range is one frame: "7" gives 7 to 7,
    // "10-20" gives 10 to 20. A leading dash leaves from empty, which ParseFrame refuses.
    const std::string from   = frames.substr(0, dash);
    const std::string to     = dash == std::string::npos ? from : frames.substr(dash + 1);
    if (!ParseFrame(from, out.from) || !ParseFrame(to, out.to)) {
        reason = "bad frame '" + frames + "' (" + itemShape + ")";
        return false;
    }
    if (out.to < out.from) {
        reason = "frame range ends before it starts";
        return false;
    }
    return true;
}

// On success exactly one of pads, axis and key has left its default, and Add relies on that to
// choose the setter.
bool ScriptedInput::ParseWhat(const std::string& what, Item& out, std::string& reason) {
    const auto        equals = what.find('=');
    const std::string name   = what.substr(0, equals);
    const std::string amount = equals == std::string::npos ? std::string() : what.substr(equals + 1);
    if (name == padCountName) {
        if (ParseCount(amount, out.pads)) return true;
        reason = "expected Pads=N with N 0.." + std::to_string(maximumPads);
        return false;
    }
    if (const PadDirection* direction = FindDirection(name)) {
        float deflection = 1.0f;
        // A name without '=' means fully pushed, while "LeftStickUp=" with nothing after it is an
        // error.
        if (equals != std::string::npos && !ParseAmount(amount, deflection)) {
            reason = "bad deflection '" + amount + "' (expected " + name + "=V with V in (0, 1])";
            return false;
        }
        out.axis  = direction->axis;
        out.value = direction->sign * deflection;
        return true;
    }
    // The whole text is looked up, not just the part before '=', since keys take no amount. Pad
    // button names are tried only when no KeyCode has the name.
    out.key = KeyCodeFromName(what);
    if (out.key == KeyCode::None) out.key = PadButtonKeyFromName(what);
    if (out.key != KeyCode::None) return true;
    reason = "unknown key '" + what + "'";
    return false;
}

void ScriptedInput::Add(const Item& item) {
    // Zero is a real pad count and can be a real axis index, so -1 marks an unset field and the
    // tests are >= 0.
    if (item.pads >= 0) SetPadCount(item.from, item.to, item.pads);
    else if (item.axis >= 0) SetPadAxis(item.from, item.to, item.axis, item.value);
    else Hold(item.from, item.to, item.key);
}

void ScriptedInput::Press(long frame, KeyCode key) { Hold(frame, frame, key); }

void ScriptedInput::Hold(long from, long to, KeyCode key) { keySpans_.push_back({from, to, key}); }

void ScriptedInput::SetMouse(long frame, glm::vec2 position) { mouse_[frame] = position; }

void ScriptedInput::SetPadAxis(long from, long to, int axis, float value) {
    // Poll indexes padAxes with the stored axis unchecked, so an axis out of range is dropped
    // here.
    if (axis < 0 || axis >= InputState::PadAxisCount) return;
    axisSpans_.push_back({from, to, axis, glm::clamp(value, -1.0f, 1.0f)});
}

// Several touches may share a frame; the multimap keeps them in the order they were added.
void ScriptedInput::AddTouch(long frame, const Touch& touch) { touches_.emplace(frame, touch); }

void ScriptedInput::Tap(long frame, int fingerId, glm::vec2 position) {
    AddTouch(frame, {fingerId, TouchPhase::Began, position});
    AddTouch(frame + 1, {fingerId, TouchPhase::Ended, position});
}

void ScriptedInput::Drag(long from, long to, int fingerId, glm::vec2 start, glm::vec2 end) {
    // Began and Ended need a frame each, so a drag lasts at least two; this also keeps the
    // division below from being by zero.
    to = std::max(to, from + 1);
    AddTouch(from, {fingerId, TouchPhase::Began, start});
    for (long frame = from + 1; frame < to; ++frame) {
        // From 10 to 14, frames 11, 12 and 13 lie at 0.25, 0.5 and 0.75 of the way.
        const float along = static_cast<float>(frame - from) / static_cast<float>(to - from);
        AddTouch(frame, {fingerId, TouchPhase::Moved, glm::mix(start, end, along)});
    }
    AddTouch(to, {fingerId, TouchPhase::Ended, end});
}

void ScriptedInput::Type(long frame, const std::string& text) { typed_.emplace(frame, text); }

void ScriptedInput::SetPadCount(int count) {
    // Replaces names given to SetPadNames; a count of zero or less leaves no pads.
    SetGenericPadNames(count, padNames_);
}

void ScriptedInput::SetPadCount(long from, long to, int count) {
    padCountSpans_.push_back({from, to, std::clamp(count, 0, maximumPads)});
}

void ScriptedInput::SetPadNames(const std::vector<std::string>& names) { padNames_ = names; }

void ScriptedInput::Poll(long frame, InputState& out) {
    for (const KeySpan& span : keySpans_) {
        if (Contains(span.from, span.to, frame)) out.SetHeld(span.key);
    }
    for (const AxisSpan& span : axisSpans_) {
        if (Contains(span.from, span.to, frame)) out.padAxes[span.axis] = span.value;
    }
    // upper_bound finds the first position after this frame, so the one before it is current. With
    // positions set at 5 and 20, frame 12 uses the one from 5.
    auto mouse = mouse_.upper_bound(frame);
    if (mouse != mouse_.begin()) out.mousePosition = std::prev(mouse)->second;
    const auto [first, last] = touches_.equal_range(frame);
    for (auto touch = first; touch != last; ++touch) out.touches.push_back(touch->second);
    const auto [typedFirst, typedLast] = typed_.equal_range(frame);
    for (auto typed = typedFirst; typed != typedLast; ++typed) out.text += typed->second;
    out.padNames = padNames_;
    // A span that covers this frame replaces the default names, and the last one added wins. Only
    // out is changed, so the defaults return when the span ends.
    for (const PadCountSpan& span : padCountSpans_) {
        if (Contains(span.from, span.to, frame)) SetGenericPadNames(span.count, out.padNames);
    }
    out.padCount = static_cast<int>(out.padNames.size());
}

}  // namespace engine
