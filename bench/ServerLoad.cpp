// skarvers-server-load: a bounded load generator for skarvers-server on this machine. N clients post
// scores and events alternately (each request on a fresh connection, as players' games do) for S
// seconds; then every accepted score is looked for in the server's database.
// Usage: skarvers-server-load --url http://127.0.0.1:PORT --db URL [--clients 200] [--seconds 30]
//          [--slow N]      meanwhile hold N slow connections (a header byte every 3 s, reconnecting
//                          when the server drops them), from 127.0.0.2
//        skarvers-server-load --url ... --hostile flood|ranges|idle [--clients N] [--seconds S]
//          flood: N connections streaming endless headers; ranges: N clients asking for a page with
//          5 KB of Range parts; idle: N connections that sent half a request line, held for S seconds
// Only loopback addresses are accepted, so it cannot be pointed at someone else's service.
#include "server/ScoreStore.h"

#include <httplib.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

namespace {

// Each client is a thread that writes only its own slot of the results, so the stop flag is the
// one thing the threads change or watch in common and no lock is needed. The main thread sleeps,
// raises the flag, joins them all and only then merges the slots. The game id, made of the run's
// stamp and the client's index, ties what a client was told to what the database holds.
struct Client {
    std::vector<double> millis;
    int64_t             scoresAccepted = 0, failures = 0;
};

// Takes p as a fraction and reorders v, placing just the wanted element instead of sorting
// everything: 200 samples at 0.99 give k = 197, from 197.01 cut down. An empty v gives 0.
double Percentile(std::vector<double>& v, double p) {
    if (v.empty()) return 0;
    const size_t k = static_cast<size_t>(p * static_cast<double>(v.size() - 1));
    std::nth_element(v.begin(), v.begin() + static_cast<long>(k), v.end());
    return v[k];
}

int port = 0;

// A connection to the server from a loopback address of 127.0.0.0/8 (`from` its last byte).
int Connect(int from) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_addr.s_addr = htonl(0x7F000000u | static_cast<uint32_t>(from));
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(static_cast<uint16_t>(port));
    to.sin_addr.s_addr = htonl(0x7F000001u);
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0 ||
        ::connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0) {
        if (fd >= 0) ::close(fd);
        return -1;
    }
    return fd;
}

bool Send(int fd, const std::string& bytes) {
    for (size_t at = 0; at < bytes.size();) {
        const ssize_t n = ::send(fd, bytes.data() + at, bytes.size() - at, MSG_NOSIGNAL);
        if (n <= 0) return false;
        at += static_cast<size_t>(n);
    }
    return true;
}

// Holds `count` slow connections until `stop`: each sends one more header byte every 3 s and is made
// again when the server drops it. Counts the drops.
void HoldSlow(int count, const std::atomic<bool>& stop, int64_t& dropped) {
    std::vector<int> fds(static_cast<size_t>(count), -1);
    auto last = std::chrono::steady_clock::now() - std::chrono::seconds(3);
    while (!stop) {
        for (int& fd : fds) {
            if (fd >= 0) {
                char byte;
                if (::recv(fd, &byte, 1, MSG_DONTWAIT) == 0) ::close(fd), fd = -1, ++dropped;
            }
            if (fd < 0 && (fd = Connect(2)) >= 0) Send(fd, "POST /logscore HTTP/1.1\r\nHost: x\r\nX-Slow: ");
        }
        if (std::chrono::steady_clock::now() - last >= std::chrono::seconds(3)) {
            for (int fd : fds)
                if (fd >= 0) Send(fd, "s");
            last = std::chrono::steady_clock::now();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    for (int fd : fds)
        if (fd >= 0) ::close(fd);
}

// The hostile loads; prints what was sent and answered.
int Hostile(const std::string& mode, int clients, int seconds) {
    std::atomic<bool> stop{false};
    std::atomic<int64_t> requests{0}, answered{0};
    std::vector<std::thread> threads;
    std::vector<int> held;
    if (mode == "idle") {
        for (int i = 0; i < clients; ++i) {
            const int fd = Connect(2 + i % 200);
            if (fd >= 0 && Send(fd, "GET /getallum HTT")) held.push_back(fd);
        }
        std::printf("idle: %zu of %d connections held\n", held.size(), clients);
        std::fflush(stdout);
        std::this_thread::sleep_for(std::chrono::seconds(seconds));
        for (int fd : held) ::close(fd);
        return 0;
    }
    std::string flood;
    for (int i = 0; i < 1000; ++i) flood += "X-Flood-" + std::to_string(i) + ": " + std::string(40, 'f') + "\r\n";
    std::string ranges = "Range: bytes=0-";
    while (ranges.size() < 5000) ranges += ",0-";
    for (int c = 0; c < clients; ++c)
        threads.emplace_back([&] {
            char answer[65536];
            while (!stop) {
                const int fd = Connect(2);
                if (fd < 0) continue;
                ++requests;
                if (mode == "flood") {
                    bool sending = Send(fd, "GET /getallum HTTP/1.1\r\nHost: x\r\n");
                    for (size_t sent = 0; sending && sent < (300u << 20) && !stop; sent += flood.size()) sending = Send(fd, flood);
                } else {
                    Send(fd, "GET /getallum?gameid=load HTTP/1.1\r\nHost: x\r\nConnection: close\r\n" + ranges + "\r\n\r\n");
                }
                if (::recv(fd, answer, sizeof answer, 0) > 0) ++answered;
                ::close(fd);
            }
        });
    std::this_thread::sleep_for(std::chrono::seconds(seconds));
    stop = true;
    for (std::thread& t : threads) t.join();
    std::printf("%s: %d clients, %lld requests, %lld answered\n", mode.c_str(), clients, static_cast<long long>(requests.load()),
                static_cast<long long>(answered.load()));
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::string url, db, hostile;
    int clients = 200, seconds = 30, slow = 0;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string a = argv[i], v = argv[i + 1];
        if (a == "--url") url = v;
        else if (a == "--db") db = v;
        else if (a == "--clients") clients = std::clamp(std::atoi(v.c_str()), 1, 100000);
        else if (a == "--slow") slow = std::clamp(std::atoi(v.c_str()), 0, 10000);
        else if (a == "--hostile") hostile = v;
        else if (a == "--seconds") seconds = std::clamp(std::atoi(v.c_str()), 1, 300);
    }
    if (url.rfind("http://127.0.0.1:", 0) != 0 && url.rfind("http://[::1]:", 0) != 0) {
        std::fprintf(stderr, "usage: skarvers-server-load --url http://127.0.0.1:PORT --db URL [--clients N] [--seconds S]\n");
        return 2;
    }
    port = std::atoi(url.c_str() + url.rfind(':') + 1);
    rlimit files{};
    getrlimit(RLIMIT_NOFILE, &files);
    files.rlim_cur = files.rlim_max;
    setrlimit(RLIMIT_NOFILE, &files);
    if (!hostile.empty()) return Hostile(hostile, clients, seconds);
    std::atomic<bool> stopSlow{false};
    int64_t dropped = 0;
    std::thread slowClients;
    if (slow > 0) {
        slowClients = std::thread([&] { HoldSlow(slow, stopSlow, dropped); });
        std::this_thread::sleep_for(std::chrono::seconds(2));  // all of them open first
    }
    const std::string run = std::to_string(std::chrono::system_clock::now().time_since_epoch().count());
    std::vector<Client> results(static_cast<size_t>(clients));
    std::atomic<bool> stop{false};
    std::vector<std::thread> threads;
    for (int c = 0; c < clients; ++c)
        threads.emplace_back([&, c] {
            Client& me = results[static_cast<size_t>(c)];
            httplib::Client http(url);
            http.set_connection_timeout(10);
            http.set_read_timeout(30);
            const std::string gameid = "load-" + run + "-" + std::to_string(c);
            for (int i = 0; !stop; ++i) {
                const bool score = i % 2 == 0;
                const std::string appevent = score ? "Score:" + std::to_string(2000 + i) + " | Time:600 | Wave:5"
                                                   : "AppLaunched/plays:" + std::to_string(i) + "/mode:BASIC MODE";
                const httplib::Params fields = {{"gameid", gameid}, {"platform", "Load(1x1x1)"}, {"builddate", "20231202-1240"},
                                                {"userid", "load-client-" + std::to_string(c)}, {"appevent", appevent}};
                const auto start = std::chrono::steady_clock::now();
                auto r = http.Post(score ? "/logscore" : "/logevent", fields);
                me.millis.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
                if (r && r->status == 200 && r->body == "ok\n") me.scoresAccepted += score;
                else ++me.failures;
            }
        });
    const auto begin = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(std::chrono::seconds(seconds));
    stop = true;
    for (std::thread& t : threads) t.join();
    stopSlow = true;
    if (slowClients.joinable()) slowClients.join();
    if (slow > 0) std::printf("slow connections held: %d (dropped at their deadline and made again: %lld)\n", slow,
                              static_cast<long long>(dropped));
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();

    std::vector<double> all;
    int64_t accepted = 0, failures = 0;
    for (Client& c : results) {
        all.insert(all.end(), c.millis.begin(), c.millis.end());
        accepted += c.scoresAccepted;
        failures += c.failures;
    }
    std::string error;
    std::unique_ptr<ScoreStore> store = ScoreStore::Open(db, error);
    if (!store) {
        std::fprintf(stderr, "skarvers-server-load: %s\n", error.c_str());
        return 1;
    }
    int64_t found = 0, lost = 0;
    for (int c = 0; c < clients; ++c) {
        const int64_t n = store->CountScores("load-" + run + "-" + std::to_string(c));
        found += n;
        lost += std::max<int64_t>(0, results[static_cast<size_t>(c)].scoresAccepted - n);
    }
    const size_t requests = all.size();
    std::printf("clients %d, %.1f s: %zu requests, %.0f requests/s, p50 %.2f ms, p99 %.2f ms, max %.1f ms, failed %lld\n",
                clients, elapsed, requests, static_cast<double>(requests) / elapsed, Percentile(all, 0.50), Percentile(all, 0.99),
                all.empty() ? 0.0 : *std::max_element(all.begin(), all.end()), static_cast<long long>(failures));
    std::printf("scores accepted %lld, found in the database %lld, lost %lld\n", static_cast<long long>(accepted),
                static_cast<long long>(found), static_cast<long long>(lost));
    return lost == 0 ? 0 : 1;
}
