/*
 * Keeps a value as one optional text and offers typed views of it: getters parse the text at each
 * call, and the typed setters format their value and hand it to SetValue. From there Store assigns
 * the text, notifies through Poke and marks the manager dirty when Save is set. Vectors, colours
 * and rectangles are floats joined by one separator, arrays are texts joined by another.
 */
#include "varpod/Varpod.h"

#include "engine/prefs/Prefs.h"
#include "varpod/VPM.h"
#include "varpod/VarpodFormatting.h"

#include <algorithm>
#include <sstream>

// ---- text forms

namespace {

// Empty parts are kept, so the result has one part more than there are separators: an empty text
// gives one empty part, and "a,,b" split at ',' gives "a", "" and "b".
std::vector<std::string> SplitAll(const std::string& text, char separator) {
    std::vector<std::string> parts;
    size_t from = 0;
    for (;;) {
        const size_t at = text.find(separator, from);
        parts.push_back(text.substr(from, at == std::string::npos ? std::string::npos : at - from));
        if (at == std::string::npos) return parts;
        // After a separator at the very end, from equals the text's size, which find and substr
        // accept; the last part is then empty.
        from = at + 1;
    }
}

std::string JoinFloats(std::initializer_list<float> values) {
    std::string text;
    for (float v : values) {
        if (!text.empty()) text += Varpod::VectorSeparatorCharacter;
        text += VarpodFormatting::FloatToHexString(v);
    }
    return text;
}

int ParseIntOrZero(const std::string& text) {
    int v = 0;
    // The result of the parse decides, so whatever a failed parse leaves in v is not used.
    return VarpodFormatting::TryParseInt(text, v) ? v : 0;
}

}  // namespace

const std::string& Varpod::Value() {
    // Reading turns a null value into an empty text, without notifying.
    if (!TheData) TheData = std::string();
    return *TheData;
}

void Varpod::Store(const std::optional<std::string>& text) {
    TheData = text;
    // The text is in place before the listeners run, so they read the new value. A listener that
    // writes again runs a nested Store to its end first, and the listeners after it then see the
    // newer text.
    Poke();
    if (Save) VPM::SetDirty();
}

void Varpod::SetValue(const std::string& text) { Store(std::string(text)); }

void Varpod::SetValueIfDifferent(const std::string& text) {
    // Null differs from every text, so writing "" to a Varpod that was never set or read still
    // notifies.
    if (!TheData || *TheData != text) SetValue(text);
}

int  Varpod::iValue() { return ParseIntOrZero(Value()); }
void Varpod::SetiValue(int value) { SetValue(std::to_string(value)); }

float Varpod::fValue() { return VarpodFormatting::FloatFromHexString(Value()); }
void  Varpod::SetfValue(float value) { SetValue(VarpodFormatting::FloatToHexString(value)); }

double Varpod::dValue() { return VarpodFormatting::DoubleFromHexString(Value()); }
void   Varpod::SetdValue(double value) { SetValue(VarpodFormatting::DoubleToHexString(value)); }

// Any non-zero integer is true; a word such as "true" is no integer and reads as false.
bool Varpod::bValue() { return iValue() != 0; }
void Varpod::SetbValue(bool value) { SetValue(value ? "1" : "0"); }

std::vector<float> Varpod::Components() {
    std::vector<float> values;
    for (const std::string& part : SplitAll(Value(), VectorSeparatorCharacter))
        values.push_back(VarpodFormatting::FloatFromHexString(part));
    return values;
}

glm::vec2 Varpod::v2Value() {
    const std::vector<float> c = Components();
    // A wrong number of parts gives the default, not a partial vector: three parts read here as
    // (0, 0).
    return c.size() == 2 ? glm::vec2(c[0], c[1]) : glm::vec2(0.0f);
}
void Varpod::Setv2Value(const glm::vec2& v) { SetValue(JoinFloats({v.x, v.y})); }

glm::vec3 Varpod::v3Value() {
    const std::vector<float> c = Components();
    return c.size() == 3 ? glm::vec3(c[0], c[1], c[2]) : glm::vec3(0.0f);
}
void Varpod::Setv3Value(const glm::vec3& v) { SetValue(JoinFloats({v.x, v.y, v.z})); }

glm::quat Varpod::qValue() {
    const std::vector<float> c = Components();
    // The text holds x, y, z, w, but the glm constructor takes w first, hence c[3] in front. The
    // fallback is the identity rotation.
    return c.size() == 4 ? glm::quat(c[3], c[0], c[1], c[2]) : glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
}
void Varpod::SetqValue(const glm::quat& q) { SetValue(JoinFloats({q.x, q.y, q.z, q.w})); }

glm::vec4 Varpod::colorValue() {
    const std::vector<float> c = Components();
    // Three parts are an opaque colour; any count other than three or four gives opaque magenta.
    if (c.size() == 3) return {c[0], c[1], c[2], 1.0f};
    if (c.size() == 4) return {c[0], c[1], c[2], c[3]};
    return {1.0f, 0.0f, 1.0f, 1.0f};
}
void Varpod::SetcolorValue(const glm::vec4& c) { SetValue(JoinFloats({c.r, c.g, c.b, c.a})); }

engine::Rect Varpod::rValue() {
    const std::vector<float> c = Components();
    return c.size() == 4 ? engine::Rect{c[0], c[1], c[2], c[3]} : engine::Rect{};
}
void Varpod::SetrValue(const engine::Rect& r) { SetValue(JoinFloats({r.x, r.y, r.width, r.height})); }

void Varpod::SetiValueIfDifferent(int value) {
    // Compares parsed values, not texts: a Varpod holding "abc" reads as 0, so setting 0 here
    // leaves "abc" in place.
    if (iValue() != value) SetiValue(value);
}
void Varpod::SetfValueIfDifferent(float value) {
    // NaN is unequal to itself, so writing it notifies every time.
    if (fValue() != value) SetfValue(value);
}
void Varpod::SetbValueIfDifferent(bool value) {
    if (bValue() != value) SetbValue(value);
}

void Varpod::bToggle() { SetbValue(!bValue()); }
void Varpod::Clear() { SetValue(std::string()); }
// Goes through Store, so listeners are called even when the value already was the initial one.
void Varpod::Reset() { Store(InitialValue); }

// ---- notification

void Varpod::Poke(const std::optional<std::string>& message) {
    if (message) TheData = *message;
    OnChanged.Invoke(*this);
    if (!OnChangedOnceOnly.empty()) {
        // The list is moved out and emptied before it is called. A one-time listener can thus add
        // itself again for the next notification, and a nested Poke does not call the same ones
        // twice.
        const VarpodListenerList once = std::move(OnChangedOnceOnly);
        OnChangedOnceOnly.Clear();
        once.Invoke(*this);
    }
}

void Varpod::iPoke(int value) { Poke(std::to_string(value)); }

void Varpod::LoadPersistent() {
    TheData = InitialValue;
    // The initial value is assigned first because Value() is the fallback passed for a key that is
    // not stored. A persisted Varpod notifies here; for the others the assignment above is silent.
    if (Save) SetValue(engine::Prefs::GetString(s_PersistentKeyPrefix + FullName, Value()));
}

void Varpod::PushOnChanged(const void* owner, VarpodListenerList::Callback callback) {
    if (!OnChangedStack) OnChangedStack.emplace();
    // Sets all current listeners aside, so only the new callback hears changes until the matching
    // pop. One-time listeners are not part of the stack and keep working.
    OnChangedStack->push_back(std::move(OnChanged));
    OnChanged = VarpodListenerList();
    OnChanged.Add(owner, std::move(callback));
}

void Varpod::PopOnChanged() {
    // More pops than pushes leave the current listeners in place.
    if (!OnChangedStack || OnChangedStack->empty()) return;
    // Replaces the current list, so listeners added to OnChanged since the push are dropped with
    // it.
    OnChanged = std::move(OnChangedStack->back());
    OnChangedStack->pop_back();
}

std::string Varpod::ToString() {
    std::ostringstream s;
    s << "[Varpod: name=" << name() << ", FullName=" << FullName << ", Value=" << Value() << ", iValue=" << iValue()
      << ", fValue=" << VarpodFormatting::FloatToShortestString(fValue()) << ", bValue=" << (bValue() ? "True" : "False")
      << "]";
    return s.str();
}

// ---- arrays

std::vector<std::string> Varpod::ArraySplit(const std::optional<std::string>& text) {
    // Without this test SplitAll would report one empty item. It also means that an array of a
    // single empty text reads back with length 0.
    if (!text || text->empty()) return {};
    return SplitAll(*text, ArraySeparatorCharacter);
}

std::string Varpod::ArrayJoin(const std::vector<std::string>& texts) {
    std::string joined;
    for (size_t i = 0; i < texts.size(); ++i) {
        // Tests the index and not whether joined is empty, since leading items may be empty: ""
        // and "a" must keep their separator.
        if (i > 0) joined += ArraySeparatorCharacter;
        joined += texts[i];
    }
    return joined;
}

std::string Varpod::ArrayAppend(const std::string& first, const std::string& entry) {
    return first + ArraySeparatorCharacter + entry;
}

std::vector<std::string> Varpod::GetArray() { return ArraySplit(Value()); }
void Varpod::SetArray(const std::vector<std::string>& texts) { SetValue(ArrayJoin(texts)); }
int  Varpod::GetArrayLength() { return static_cast<int>(GetArray().size()); }

void Varpod::SetArrayLength(int n) {
    std::vector<std::string> items = GetArray();
    items.resize(static_cast<size_t>(std::max(n, 0)));
    // Assigned directly, so a change of length calls no listener and does not mark the manager
    // dirty.
    TheData = ArrayJoin(items);
}

std::string Varpod::GetArrayValue(int i) {
    const std::vector<std::string> items = GetArray();
    return (i >= 0 && static_cast<size_t>(i) < items.size()) ? items[static_cast<size_t>(i)] : std::string();
}

void Varpod::SetArrayValue(const std::string& text, int i) {
    if (i < 0) return;  // no such item: the array stays as it is
    std::vector<std::string> items = GetArray();
    // Fills the gap with empty items: writing index 3 of a two-item array makes four items, with
    // item 2 empty.
    if (items.size() <= static_cast<size_t>(i)) items.resize(static_cast<size_t>(i) + 1);
    items[static_cast<size_t>(i)] = text;
    SetValue(ArrayJoin(items));
}

// A missing item reads as "", and so as 0, like an item that is no integer.
int  Varpod::GetArrayiValue(int i) { return ParseIntOrZero(GetArrayValue(i)); }
void Varpod::SetArrayiValue(int value, int i) { SetArrayValue(std::to_string(value), i); }
