#include "engine/input/ScriptedInput.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <iterator>

#include <glm/common.hpp>

namespace engine {

namespace {

const char* const itemShape = "expected FRAME:KEY or FROM-TO:KEY";

std::string Trim(const std::string& text) {
    const char* space = " \t\r\n";
    const auto first = text.find_first_not_of(space);
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(space) - first + 1);
}

std::vector<std::string> SplitItems(const std::string& list) {
    std::vector<std::string> items;
    if (Trim(list).empty()) return items;
    std::size_t start = 0;
    for (;;) {
        const auto comma = list.find(',', start);
        items.push_back(Trim(list.substr(start, comma - start)));
        if (comma == std::string::npos) return items;
        start = comma + 1;
    }
}

bool ParseFrame(const std::string& text, long& frame) {
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) return false;
    errno = 0;
    frame = std::strtol(text.c_str(), nullptr, 10);
    return errno == 0;
}

bool Contains(long from, long to, long frame) { return from <= frame && frame <= to; }

}  // namespace

bool ScriptedInput::Parse(const std::string& list, ScriptedInput& out, std::string& error) {
    std::vector<KeySpan> spans;
    for (const std::string& item : SplitItems(list)) {
        KeySpan     span{};
        std::string reason;
        if (!ParseItem(item, span, reason)) {
            error = "bad --keys item '" + item + "': " + reason;
            return false;
        }
        spans.push_back(span);
    }
    out.keySpans_.insert(out.keySpans_.end(), spans.begin(), spans.end());
    return true;
}

bool ScriptedInput::ParseItem(const std::string& item, KeySpan& span, std::string& reason) {
    const auto colon = item.find(':');
    if (colon == std::string::npos) {
        reason = itemShape;
        return false;
    }
    const std::string frames = item.substr(0, colon);
    const std::string key    = item.substr(colon + 1);
    span.key = KeyCodeFromName(key);
    if (span.key == KeyCode::None) {
        reason = "unknown key '" + key + "'";
        return false;
    }
    const auto        dash   = frames.find('-');
    const std::string from   = frames.substr(0, dash);
    const std::string to     = dash == std::string::npos ? from : frames.substr(dash + 1);
    if (!ParseFrame(from, span.from) || !ParseFrame(to, span.to)) {
        reason = "bad frame '" + frames + "' (" + itemShape + ")";
        return false;
    }
    if (span.to < span.from) {
        reason = "frame range ends before it starts";
        return false;
    }
    return true;
}

void ScriptedInput::Press(long frame, KeyCode key) { Hold(frame, frame, key); }

void ScriptedInput::Hold(long from, long to, KeyCode key) { keySpans_.push_back({from, to, key}); }

void ScriptedInput::SetMouse(long frame, glm::vec2 position) { mouse_[frame] = position; }

void ScriptedInput::SetPadAxis(long from, long to, int axis, float value) {
    if (axis < 0 || axis >= InputState::PadAxisCount) return;
    axisSpans_.push_back({from, to, axis, glm::clamp(value, -1.0f, 1.0f)});
}

void ScriptedInput::AddTouch(long frame, const Touch& touch) { touches_.emplace(frame, touch); }

void ScriptedInput::Tap(long frame, int fingerId, glm::vec2 position) {
    AddTouch(frame, {fingerId, TouchPhase::Began, position});
    AddTouch(frame + 1, {fingerId, TouchPhase::Ended, position});
}

void ScriptedInput::Drag(long from, long to, int fingerId, glm::vec2 start, glm::vec2 end) {
    to = std::max(to, from + 1);
    AddTouch(from, {fingerId, TouchPhase::Began, start});
    for (long frame = from + 1; frame < to; ++frame) {
        const float along = static_cast<float>(frame - from) / static_cast<float>(to - from);
        AddTouch(frame, {fingerId, TouchPhase::Moved, glm::mix(start, end, along)});
    }
    AddTouch(to, {fingerId, TouchPhase::Ended, end});
}

void ScriptedInput::Type(long frame, const std::string& text) { typed_.emplace(frame, text); }

void ScriptedInput::SetPadCount(int count) {
    padNames_.clear();
    for (int pad = 0; pad < count; ++pad) padNames_.push_back("Scripted pad " + std::to_string(pad + 1));
}

void ScriptedInput::SetPadNames(const std::vector<std::string>& names) { padNames_ = names; }

void ScriptedInput::Poll(long frame, InputState& out) {
    for (const KeySpan& span : keySpans_) {
        if (Contains(span.from, span.to, frame)) out.SetHeld(span.key);
    }
    for (const AxisSpan& span : axisSpans_) {
        if (Contains(span.from, span.to, frame)) out.padAxes[span.axis] = span.value;
    }
    auto mouse = mouse_.upper_bound(frame);
    if (mouse != mouse_.begin()) out.mousePosition = std::prev(mouse)->second;
    const auto [first, last] = touches_.equal_range(frame);
    for (auto touch = first; touch != last; ++touch) out.touches.push_back(touch->second);
    const auto [typedFirst, typedLast] = typed_.equal_range(frame);
    for (auto typed = typedFirst; typed != typedLast; ++typed) out.text += typed->second;
    out.padCount = static_cast<int>(padNames_.size());
    out.padNames = padNames_;
}

}  // namespace engine
