#pragma once

#include <cstddef>
#include <memory>
#include <string>

namespace engine {

class WebRequest;

// Drives every web request in flight. The engine calls Update once per frame; it never
// blocks, so a slow or dead server costs a frame nothing. Plain http is only accepted
// for loopback hosts; anything remote must be https with a verified certificate.
// Redirects are not followed: a 3xx answer ends the request with that status.
// Main thread only.
class Net {
public:
    static void Update();    // one non-blocking step of every transfer, then completes the finished ones
    static int  InFlight();  // requests started and not yet done

    // Settings apply to requests started afterwards.
    static void SetTimeouts(float connectSeconds, float totalSeconds);  // defaults 10 and 30
    static void SetMaxResponseBytes(size_t n);  // default 1 MiB; a larger body fails with "response too large"
    static void SetUserAgent(const std::string& userAgent);  // default "Skarvers"

    // "" when a request to `url` would be allowed to go out, else the reason it would be refused
    // (not http/https, unreadable, plain http to a host that is not loopback).
    static std::string CheckAddress(const std::string& url);

    static void Shutdown();  // aborts every request and releases curl; the next request starts it again

private:
    friend class WebRequest;

    static void Start(const std::shared_ptr<WebRequest>& request, const std::string* postBody);
    static void Cancel(WebRequest& request);
};

}  // namespace engine
