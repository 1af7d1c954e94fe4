#pragma once

// skarvers-server as a process of its own on a loopback port over each store, for the trials that
// watch its memory or give it limits of its own (a file-size limit), and a raw client that sends
// exactly the bytes a trial needs, from 127.0.0.1 or another loopback address.

#include "tests/server/StoreFixture.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <mutex>
#include <sstream>
#include <thread>
#include <vector>

namespace server_process {

// Bytes in; whatever came back until the peer closed, a whole answer arrived, or the time ran out.
struct Exchange {
    std::string answer;
    bool        closed = false;   // the server ended the connection
    double      seconds = 0;      // until the answer (or the close)
    int Status() const { return answer.size() > 12 && answer.rfind("HTTP/1.", 0) == 0 ? std::stoi(answer.substr(9, 3)) : 0; }
    std::string Body() const {
        const size_t at = answer.find("\r\n\r\n");
        return at == std::string::npos ? std::string() : answer.substr(at + 4);
    }
};

inline double Now() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// A connected socket to 127.0.0.1:port from `from` (another 127/8 address keeps a trial's crowd
// apart from its checks); -1 when refused.
inline int Connect(int port, const char* from = nullptr) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    if (from) {
        sockaddr_in local{};
        local.sin_family = AF_INET;
        ::inet_pton(AF_INET, from, &local.sin_addr);
        if (::bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0) return ::close(fd), -1;
    }
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(static_cast<uint16_t>(port));
    ::inet_pton(AF_INET, "127.0.0.1", &to.sin_addr);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0) return ::close(fd), -1;
    return fd;
}

inline bool SendAll(int fd, const std::string& bytes) {
    for (size_t sent = 0; sent < bytes.size();) {
        const ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return false;
        sent += static_cast<size_t>(n);
    }
    return true;
}

// Reads until a whole answer (headers and Content-Length bytes; with `interim`, a 100 Continue
// counts as one), a close, or `timeout` seconds.
inline Exchange Read(int fd, double timeout, bool interim = false) {
    Exchange x;
    const double start = Now();
    char buffer[65536];
    for (;;) {
        const double left = timeout - (Now() - start);
        if (left <= 0) break;
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, static_cast<int>(left * 1000) + 1) <= 0) break;
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0) {
            x.closed = true;
            break;
        }
        x.answer.append(buffer, static_cast<size_t>(n));
        const size_t end = x.answer.find("\r\n\r\n");
        if (end != std::string::npos) {
            if (x.answer.rfind("HTTP/1.1 100", 0) == 0) {
                if (interim) break;
                continue;  // the final answer follows
            }
            const size_t length = x.answer.find("Content-Length: ");
            const size_t want = length == std::string::npos ? 0 : std::stoul(x.answer.substr(length + 16));
            if (x.answer.size() >= end + 4 + want) break;
        }
    }
    x.seconds = Now() - start;
    return x;
}

inline Exchange Send(int port, const std::string& request, double timeout = 5, const char* from = nullptr) {
    const int fd = Connect(port, from);
    if (fd < 0) return {};
    SendAll(fd, request);
    Exchange x = Read(fd, timeout);
    ::close(fd);
    return x;
}

inline std::string Escape(const std::string& text) {
    std::string out;
    char hex[4];
    for (unsigned char c : text) {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_') out += static_cast<char>(c);
        else std::snprintf(hex, sizeof hex, "%%%02X", c), out += hex;
    }
    return out;
}

// A form post of the game's five fields.
inline std::string Post(const std::string& path, const std::string& appevent, const std::string& userid = "hostile-0001",
                        const std::string& platform = "Linux(1280x720x96)") {
    const std::string body = "gameid=org.skarvers.arcade-hszunnbasic&platform=" + Escape(platform) +
                             "&builddate=20231202-1240&userid=" + Escape(userid) + "&appevent=" + Escape(appevent);
    return "POST " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/x-www-form-urlencoded\r\n"
           "Content-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
}

inline std::string Get(const std::string& target, const std::string& headers = "") {
    return "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" + headers + "Connection: close\r\n\r\n";
}

}  // namespace server_process

class ServerProcessTest : public StoreTest {
protected:
    // The memory the server may reach in any trial. Sanitizer builds keep freed memory aside.
#if defined(__SANITIZE_ADDRESS__)
    static constexpr long kMemoryBoundKb = 600 * 1024;
#else
    static constexpr long kMemoryBoundKb = 100 * 1024;
#endif

    void SetUp() override {
        StoreTest::SetUp();
        if (IsSkipped() || !store_) return;
        const char* bin = std::getenv("SKARVERS_SERVER_BIN");
        if (!bin) GTEST_SKIP() << "SKARVERS_SERVER_BIN is not set (ctest sets it)";
        rlimit files{};
        getrlimit(RLIMIT_NOFILE, &files);
        files.rlim_cur = files.rlim_max;
        setrlimit(RLIMIT_NOFILE, &files);
        ::mkdir((dir_ / "motd").c_str(), 0755);
        std::vector<std::string> args = {bin, "--db", url_, "--listen", "127.0.0.1:0", "--access-log", "-",
                                         "--motd-dir", dir_ / "motd", "--rate-address", "0", "--rate-client", "0",
                                         "--header-timeout", "2", "--body-timeout", "2", "--idle-timeout", "2"};
        Configure(args);
        Launch(args);
    }
    void TearDown() override {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            int status = 0;
            ::waitpid(pid_, &status, 0);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "SIGTERM ends the server cleanly";
        }
        if (reader_.joinable()) reader_.join();
        StoreTest::TearDown();
    }
    virtual void Configure(std::vector<std::string>&) {}
    virtual rlim_t FileSizeLimit() const { return RLIM_INFINITY; }

    void Launch(const std::vector<std::string>& args) {
        int out[2];
        ASSERT_EQ(::pipe2(out, O_CLOEXEC), 0);
        const rlim_t fileSize = FileSizeLimit();
        pid_ = ::fork();
        ASSERT_GE(pid_, 0);
        if (pid_ == 0) {
            ::dup2(out[1], 1);
            rlimit limit{fileSize, RLIM_INFINITY};  // soft only: the trial lifts it later
            if (fileSize != RLIM_INFINITY) setrlimit(RLIMIT_FSIZE, &limit);
            std::vector<char*> argv;
            for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
        ::close(out[1]);
        reader_ = std::thread([this, fd = out[0]] {
            char buffer[4096];
            for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) {
                std::lock_guard<std::mutex> lock(logMutex_);
                log_.append(buffer, static_cast<size_t>(n));
            }
            ::close(fd);
        });
        const double start = server_process::Now();
        while (port_ == 0 && server_process::Now() - start < 20) {
            const std::string log = Log();
            const std::string mark = "\"listening\",\"detail\":\"http://127.0.0.1:";
            const size_t at = log.find(mark);
            if (at != std::string::npos) port_ = std::atoi(log.c_str() + at + mark.size());
            else std::this_thread::sleep_for(std::chrono::milliseconds(5));  // the process starting, not a clock
        }
        ASSERT_GT(port_, 0) << "the server did not start:\n" << Log();
    }

    std::string Log() {
        std::lock_guard<std::mutex> lock(logMutex_);
        return log_;
    }
    // The log once it holds `text` `times` times (the server's lines come through a pipe, a moment
    // after their answers), or as it is after 5 s.
    std::string LogWith(const std::string& text, int times = 1) {
        const double start = server_process::Now();
        for (;;) {
            const std::string log = Log();
            int found = 0;
            for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1)) ++found;
            if (found >= times || server_process::Now() - start > 5) return log;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));  // the pipe, not a clock
        }
    }
    long PeakKb() const { return StatusKb("VmHWM:"); }
    long ResidentKb() const { return StatusKb("VmRSS:"); }
    long StatusKb(const std::string& key) const {
        std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
        std::string line;
        while (std::getline(status, line))
            if (line.rfind(key, 0) == 0) return std::atol(line.c_str() + key.size());
        return -1;
    }
    bool Alive() const { return pid_ > 0 && ::kill(pid_, 0) == 0 && ::waitpid(pid_, nullptr, WNOHANG) == 0; }

    pid_t       pid_ = -1;
    int         port_ = 0;
    std::mutex  logMutex_;
    std::string log_;
    std::thread reader_;
};
