#pragma once

#include <map>
#include <string>

// The five fields every post of the game carries, read from an untrusted form. Each must be there
// once, within its length, and valid UTF-8 without control characters (C0, DEL, C1) or
// non-characters (U+FDD0..U+FDEF, U+xxFFFE, U+xxFFFF); the game id is also limited
// to letters, digits, '.', '_' and '-' (what the game makes of its package id and mode key). Other
// fields are ignored, so a newer game may send more.
struct PostedFields {
    std::string gameid, platform, builddate, userid, appevent;

    struct Rule {
        const char* name;
        size_t      shortest, longest;
    };
    static constexpr Rule kRules[] = {
        {"gameid", 1, 100}, {"platform", 0, 128}, {"builddate", 0, 32}, {"userid", 8, 64}, {"appevent", 1, 4096},
    };

    // False with a one-line reason naming the field.
    static bool FromForm(const std::multimap<std::string, std::string>& form, PostedFields& fields, std::string& error);

    static bool IsGameID(const std::string& text);
    static bool IsCleanText(const std::string& text);  // valid UTF-8, no controls or non-characters
};
