// skarvers-server-load: a bounded load generator for skarvers-server on this machine. N clients post
// scores and events alternately (each request on a fresh connection, as players' games do) for S
// seconds; then every accepted score is looked for in the server's database.
// Usage: skarvers-server-load --url http://127.0.0.1:PORT --db URL [--clients 200] [--seconds 30]
// Only loopback addresses are accepted, so it cannot be pointed at someone else's service.
#include "server/ScoreStore.h"

#include <httplib.h>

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

}  // namespace

int main(int argc, char** argv) {
    std::string url, db;
    int clients = 200, seconds = 30;
    // Arguments are read in pairs, so a last flag without a value is ignored, as is an unknown
    // pair.
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string a = argv[i], v = argv[i + 1];
        if (a == "--url") url = v;
        else if (a == "--db") db = v;
        else if (a == "--clients") clients = std::clamp(std::atoi(v.c_str()), 1, 1000);
        else if (a == "--seconds") seconds = std::clamp(std::atoi(v.c_str()), 1, 300);
    }
    // The prefix includes the colon before the port, so a URL without a port, a host given as
    // localhost or a missing --url ends in the usage text.
    if (url.rfind("http://127.0.0.1:", 0) != 0 && url.rfind("http://[::1]:", 0) != 0) {
        std::fprintf(stderr, "usage: skarvers-server-load --url http://127.0.0.1:PORT --db URL [--clients N] [--seconds S]\n");
        return 2;
    }
    // The clock reading keeps this run's game ids apart from those of earlier runs, whose scores
    // may still be in the database.
    const std::string run = std::to_string(std::chrono::system_clock::now().time_since_epoch().count());
    // Sized before the threads start and not resized after, because they hold references into it.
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
            // The flag is looked at between requests only, so a request under way when it is
            // raised still completes or times out.
            for (int i = 0; !stop; ++i) {
                const bool score = i % 2 == 0;
                const std::string appevent = score ? "Score:" + std::to_string(2000 + i) + " | Time:600 | Wave:5"
                                                   : "AppLaunched/plays:" + std::to_string(i) + "/mode:BASIC MODE";
                const httplib::Params fields = {{"gameid", gameid}, {"platform", "Load(1x1x1)"}, {"builddate", "20231202-1240"},
                                                {"userid", "load-client-" + std::to_string(c)}, {"appevent", appevent}};
                const auto start = std::chrono::steady_clock::now();
                auto r = http.Post(score ? "/logscore" : "/logevent", fields);
                me.millis.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
                // The result is tested first, since a failed connection has no response to read.
                // Adding the bool counts 1 for a score and 0 for an event.
                if (r && r->status == 200 && r->body == "ok\n") me.scoresAccepted += score;
                else ++me.failures;
            }
        });
    const auto begin = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(std::chrono::seconds(seconds));
    stop = true;
    for (std::thread& t : threads) t.join();
    // Taken after the joins, so requests that finish after the flag is raised count in both the
    // total and the time.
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
        // Clamped per client, so one client's surplus can't hide another's loss: 10 accepted with
        // 11 found, and 10 accepted with 9 found, is one lost though the sums agree. A surplus can
        // arise when a score is stored but its reply doesn't arrive.
        lost += std::max<int64_t>(0, results[static_cast<size_t>(c)].scoresAccepted - n);
    }
    const size_t requests = all.size();
    std::printf("clients %d, %.1f s: %zu requests, %.0f requests/s, p50 %.2f ms, p99 %.2f ms, max %.1f ms, failed %lld\n",
                clients, elapsed, requests, static_cast<double>(requests) / elapsed, Percentile(all, 0.50), Percentile(all, 0.99),
                all.empty() ? 0.0 : *std::max_element(all.begin(), all.end()), static_cast<long long>(failures));
    std::printf("scores accepted %lld, found in the database %lld, lost %lld\n", static_cast<long long>(accepted),
                static_cast<long long>(found), static_cast<long long>(lost));
    // Failed requests are printed but don't affect the exit status; only lost scores do.
    return lost == 0 ? 0 : 1;
}
