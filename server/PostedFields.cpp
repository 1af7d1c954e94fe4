/*
 * Turns a parsed form into the five fields, or into a reason for refusing it. FromForm goes
 * through kRules in order, checking presence, length and text for each field, and stops at the
 * first failure; the narrower game id check comes last. IsCleanText relies on Utf8Sequence to
 * decode one character at a time.
 */
#include "server/PostedFields.h"

namespace {

// Length of the UTF-8 sequence starting at text[i], or 0 when it is not a valid one (overlong forms,
// surrogates and code points past U+10FFFF included).
size_t Utf8Sequence(const std::string& text, size_t i, unsigned long& cp) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char c = byte(i);
    cp = c;
    if (c < 0x80) return 1;
    size_t n = 0;
    // The lead byte's high bits give the length and its low bits start the code point. A
    // continuation byte (0x80 to 0xBF) in this place matches no pattern and is refused.
    if ((c & 0xE0) == 0xC0) n = 2, cp = c & 0x1F;
    else if ((c & 0xF0) == 0xE0) n = 3, cp = c & 0x0F;
    else if ((c & 0xF8) == 0xF0) n = 4, cp = c & 0x07;
    else return 0;
    // Must come before the loop, which would otherwise read past the end of a sequence cut short.
    if (i + n > text.size()) return 0;
    for (size_t k = 1; k < n; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) return 0;
        // For C3 A9 the lead leaves 3, and (3 << 6) | 0x29 gives U+00E9.
        cp = (cp << 6) | (byte(i + k) & 0x3F);
    }
    // Indexed by sequence length, so entries 0 and 1 only fill places. The bytes C0 AF decode to
    // 0x2F, below the 0x80 that two bytes must reach, and are refused as overlong.
    static const unsigned long smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < smallest[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return n;
}

}  // namespace

bool PostedFields::IsGameID(const std::string& text) {
    // Takes its length limit from the first rule, so gameid must stay first in kRules.
    if (text.empty() || text.size() > kRules[0].longest) return false;
    for (char c : text) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                        c == '_' || c == '-';
        if (!ok) return false;
    }
    return true;
}

// Empty text passes; a field that must not be empty is caught by its shortest length.
bool PostedFields::IsCleanText(const std::string& text) {
    for (size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 || c == 0x7F) return false;
        unsigned long cp = 0;
        const size_t n = Utf8Sequence(text, i, cp);
        if (n == 0) return false;
        if (cp >= 0x80 && cp <= 0x9F) return false;                     // C1 controls (U+0085 among them)
        // The mask ignores the plane, so U+FFFE, U+1FFFF and their like in every plane match.
        if ((cp >= 0xFDD0 && cp <= 0xFDEF) || (cp & 0xFFFE) == 0xFFFE) return false;  // non-characters
        i += n;
    }
    return true;
}

bool PostedFields::FromForm(const std::multimap<std::string, std::string>& form, PostedFields& fields, std::string& error) {
    // Must list the fields in the order of kRules, since the loop pairs the two by position.
    std::string* const targets[] = {&fields.gameid, &fields.platform, &fields.builddate, &fields.userid, &fields.appevent};
    size_t i = 0;
    for (const Rule& rule : kRules) {
        std::string& target = *targets[i++];
        const size_t count = form.count(rule.name);
        if (count != 1) {
            error = std::string(rule.name) + (count == 0 ? " is missing" : " is repeated");
            return false;
        }
        target = form.find(rule.name)->second;
        // Lengths count bytes, not characters. The value is already stored by now, so after a
        // false return the fields may be partly filled.
        if (target.size() < rule.shortest || target.size() > rule.longest) {
            error = std::string(rule.name) + " must be " + std::to_string(rule.shortest) + " to " +
                    std::to_string(rule.longest) + " bytes long";
            return false;
        }
        if (!IsCleanText(target)) {
            error = std::string(rule.name) + " is not UTF-8 text without control characters";
            return false;
        }
    }
    if (!IsGameID(fields.gameid)) {
        error = "gameid may hold only letters, digits, '.', '_' and '-'";
        return false;
    }
    return true;
}
