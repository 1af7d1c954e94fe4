#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

// One request as the service's handlers see it, read in full and within the listener's limits, and
// the answer a handler gives. The handlers never see the HTTP library.
struct HttpRequest {
    using Fields = std::multimap<std::string, std::string>;

    std::string method;       // "GET", "POST", "OPTIONS", ...
    std::string path;         // the target before '?', percent-decoding left to the handler
    Fields      query;        // decoded name=value pairs of the target after '?'
    Fields      headers;      // names in lower case
    std::string body;
    std::string peer;         // the TCP peer's address

    std::string Header(const std::string& lowerName) const;  // "" when absent; the first one
    bool        HasHeader(const std::string& lowerName) const { return headers.count(lowerName) != 0; }
    // The value of a query parameter given exactly once, else false.
    bool        QueryOnce(const std::string& name, std::string& value) const;
};

struct HttpAnswer {
    int                                              status = 200;
    std::string                                      contentType = "text/plain; charset=utf-8";
    std::string                                      body;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string                                      note;  // for the access log: a reason, never a sent byte

    // A one-line text answer: `text` and a line end.
    static HttpAnswer Text(int status, const std::string& text);
};

namespace http_form {
// Decodes application/x-www-form-urlencoded text ('+' is a space, %XX a byte). False when a
// percent escape is broken; pairs without '=' have an empty value.
bool Decode(const std::string& text, HttpRequest::Fields& fields);
}  // namespace http_form
