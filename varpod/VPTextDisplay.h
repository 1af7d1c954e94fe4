#pragma once

#include "varpod/VPBound.h"

#include <string>
#include <vector>

class VPTextAbstraction;

// The text family: a Varpod's value shown in the text element on the member's object (through its
// VPTextAbstraction), on activation and on every change. A non-empty FormatString is a composite
// format with the value as argument 0: "{0}", "{0,8}" (right-aligned in 8, -8 left), "{0:F2}"
// (fixed decimals), "{0:D3}" (zero-padded integer), "{0:X}" (hexadecimal integer); "{{" and "}}"
// are braces. An item it cannot read stays in the text as written.

// Argument 0 of a format: a text, an integer or a float (shown in its shortest exact form).
struct VPFormatArgument {
    enum Kind { Text, Int, Float };
    Kind        kind = Text;
    std::string text;
    int         i = 0;
    float       f = 0.0f;

    static VPFormatArgument Of(std::string s) { return {Text, std::move(s), 0, 0.0f}; }
    static VPFormatArgument Of(int v) { return {Int, {}, v, 0.0f}; }
    static VPFormatArgument Of(float v) { return {Float, {}, 0, v}; }
    std::string Plain() const;
};

std::string VPCompositeFormat(const std::string& format, const VPFormatArgument& argument);

// What the family shares: find the text, show Shown() through FormatString.
class VPTextDisplay : public VPBound {
public:
    using VPBound::VPBound;
    std::string FormatString;

protected:
    unsigned appliesAt() const override { return OnEnableApply; }
    void Gather() override;
    void Apply() override;
    virtual VPFormatArgument Shown() = 0;  // called with varpod set
    virtual std::string Format(const VPFormatArgument& value);

    VPTextAbstraction* text_ = nullptr;
};

class VPTextDisplayString : public VPTextDisplay {  // Value
public:
    using VPTextDisplay::VPTextDisplay;

protected:
    VPFormatArgument Shown() override;
};

class VPTextDisplayInt : public VPTextDisplay {  // iValue
public:
    using VPTextDisplay::VPTextDisplay;

protected:
    VPFormatArgument Shown() override;
};

class VPTextDisplayFloat : public VPTextDisplay {  // fValue
public:
    using VPTextDisplay::VPTextDisplay;

protected:
    VPFormatArgument Shown() override;
};

// OutputStrings at index iValue; "" outside the table.
class VPTextDisplayStringByIndex : public VPTextDisplay {
public:
    using VPTextDisplay::VPTextDisplay;
    std::vector<std::string> OutputStrings;

protected:
    VPFormatArgument Shown() override;
};

// TextTable at index iValue; "" outside the table.
class VPTextSelectInt : public VPTextDisplay {
public:
    using VPTextDisplay::VPTextDisplay;
    std::vector<std::string> TextTable{"Option 0", "Option 1"};

protected:
    VPFormatArgument Shown() override;
};

// Value formatted with formattingVarpod's text as the format (plain when that is empty or not set);
// it follows changes of both Varpods. FormatString is not used.
class VPTextDisplayStringFormatted : public VPTextDisplay {
public:
    using VPTextDisplay::VPTextDisplay;
    std::shared_ptr<Varpod> formattingVarpod;

protected:
    std::vector<std::shared_ptr<Varpod>> Listened() const override { return {varpod, formattingVarpod}; }
    VPFormatArgument Shown() override;
    std::string Format(const VPFormatArgument& value) override;
};

// Element i of varpod's array: i = indexVarpod's iValue when set, else index. Only varpod is
// listened to.
class VPTextDisplayStringArray : public VPTextDisplay {
public:
    using VPTextDisplay::VPTextDisplay;
    int                     index = 0;
    std::shared_ptr<Varpod> indexVarpod;

protected:
    VPFormatArgument Shown() override;
};
