/*
 * Collects name and value pairs and joins them into one escaped string for a POST body.
 */
#include "engine/net/WebForm.h"

#include "engine/net/EscapeURL.h"

namespace engine {

void WebForm::AddField(const std::string& name, const std::string& value) {
    fields_.emplace_back(name, value);
}

void WebForm::AddField(const std::string& name, int value) {
    AddField(name, std::to_string(value));
}

std::string WebForm::Encode() const {
    std::string body;
    for (const auto& [name, value] : fields_) {
        // A non-empty body means a field came before, since even an empty name and value add '='.
        if (!body.empty()) body += '&';
        body += EscapeURL(name);
        body += '=';
        body += EscapeURL(value);
    }
    return body;
}

}  // namespace engine
