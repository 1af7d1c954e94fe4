/*
 * Starts a request in Net as soon as it is made and stores the outcome that Net hands back through
 * Finish.
 */
#include "engine/net/WebRequest.h"

#include "engine/net/Net.h"
#include "engine/net/WebForm.h"

#include <utility>

namespace engine {

std::shared_ptr<WebRequest> WebRequest::Get(const std::string& url) {
    // The constructor is private, which rules out std::make_shared.
    std::shared_ptr<WebRequest> request(new WebRequest(url));
    Net::Start(request, nullptr);
    return request;
}

std::shared_ptr<WebRequest> WebRequest::Post(const std::string& url, const WebForm& form) {
    std::shared_ptr<WebRequest> request(new WebRequest(url));
    // The encoded form lives only until Post returns, so Net::Start has to copy it.
    const std::string body = form.Encode();
    Net::Start(request, &body, form.contentType());
    return request;
}

void WebRequest::Abort() {
    if (!done_) Net::Cancel(*this);
}

void WebRequest::Finish(long responseCode, std::string error, std::string text) {
    done_ = true;
    responseCode_ = responseCode;
    error_ = std::move(error);
    text_ = std::move(text);
}

}  // namespace engine
