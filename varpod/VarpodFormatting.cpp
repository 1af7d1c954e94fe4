/*
 * Converts numbers to text and back. The hex writers copy a value's bits into an integer of equal
 * width and print it; the hex readers undo that for text starting with "0x", and otherwise drop
 * type suffixes and use the decimal readers. Those return false on failure and leave the output
 * untouched, while the hex readers log a warning and return 0.
 */
#include "varpod/VarpodFormatting.h"

#include "engine/log/Log.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr const char* kHexPrefix = "0x";

bool IsSpace(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

bool OnlySpaceFrom(const char* p) {
    while (*p && IsSpace(*p)) ++p;
    return *p == '\0';
}

// Only a lower-case x counts; "0X10" takes the decimal path, where LooksHexadecimal refuses it.
bool HasHexPrefix(const std::string& s) { return s.compare(0, 2, kHexPrefix) == 0; }

// Digits of either case, at most `bits` wide; nothing else is allowed (no sign, no second prefix).
bool ParseHexDigits(const std::string& digits, int bits, uint64_t& value) {
    if (digits.empty()) return false;
    const uint64_t limit = bits >= 64 ? UINT64_MAX : ((uint64_t{1} << bits) - 1);
    uint64_t v = 0;
    for (char c : digits) {
        if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
        const int digit = std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : std::tolower(c) - 'a' + 10;
        // Tested before the shift so that no bits are lost: at 32 bits the bound is 0x0FFFFFFF, so
        // a ninth digit after "3F800000" is refused, while leading zeros cost nothing.
        if (v > (limit >> 4)) return false;
        v = (v << 4) | static_cast<uint64_t>(digit);
    }
    value = v;
    return true;
}

// The decimal form may carry one trailing "f", then one trailing "d", as the writers of old data did.
std::string WithoutTypeSuffixes(std::string s) {
    // The order matters: "2.5df" loses both letters, but "2.5fd" loses only the d and then fails
    // to parse.
    if (!s.empty() && s.back() == 'f') s.pop_back();
    if (!s.empty() && s.back() == 'd') s.pop_back();
    return s;
}

// strtof would also take C's hexadecimal floats ("0X1P3"), which are not a form of ours.
bool LooksHexadecimal(const std::string& s) { return s.find_first_of("xX") != std::string::npos; }

template <class Real, class Convert>
bool ParseReal(const std::string& text, Real& value, Convert convert) {
    if (text.empty() || LooksHexadecimal(text)) return false;
    const char* begin = text.c_str();
    char* end = nullptr;
    errno = 0;
    const Real v = convert(begin, &end);
    // The converters skip leading space themselves, so only the tail is checked. A length mismatch
    // means an embedded NUL, which would hide the rest of the text.
    if (end == begin || !OnlySpaceFrom(end) || std::strlen(begin) != text.size()) return false;
    // Overflow is refused, as "1e99" is for a float; an underflow that sets ERANGE still keeps its
    // tiny or zero result.
    if (errno == ERANGE && std::isinf(v)) return false;
    value = v;
    return true;
}

}  // namespace

std::string VarpodFormatting::FloatToHexString(float f) {
    uint32_t bits = 0;
    std::memcpy(&bits, &f, sizeof bits);
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "0x%08X", static_cast<unsigned>(bits));
    return buffer;
}

std::string VarpodFormatting::DoubleToHexString(double d) {
    uint64_t bits = 0;
    std::memcpy(&bits, &d, sizeof bits);
    char buffer[24];
    std::snprintf(buffer, sizeof buffer, "0x%016llX", static_cast<unsigned long long>(bits));
    return buffer;
}

float VarpodFormatting::FloatFromHexString(const std::optional<std::string>& s) {
    if (!s || s->empty()) return 0.0f;
    if (HasHexPrefix(*s)) {
        uint64_t bits = 0;
        if (ParseHexDigits(s->substr(2), 32, bits)) {
            const uint32_t narrow = static_cast<uint32_t>(bits);
            float f = 0.0f;
            std::memcpy(&f, &narrow, sizeof f);
            return f;
        }
    } else if (float f = 0.0f; TryParseFloat(WithoutTypeSuffixes(*s), f)) {
        return f;
    }
    // Bad hex digits end here too; they are not retried as decimal.
    engine::Log::Warning("", s_FloatWarning);
    return 0.0f;
}

double VarpodFormatting::DoubleFromHexString(const std::optional<std::string>& s) {
    if (!s || s->empty()) return 0.0;
    if (HasHexPrefix(*s)) {
        uint64_t bits = 0;
        if (ParseHexDigits(s->substr(2), 64, bits)) {
            double d = 0.0;
            std::memcpy(&d, &bits, sizeof d);
            return d;
        }
    } else if (double d = 0.0; TryParseDouble(WithoutTypeSuffixes(*s), d)) {
        return d;
    }
    engine::Log::Warning("", s_DoubleWarning);
    return 0.0;
}

bool VarpodFormatting::TryParseInt(const std::string& text, int& value) {
    const char* begin = text.c_str();
    if (std::strlen(begin) != text.size()) return false;  // an embedded NUL would hide the rest
    char* end = nullptr;
    errno = 0;
    const long v = std::strtol(begin, &end, 10);
    // Where long is wider than int, strtol takes 3000000000 without ERANGE, so the int limits are
    // tested as well.
    if (end == begin || !OnlySpaceFrom(end) || errno == ERANGE || v < INT_MIN || v > INT_MAX) return false;
    value = static_cast<int>(v);
    return true;
}

bool VarpodFormatting::TryParseFloat(const std::string& text, float& value) {
    return ParseReal(text, value, [](const char* b, char** e) { return std::strtof(b, e); });
}

bool VarpodFormatting::TryParseDouble(const std::string& text, double& value) {
    return ParseReal(text, value, [](const char* b, char** e) { return std::strtod(b, e); });
}

// The fewest significant digits that read back as the same float, written like the usual default
// text of a float: plain digits ("60", "0.25") unless the exponent is below -5 or 15 and above.
std::string VarpodFormatting::FloatToShortestString(float f) {
    char buffer[64];
    int  digits = 1;
    // Nine significant digits identify any finite float, so the break ends the loop and digits
    // holds the count used. Infinities and NaN leave on the first pass.
    for (; digits <= 9; ++digits) {
        std::snprintf(buffer, sizeof buffer, "%.*g", digits, static_cast<double>(f));
        if (std::strtof(buffer, nullptr) == f || !std::isfinite(f)) break;
    }
    const double magnitude = std::fabs(static_cast<double>(f));
    if (std::isfinite(f) && magnitude != 0.0 && magnitude >= 1e-5 && magnitude < 1e15 && std::strchr(buffer, 'e')) {
        // %g switches to an exponent when the precision is too small: 60 prints as "6e+01" with
        // digits 1. Here exponent is 1, the decimals are max(0, 1 - 1 - 1) = 0, and the text
        // becomes "60".
        const int exponent = static_cast<int>(std::floor(std::log10(magnitude)));
        std::snprintf(buffer, sizeof buffer, "%.*f", std::max(0, digits - 1 - exponent), static_cast<double>(f));
    }
    return buffer;
}
