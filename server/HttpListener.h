#pragma once

#include "server/Http.h"

#include <functional>
#include <memory>
#include <string>

// What one connection and one request may take before the listener gives up on them. The deadlines
// are whole-phase deadlines, not idle timers, so a client that trickles bytes is cut off as surely
// as one that sends nothing.
struct HttpLimits {
    double headerSeconds = 10;   // the TLS handshake, then the first request's headers
    double idleSeconds = 5;      // a kept-alive connection: the next request's headers
    double bodySeconds = 10;     // the body, once its headers are in
    double writeSeconds = 10;    // the answer
    size_t maxHeaderBytes = 8 * 1024;   // request line and headers together
    size_t maxHeaderFields = 64;
    size_t maxBody = 16 * 1024;         // the largest body of any request; BodyCap may lower it per request
    int    maxConnections = 10000;      // open at once, over all addresses
    int    maxPerAddress = 256;         // open at once from one peer address; 0 = no cap (behind a proxy)
    int    maxRequestsPerConnection = 100;
    int    threads = 2;                 // network threads; they never wait on the store
};

// The service's HTTP(S)/1.1 listener: event-driven on a few network threads, so a connection costs a
// socket and a small buffer rather than a thread. A request that breaks a limit is answered by the
// listener itself (400, 413 before any of an oversized body is read, also under
// "Expect: 100-continue", 417, 431) and its connection closed; one that misses a deadline is closed; a connection over the caps is answered 503
// and closed before anything is read. Range headers are never honoured: every answer is whole.
// Complete requests go to the handler on a network thread, which must call `reply` exactly once,
// from any thread, and must not wait there for anything slow.
class HttpListener {
public:
    using Reply = std::function<void(HttpAnswer)>;
    using Handler = std::function<void(HttpRequest&&, Reply)>;
    // A request or connection the listener refused: for the access log. `method` and `path` are
    // empty when the request line was not read.
    struct Refusal {
        std::string peer, method, path, why;
        int         status = 0;
        bool        connection = false;  // refused at connect, over a connection cap
        bool        counted = false;     // a deadline missed: worth a count, not a line each
    };
    using Refused = std::function<void(const Refusal&)>;
    // The body cap of a request, from its method and path, asked once its headers are in.
    using BodyCap = std::function<size_t(const std::string& method, const std::string& path)>;

    HttpListener(const HttpLimits& limits, Handler handler, Refused refused, BodyCap bodyCap = nullptr);
    ~HttpListener();
    HttpListener(const HttpListener&) = delete;
    HttpListener& operator=(const HttpListener&) = delete;

    // Listens (port 0: any free one); with a certificate and key, HTTPS. The port, or -1 and why.
    int  Bind(const std::string& host, int port, const std::string& tlsCert, const std::string& tlsKey, std::string& error);
    void Run();    // serves on this thread and limits.threads - 1 more until Stop
    void Start();  // serves on threads of its own
    void Stop();   // safe from any thread, once or more
    int  OpenConnections() const;

    struct Impl;  // the listener's state, shared with its connections

private:
    std::shared_ptr<Impl> impl_;
};
