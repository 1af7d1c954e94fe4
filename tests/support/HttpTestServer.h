#pragma once

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace testing_support {

// A small HTTP/1.1 server on 127.0.0.1 for network tests. It listens on an ephemeral
// port from construction until Stop or destruction, serves every connection on a thread
// of its own (so a request left unanswered never holds up another), records every request
// and answers through the handler. Request bodies must carry Content-Length.
class HttpTestServer {
public:
    using Headers = std::vector<std::pair<std::string, std::string>>;

    struct Request {
        std::string method;
        std::string target;   // path with query, as sent: "/scores?top=10"
        std::string version;  // "HTTP/1.1"
        Headers     headers;  // in arrival order
        std::string body;

        std::string Header(const std::string& name) const;  // case-insensitive; "" when absent
    };

    struct Response {
        int         status = 200;
        std::string reason = "OK";
        Headers     headers;
        std::string body;
        int         delayMs = 0;           // wait this long before answering
        bool        neverAnswer = false;   // hold the connection until the client or the server gives up
        bool        contentLength = true;  // false: no Content-Length; the body ends when the connection closes
    };

    using Handler = std::function<Response(const Request&)>;

    explicit HttpTestServer(Handler handler = nullptr);  // without a handler every answer is 200 OK, empty
    ~HttpTestServer();
    HttpTestServer(const HttpTestServer&) = delete;
    HttpTestServer& operator=(const HttpTestServer&) = delete;

    void                 SetHandler(Handler handler);
    void                 Stop();  // closes every socket and joins every thread; later calls do nothing

    int                  Port() const { return port_; }
    std::string          BaseUrl() const;  // "http://127.0.0.1:PORT/"
    std::vector<Request> Requests() const;  // every request so far, in arrival order
    size_t               RequestCount() const;

    static int           UnusedPort();  // a loopback port nothing listens on (bound, then closed)

private:
    void AcceptLoop();
    void Serve(int fd);
    bool ReadRequest(int fd, std::string& pending, Request& request);
    bool Receive(int fd, std::string& pending);
    void DrainUntilClosed(int fd);
    void SendAll(int fd, const std::string& data) const;
    bool WaitFor(int fd, short events) const;  // false once the server stops
    bool Pause(int ms);               // false once the server stops

    mutable std::mutex       mutex_;
    std::condition_variable  stopping_;
    bool                     stopRequested_ = false;
    Handler                  handler_;
    std::vector<Request>     requests_;
    std::vector<std::thread> connections_;
    std::thread              acceptThread_;
    int                      listenFd_ = -1;
    int                      wakeRead_ = -1;  // readable once the server stops; wakes every poll
    int                      wakeWrite_ = -1;
    int                      port_ = 0;
};

}  // namespace testing_support
