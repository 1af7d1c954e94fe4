#pragma once

#include <string>
#include <utility>
#include <vector>

namespace engine {

// Fields of an HTML form, sent as the body of a POST. Fields keep the order they were
// added in and may repeat a name, as a browser would send them.
class WebForm {
public:
    void AddField(const std::string& name, const std::string& value);
    void AddField(const std::string& name, int value);

    const std::vector<std::pair<std::string, std::string>>& fields() const { return fields_; }

    // The body's declared type; "" (the default) is application/x-www-form-urlencoded. A large form
    // can go under a type of its own to servers whose form parsers stop at a few kilobytes.
    void SetContentType(std::string type) { contentType_ = std::move(type); }
    const std::string& contentType() const { return contentType_; }

    // application/x-www-form-urlencoded: name=value pairs joined by '&', both escaped
    // with EscapeURL (a space becomes %20, which every form decoder accepts).
    std::string Encode() const;

private:
    std::vector<std::pair<std::string, std::string>> fields_;
    std::string contentType_;
};

}  // namespace engine
