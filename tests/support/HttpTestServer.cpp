/*
 * Answers HTTP requests on loopback for tests. One thread accepts connections and gives each its
 * own thread, which repeats read, record, handle and send until the connection ends. The mutex
 * guards the handler, the recorded requests and the stop flag. Socket waits also poll a wake pipe,
 * so a single byte written at shutdown ends them all, while a delayed answer is cut short through
 * the condition variable.
 */
#include "support/HttpTestServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <stdexcept>
#include <strings.h>

namespace testing_support {

namespace {

// Checked before each receive, so the buffer can pass this by up to one chunk: 65536 bytes still
// allow another 4096.
const size_t kMaxHeadBytes = 64 * 1024;
const size_t kReceiveChunk = 4096;
const int kListenBacklog = 64;
const char* const kHeadEnd = "\r\n\r\n";

bool EqualsNoCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() && strcasecmp(a.c_str(), b.c_str()) == 0;
}

std::string Trim(const std::string& s) {
    // For " a b " first is 1 and the last non-blank is 3, so three characters are kept. An
    // all-blank string has to return early, as first would be npos.
    const size_t first = s.find_first_not_of(" \t");
    if (first == std::string::npos) return "";
    return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

// Binds a TCP socket to 127.0.0.1 on an ephemeral port; returns the socket and sets port.
int BindLoopback(int& port) {
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) throw std::runtime_error("HttpTestServer: socket failed");
    const int on = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel choose a free port; getsockname then writes the choice back into
    // address, where port is read from.
    address.sin_port = 0;
    socklen_t length = sizeof address;
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        close(fd);
        throw std::runtime_error("HttpTestServer: bind failed");
    }
    port = ntohs(address.sin_port);
    return fd;
}

// Expects the head without its closing blank line, so the last header line has no line break and
// ends the loop through npos. "GET /scores?top=10 HTTP/1.1" has its outer spaces at 3 and 18,
// which gives a target of 14 characters from index 4.
void ParseHead(const std::string& head, HttpTestServer::Request& request) {
    size_t lineEnd = head.find("\r\n");
    const std::string requestLine = head.substr(0, lineEnd);
    const size_t targetStart = requestLine.find(' ');
    const size_t versionStart = requestLine.rfind(' ');
    request.method = requestLine.substr(0, targetStart);
    // With fewer than two spaces both searches agree, and target and version stay empty.
    if (targetStart != std::string::npos && versionStart > targetStart) {
        request.target = requestLine.substr(targetStart + 1, versionStart - targetStart - 1);
        request.version = requestLine.substr(versionStart + 1);
    }
    while (lineEnd != std::string::npos) {
        const size_t start = lineEnd + 2;
        lineEnd = head.find("\r\n", start);
        const std::string line = head.substr(start, lineEnd == std::string::npos ? std::string::npos : lineEnd - start);
        const size_t colon = line.find(':');
        if (colon != std::string::npos)
            request.headers.emplace_back(Trim(line.substr(0, colon)), Trim(line.substr(colon + 1)));
    }
}

// Without Content-Length only the close tells the client where the body ends, so such a connection
// cannot be reused.
bool KeepsAlive(const HttpTestServer::Request& request, const HttpTestServer::Response& response) {
    return response.contentLength && request.version == "HTTP/1.1" &&
           !EqualsNoCase(request.Header("Connection"), "close");
}

std::string FormatResponse(const HttpTestServer::Response& response, bool keepAlive) {
    std::string out = "HTTP/1.1 " + std::to_string(response.status) + " " + response.reason + "\r\n";
    for (const auto& [name, value] : response.headers) out += name + ": " + value + "\r\n";
    if (response.contentLength) out += "Content-Length: " + std::to_string(response.body.size()) + "\r\n";
    if (!keepAlive) out += "Connection: close\r\n";
    return out + "\r\n" + response.body;
}

}  // namespace

std::string HttpTestServer::Request::Header(const std::string& name) const {
    for (const auto& [key, value] : headers)
        if (EqualsNoCase(key, name)) return value;
    return "";
}

HttpTestServer::HttpTestServer(Handler handler) : handler_(std::move(handler)) {
    listenFd_ = BindLoopback(port_);
    int wake[2];
    // The destructor does not run when a constructor throws, so the socket must be closed here.
    if (listen(listenFd_, kListenBacklog) != 0 || pipe2(wake, O_CLOEXEC) != 0) {
        close(listenFd_);
        throw std::runtime_error("HttpTestServer: listen failed");
    }
    wakeRead_ = wake[0];
    wakeWrite_ = wake[1];
    // Started last, because the accept loop uses the listening socket and the wake pipe at once.
    acceptThread_ = std::thread(&HttpTestServer::AcceptLoop, this);
}

HttpTestServer::~HttpTestServer() {
    Stop();
}

void HttpTestServer::SetHandler(Handler handler) {
    std::lock_guard<std::mutex> lock(mutex_);
    handler_ = std::move(handler);
}

void HttpTestServer::Stop() {
    // After the first call the thread is no longer joinable, which keeps a later call or the
    // destructor from closing the descriptors twice.
    if (!acceptThread_.joinable()) return;
    {
        // Setting the flag under the lock keeps Pause from missing the notification between its
        // check and its sleep.
        std::lock_guard<std::mutex> lock(mutex_);
        stopRequested_ = true;
    }
    stopping_.notify_all();
    const char wake = 1;
    // Nobody reads this byte, so the pipe stays readable and later polls return at once too.
    while (write(wakeWrite_, &wake, 1) < 0 && errno == EINTR) {}
    acceptThread_.join();
    // The accept thread is gone, so no connection thread can be added any more.
    for (std::thread& connection : connections_) connection.join();
    connections_.clear();
    close(listenFd_);
    close(wakeRead_);
    close(wakeWrite_);
}

std::string HttpTestServer::BaseUrl() const {
    return "http://127.0.0.1:" + std::to_string(port_) + "/";
}

std::vector<HttpTestServer::Request> HttpTestServer::Requests() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_;
}

size_t HttpTestServer::RequestCount() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_.size();
}

int HttpTestServer::UnusedPort() {
    int port = 0;
    close(BindLoopback(port));
    return port;
}

void HttpTestServer::AcceptLoop() {
    while (WaitFor(listenFd_, POLLIN)) {
        const int fd = accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) continue;
        // A finished connection thread stays in the list until Stop joins it.
        std::lock_guard<std::mutex> lock(mutex_);
        connections_.emplace_back(&HttpTestServer::Serve, this, fd);
    }
}

void HttpTestServer::Serve(int fd) {
    std::string pending;  // bytes received beyond the request being read
    Request request;
    while (ReadRequest(fd, pending, request)) {
        // The handler is copied under the lock and called outside it, so a slow one holds up no
        // other connection and it may call Requests or SetHandler without deadlock. The request is
        // already recorded by then.
        Handler handler;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            requests_.push_back(request);
            handler = handler_;
        }
        const Response response = handler ? handler(request) : Response{};
        if (response.neverAnswer) {
            DrainUntilClosed(fd);
            break;
        }
        if (!Pause(response.delayMs)) break;
        const bool keepAlive = KeepsAlive(request, response);
        SendAll(fd, FormatResponse(response, keepAlive));
        if (!keepAlive) break;
        // ParseHead appends headers, so a reused request would carry over the previous ones.
        // Pending is kept, since it may already hold the start of the next request.
        request = Request{};
    }
    close(fd);
}

bool HttpTestServer::ReadRequest(int fd, std::string& pending, Request& request) {
    size_t headEnd;
    while ((headEnd = pending.find(kHeadEnd)) == std::string::npos) {
        // A successful Receive adds at least one byte, which makes the look at pending[0] below
        // valid.
        if (pending.size() > kMaxHeadBytes || !Receive(fd, pending)) return false;
        // A TLS handshake or other non-HTTP bytes: hang up at once instead of waiting for a head.
        if (!std::isupper(static_cast<unsigned char>(pending[0]))) return false;
    }
    ParseHead(pending.substr(0, headEnd), request);
    pending.erase(0, headEnd + std::char_traits<char>::length(kHeadEnd));
    // An absent header reads as "", which strtoul turns into 0: no body.
    const size_t bodyLength = std::strtoul(request.Header("Content-Length").c_str(), nullptr, 10);
    while (pending.size() < bodyLength) {
        if (!Receive(fd, pending)) return false;
    }
    request.body = pending.substr(0, bodyLength);
    pending.erase(0, bodyLength);
    return true;
}

bool HttpTestServer::Receive(int fd, std::string& pending) {
    char chunk[kReceiveChunk];
    while (WaitFor(fd, POLLIN)) {
        const ssize_t n = recv(fd, chunk, sizeof chunk, 0);
        if (n < 0 && errno == EINTR) continue;
        // Zero means the peer closed its side; it ends the reading just as an error does.
        if (n <= 0) return false;
        pending.append(chunk, static_cast<size_t>(n));
        return true;
    }
    return false;
}

void HttpTestServer::DrainUntilClosed(int fd) {
    std::string ignored;
    while (Receive(fd, ignored)) ignored.clear();
}

void HttpTestServer::SendAll(int fd, const std::string& data) const {
    size_t sent = 0;
    while (sent < data.size() && WaitFor(fd, POLLOUT)) {
        // MSG_NOSIGNAL keeps a closed peer from raising SIGPIPE in the test process. MSG_DONTWAIT
        // keeps send from blocking where the wake pipe could not reach it; a full buffer leads
        // back to WaitFor.
        const ssize_t n = send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) continue;
        if (n <= 0) return;  // the client gave up; nothing left to tell it
        sent += static_cast<size_t>(n);
    }
}

bool HttpTestServer::WaitFor(int fd, short events) const {
    pollfd fds[2] = {{fd, events, 0}, {wakeRead_, POLLIN, 0}};
    while (true) {
        const int ready = poll(fds, 2, -1);
        if (ready < 0 && errno == EINTR) continue;
        // The wake pipe is looked at first, so stopping wins over a ready socket.
        if (ready < 0 || fds[1].revents != 0) return false;
        // Errors and hang-ups count as ready too; the recv or send that follows finds out which it
        // was.
        if (fds[0].revents != 0) return true;
    }
}

bool HttpTestServer::Pause(int ms) {
    std::unique_lock<std::mutex> lock(mutex_);
    // wait_for returns the predicate's value, so a full wait gives true and a stop gives false,
    // even for a delay of 0.
    return !stopping_.wait_for(lock, std::chrono::milliseconds(ms), [this] { return stopRequested_; });
}

}  // namespace testing_support
