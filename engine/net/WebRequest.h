#pragma once

#include <memory>
#include <string>

namespace engine {

class WebForm;

// One HTTP(S) request. Made through Get or Post, which start it at once; Net::Update
// advances it once per frame until it is done. Shared so that a routine waiting for it
// and the engine driving it can both hold it; dropping every handle does not cancel it.
// Main thread only.
class WebRequest {
public:
    static std::shared_ptr<WebRequest> Get(const std::string& url);
    static std::shared_ptr<WebRequest> Post(const std::string& url, const WebForm& form);

    bool               isDone() const { return done_; }
    const std::string& error() const { return error_; }       // "" after a 2xx answer, else a short reason
    long               responseCode() const { return responseCode_; }  // 0 when no answer arrived
    const std::string& text() const { return text_; }         // the body, also of HTTP error answers
    const std::string& url() const { return url_; }

    void Abort();  // done at once with error "aborted"; nothing when already done

    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;

private:
    friend class Net;

    explicit WebRequest(const std::string& url) : url_(url) {}
    void Finish(long responseCode, std::string error, std::string text);

    std::string url_;
    std::string error_;
    std::string text_;
    long        responseCode_ = 0;
    bool        done_ = false;
};

}  // namespace engine
