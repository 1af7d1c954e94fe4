#pragma once

#include <optional>
#include <string>

// The text forms of observable values. Floats and doubles travel as the hexadecimal image of their
// IEEE 754 bits ("0x3F800000" is 1.0), so a value written and read back is bit-identical; readers
// also accept plain decimals ("2.5", "2.5f"). Decimal forms follow the C locale, which the game keeps.
class VarpodFormatting {
public:
    static std::string FloatToHexString(float f);
    static std::string DoubleToHexString(double d);
    // Empty text gives 0; text that is neither form logs a warning and gives 0.
    static float       FloatFromHexString(const std::optional<std::string>& s);
    static double      DoubleFromHexString(const std::optional<std::string>& s);

    // Decimal readers shared by every text form: surrounding white space and a leading sign are
    // accepted, anything else makes the text unreadable.
    static bool TryParseInt(const std::string& text, int& value);
    static bool TryParseFloat(const std::string& text, float& value);
    static bool TryParseDouble(const std::string& text, double& value);
    // The shortest decimal that reads back as the same float; whole numbers have no decimal point.
    static std::string FloatToShortestString(float f);

    static constexpr const char* s_FloatWarning =
        "VarpodFormatting.FloatFromHexString(): invalid string for float (must be IEEE754-format 0x12345678 or else "
        "1234.5678[f])";
    static constexpr const char* s_DoubleWarning =
        "VarpodFormatting.DoubleFromHexString(): invalid string for double (must be IEEE754-format 0x12345678012345678 "
        "or else 1234.5678[f/d])";
};
