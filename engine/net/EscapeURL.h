#pragma once

#include <string>

namespace engine {

// Percent-encodes every byte except the unreserved characters A-Z a-z 0-9 - _ . ~,
// so the result is safe in a path segment, a query value or a form field.
// Multi-byte UTF-8 characters become one %XX (uppercase hex) per byte.
std::string EscapeURL(const std::string& s);

}  // namespace engine
