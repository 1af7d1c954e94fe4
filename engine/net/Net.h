#pragma once

#include <cstddef>
#include <memory>
#include <string>

namespace engine {

class WebRequest;

// Drives every web request in flight. Name resolution, TLS and transfers run on a network thread
// of this backend; the engine calls Update once per frame, on the main thread, to complete the
// requests that finished, so a slow or dead server or a TLS handshake costs a frame nothing and
// every completion happens in the frame loop. Plain http is only accepted for loopback hosts;
// anything remote must be https with a verified certificate. Redirects are not followed: a 3xx
// answer ends the request with that status. The calls below are for the main thread only.
class Net {
public:
    static void Update();    // one non-blocking step of every transfer, then completes the finished ones
    static int  InFlight();  // requests started and not yet done

    // Settings apply to requests started afterwards.
    static void SetTimeouts(float connectSeconds, float totalSeconds);  // defaults 10 and 30
    static void SetMaxResponseBytes(size_t n);  // default 1 MiB; a larger body fails with "response too large"
    static void SetUserAgent(const std::string& userAgent);  // default "Skarvers"
    static void SetCaFile(const std::string& path);  // trusted certificates (PEM); "" = the system's

    // "" when a request to `url` would be allowed to go out, else the reason it would be refused
    // (not http/https, unreadable, plain http to a host that is not loopback).
    static std::string CheckAddress(const std::string& url);

    // Aborts every request, abandoning unfinished transfers without waiting for them, stops the network
    // thread and releases curl; the next request starts it again.
    static void Shutdown();

private:
    friend class WebRequest;

    static void Start(const std::shared_ptr<WebRequest>& request, const std::string* postBody,
                      const std::string& contentType = "");
    static void Cancel(WebRequest& request);
};

}  // namespace engine
