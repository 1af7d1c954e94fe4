/*
 * Decodes form-encoded text into fields and gives requests and answers their small helpers. Decode
 * splits at '&' and '=' first and only then has Unescape turn each part into bytes, so an escaped
 * %26 or %3D stays part of a name or value. The listener runs Decode on a request's query and
 * refuses the request when it returns false.
 */
#include "server/Http.h"

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool Unescape(const std::string& text, size_t from, size_t to, std::string& out) {
    out.clear();
    out.reserve(to - from);
    for (size_t i = from; i < to; ++i) {
        const char c = text[i];
        if (c == '+') out += ' ';
        else if (c != '%') out += c;
        else {
            // Both digits must lie inside this part: in "%4&b" the name ends after the 4, so the
            // '&' is not read as a digit and the result is false.
            if (i + 2 >= to) return false;
            const int hi = HexDigit(text[i + 1]), lo = HexDigit(text[i + 2]);
            if (hi < 0 || lo < 0) return false;
            out += static_cast<char>(hi * 16 + lo);
            i += 2;
        }
    }
    return true;
}

}  // namespace

std::string HttpRequest::Header(const std::string& lowerName) const {
    const auto it = headers.find(lowerName);
    return it == headers.end() ? std::string() : it->second;
}

bool HttpRequest::QueryOnce(const std::string& name, std::string& value) const {
    if (query.count(name) != 1) return false;
    value = query.find(name)->second;
    return true;
}

HttpAnswer HttpAnswer::Text(int status, const std::string& text) {
    HttpAnswer a;
    a.status = status;
    a.body = text + "\n";
    return a;
}

bool http_form::Decode(const std::string& text, HttpRequest::Fields& fields) {
    size_t from = 0;
    while (from <= text.size()) {
        size_t end = text.find('&', from);
        if (end == std::string::npos) end = text.size();
        if (end > from) {
            const size_t eq = text.find('=', from);
            // An '=' past `end` belongs to a later pair: in "a&b=1" the first pair is "a" with an
            // empty value.
            const size_t nameEnd = eq == std::string::npos || eq > end ? end : eq;
            std::string name, value;
            if (!Unescape(text, from, nameEnd, name)) return false;
            if (nameEnd < end && !Unescape(text, nameEnd + 1, end, value)) return false;
            fields.emplace(std::move(name), std::move(value));
        }
        from = end + 1;
    }
    return true;
}
