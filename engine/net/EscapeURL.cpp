/*
 * Copies unreserved bytes through and writes every other byte as a percent sign and two hex
 * digits, so a space becomes %20.
 */
#include "engine/net/EscapeURL.h"

namespace engine {

namespace {

bool IsUnreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
           c == '-' || c == '_' || c == '.' || c == '~';
}

}  // namespace

std::string EscapeURL(const std::string& s) {
    static const char hexDigits[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(s.size());
    for (char ch : s) {
        // Where char is signed, bytes from 0x80 up are negative and would index outside hexDigits.
        const auto c = static_cast<unsigned char>(ch);
        if (IsUnreserved(c)) {
            out += ch;
            continue;
        }
        out += '%';
        out += hexDigits[c >> 4];
        out += hexDigits[c & 0x0F];
    }
    return out;
}

}  // namespace engine
