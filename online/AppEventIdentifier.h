#pragma once

#include <string>

// The installation's identifier sent with every post: fixed on first use and kept in the store.
class AppEventIdentifier {
public:
    static constexpr const char* s_Key           = "AppEventIdentifier2";
    static constexpr size_t      MinimumLength   = 8;

    // "ZRT-" and 32 random lowercase hex digits grouped 8-4-4-4-12: 40 characters.
    static std::string MakeGUID();
    // The stored identifier; the first call stores the device's identifier (when it has 8 or more
    // characters) or a random UUID. A stored text shorter than 8 characters is never sent: the
    // freshly computed candidate is answered instead, and the stored text is left as it is.
    static std::string MyGUID();

    // A random version-4 UUID in its 36-character text form; "" when no random source is available.
    static std::string MakeUUID();
};
