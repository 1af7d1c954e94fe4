/*
 * Writes whole numbers in groups of three digits, joined by a separator that is read from the
 * user's locale on first use and then kept.
 */
#include "presentation/FormatN0.h"

#include <cstdlib>
#include <locale>

namespace {

// Encodes up to three bytes, so the caller must keep the code below 0x10000. U+202F becomes E2 80
// AF.
std::string Utf8(wchar_t c) {
    const auto u = static_cast<unsigned long>(c);
    std::string out;
    if (u < 0x80) {
        out += static_cast<char>(u);
    } else if (u < 0x800) {
        out += static_cast<char>(0xC0 | (u >> 6));
        out += static_cast<char>(0x80 | (u & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (u >> 12));
        out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (u & 0x3F));
    }
    return out;
}

std::string ReadSeparator() {
    try {
        // The wide facet, so that a separator outside ASCII (a narrow no-break space) arrives whole.
        const std::locale user("");
        const wchar_t sep = std::use_facet<std::numpunct<wchar_t>>(user).thousands_sep();
        if (sep != L'\0' && static_cast<unsigned long>(sep) < 0x10000) return Utf8(sep);
    } catch (const std::exception&) {
        // A locale named in the environment but not installed: the comma.
    }
    return ",";
}

}  // namespace

const std::string& ThousandsSeparator() {
    static const std::string separator = ReadSeparator();
    return separator;
}

std::string FormatN0(long long n) {
    // Negating after the cast to unsigned keeps the lowest long long from overflowing.
    const std::string digits = std::to_string(n < 0 ? -static_cast<unsigned long long>(n) : static_cast<unsigned long long>(n));
    std::string out;
    if (n < 0) out += '-';
    for (size_t i = 0; i < digits.size(); ++i) {
        // Counts the digits still to come: 1234567 gets separators at i = 1 and i = 4. The test i
        // > 0 keeps 123456 from starting with one.
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ThousandsSeparator();
        out += digits[i];
    }
    return out;
}
