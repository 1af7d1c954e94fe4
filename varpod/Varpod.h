#pragma once

#include "engine/core/Listeners.h"
#include "engine/gui/Rect.h"
#include "engine/resources/Asset.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <functional>
#include <optional>
#include <string>
#include <vector>

class Varpod;

// Listeners of a Varpod's change, known by their owners (usually the subscribing components).
using VarpodListenerList = engine::Listeners<Varpod&>;

// A named, observable, optionally persisted value. Its one true form is text; every typed view
// parses or formats that text on each access, nothing is cached. One instance per full name lives in
// the registry (VPM) and is shared by everything bound to it.
class Varpod : public engine::Asset {
public:
    static constexpr char ArraySeparatorCharacter = ';';
    static constexpr char VectorSeparatorCharacter = ',';

    std::optional<std::string> InitialValue;  // none for Varpods made at run time
    bool                       Save = false;  // persisted under "DataBag_" + FullName
    VarpodListenerList         OnChanged;
    VarpodListenerList         OnChangedOnceOnly;
    std::string                FullName;
    std::optional<std::string> TheData;
    std::string                Comments;
    std::optional<std::vector<VarpodListenerList>> OnChangedStack;  // made by the first PushOnChanged

    Varpod() = default;
    Varpod(const Varpod&) = delete;
    Varpod& operator=(const Varpod&) = delete;

    // Text: the stored text ("" is stored when there is none yet). Setting notifies, then marks the
    // manager dirty when persisted.
    const std::string& Value();
    void SetValue(const std::string& text);
    void SetValueIfDifferent(const std::string& text);  // a stored none differs from ""

    int       iValue();
    void      SetiValue(int value);
    float     fValue();
    void      SetfValue(float value);
    double    dValue();
    void      SetdValue(double value);
    bool      bValue();  // the text reads as a nonzero integer
    void      SetbValue(bool value);
    glm::vec2 v2Value();
    void      Setv2Value(const glm::vec2& value);
    glm::vec3 v3Value();
    void      Setv3Value(const glm::vec3& value);
    glm::quat qValue();
    void      SetqValue(const glm::quat& value);
    glm::vec4 colorValue();  // unreadable text gives magenta
    void      SetcolorValue(const glm::vec4& value);
    engine::Rect rValue();
    void      SetrValue(const engine::Rect& value);

    void SetiValueIfDifferent(int value);
    void SetfValueIfDifferent(float value);
    void SetbValueIfDifferent(bool value);

    void Set(const std::string& text) { SetValue(text); }
    void Set(const char* text) { SetValue(text); }
    void Set(int value) { SetiValue(value); }
    void Set(float value) { SetfValue(value); }
    void Set(double value) { SetdValue(value); }
    void Set(bool value) { SetbValue(value); }
    std::string GetString() { return Value(); }
    int         GetInt() { return iValue(); }
    float       GetFloat() { return fValue(); }
    double      GetDouble() { return dValue(); }
    bool        GetBool() { return bValue(); }

    void bToggle();
    void Clear();
    void Reset();  // back to InitialValue

    // Notifies without marking the manager dirty; a message given becomes the text first.
    void Poke(const std::optional<std::string>& message = std::nullopt);
    void iPoke(int value);

    // The initial text, then for a persisted Varpod the stored text (through the notifying setter).
    void LoadPersistent();

    void PushOnChanged(const void* owner, VarpodListenerList::Callback callback);
    void PopOnChanged();

    std::string ToString();

    // Arrays are texts joined with ';'. The empty text is the empty array.
    static std::vector<std::string> ArraySplit(const std::optional<std::string>& text);
    static std::string ArrayJoin(const std::vector<std::string>& texts);
    static std::string ArrayAppend(const std::string& first, const std::string& entry);
    std::vector<std::string> GetArray();
    void        SetArray(const std::vector<std::string>& texts);
    int         GetArrayLength();
    void        SetArrayLength(int n);  // stores quietly: no notification, not dirty
    std::string GetArrayValue(int i);
    void        SetArrayValue(const std::string& text, int i);
    int         GetArrayiValue(int i);
    void        SetArrayiValue(int value, int i);

    static constexpr const char* s_PersistentKeyPrefix = "DataBag_";

private:
    void Store(const std::optional<std::string>& text);  // the setter's work: store, notify, mark dirty
    std::vector<float> Components();
};
