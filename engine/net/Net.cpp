#include "engine/net/Net.h"

#include "engine/context/Context.h"

#include "engine/net/UrlRules.h"
#include "engine/net/WebRequest.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>
#include <map>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace engine {

namespace {

const char* const kNoCurl = "web requests unavailable";
const char* const kTooLarge = "response too large";
const char* const kAborted = "aborted";

const char* const kAllowedProtocols = "http,https";
const float kDefaultConnectSeconds = 10.0f;
const float kDefaultTotalSeconds = 30.0f;
const size_t kDefaultMaxResponseBytes = 1 << 20;
const char* const kDefaultUserAgent = "Skarvers";
const int kIdlePollMs = 1000;  // the longest the network thread sleeps without curl asking sooner

// Everything curl needs for one request; the callbacks get its address, so it never moves. Made on the
// main thread, then owned by the network thread until it is done.
struct Transfer {
    uint64_t                    id = 0;
    CURL*                       easy = nullptr;
    CURLU*                      url = nullptr;
    curl_slist*                 headers = nullptr;
    std::string                 body;
    std::string                 reason;  // of the last status line; HTTP/2 sends none
    size_t                      maxBytes = 0;
    bool                        tooLarge = false;
    char                        errorText[CURL_ERROR_SIZE] = {};

    Transfer() = default;
    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;
    ~Transfer() {
        curl_easy_cleanup(easy);
        curl_url_cleanup(url);
        curl_slist_free_all(headers);
    }
};

struct Refusal {
    std::shared_ptr<WebRequest> request;
    const char*                 error;
};

struct Outcome {
    long        responseCode;
    std::string error;
    std::string text;
};

struct Finished {
    uint64_t id;
    Outcome  outcome;
};

// The network thread runs curl's multi handle: name resolution, TLS handshakes and transfers all happen
// there, so none of it costs the frame. The main thread hands it transfers and cancellations and takes
// back what finished; each side holds the lock only to swap these lists.
struct Worker {
    CURLM*                                 multi = nullptr;
    std::thread                            thread;
    std::mutex                             mutex;
    std::vector<std::unique_ptr<Transfer>> incoming;
    std::vector<uint64_t>                  cancelled;
    std::vector<Finished>                  finished;
    bool                                   stop = false;
};

// Main-thread state: the requests in flight by id, the worker, the settings.
struct State {
    std::unique_ptr<Worker>                                worker;
    std::map<uint64_t, std::shared_ptr<WebRequest>>        inFlight;
    std::vector<Refusal>                                   refused;  // completed on the next Update, like every other outcome
    uint64_t                                               nextId = 1;
    long                                                   connectMs = 0;
    long                                                   totalMs = 0;
    size_t                                                 maxBytes = kDefaultMaxResponseBytes;
    std::string                                            userAgent = kDefaultUserAgent;
    std::string                                            caFile;

    State() = default;
    State(const State&) = delete;
    State& operator=(const State&) = delete;
    ~State();  // stops the network thread when Shutdown has not
};

long ToMilliseconds(float seconds) {
    // curl reads 0 as "use the default" (or "never"), so the smallest timeout is 1 ms.
    return std::max(1L, std::lround(seconds * 1000.0f));
}

// The run's (a slot of the current context), so it goes with the run, before static destruction
// (tearing curl down then can run after the TLS library's own exit handler). The engine calls
// Shutdown at its end; a context dropped without an engine stops the thread itself.
State& GetState() {
    struct Slot {
        State state;
        Slot() {
            state.connectMs = ToMilliseconds(kDefaultConnectSeconds);
            state.totalMs = ToMilliseconds(kDefaultTotalSeconds);
        }
    };
    return Context::Current().Get<Slot>().state;
}

void StopWorker(State& s) {
    if (!s.worker) return;
    {
        std::lock_guard<std::mutex> lock(s.worker->mutex);
        s.worker->stop = true;
    }
    curl_multi_wakeup(s.worker->multi);
    s.worker->thread.join();
    s.worker->incoming.clear();
    curl_multi_cleanup(s.worker->multi);
    s.worker.reset();
    curl_global_cleanup();
}

State::~State() { StopWorker(*this); }

void RunWorker(Worker& w);

bool EnsureCurl(State& s) {
    if (s.worker) return true;
    if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) return false;
    auto worker   = std::make_unique<Worker>();
    worker->multi = curl_multi_init();
    if (!worker->multi) {
        curl_global_cleanup();
        return false;
    }
    Worker& w      = *worker;
    worker->thread = std::thread([&w] { RunWorker(w); });
    s.worker       = std::move(worker);
    return true;
}

std::string UrlPart(CURLU* url, CURLUPart part) {
    char* text = nullptr;
    if (curl_url_get(url, part, &text, 0) != CURLUE_OK) return "";
    std::string result = text;
    curl_free(text);
    return result;
}

// Returns nullptr when the request may go out; sets loopback for the proxy choice.
const char* CheckUrl(CURLU* url, const std::string& text, bool& loopback) {
    // curl hands IPv6 hosts back in brackets and resolves "localhost" itself, never through DNS.
    if (curl_url_set(url, CURLUPART_URL, text.c_str(), CURLU_NON_SUPPORT_SCHEME) != CURLUE_OK)
        return UrlRules::kBadUrl;
    const std::string host = UrlPart(url, CURLUPART_HOST);
    loopback = UrlRules::IsLoopbackHost(UrlRules::Lowercase(host));
    return UrlRules::Refusal(UrlPart(url, CURLUPART_SCHEME), host);
}

size_t OnBody(char* data, size_t size, size_t count, void* user) {
    auto& t = *static_cast<Transfer*>(user);
    const size_t n = size * count;
    if (n > t.maxBytes - t.body.size()) {
        t.tooLarge = true;
        return 0;  // anything but n makes curl stop the transfer
    }
    t.body.append(data, n);
    return n;
}

// A status line reads "HTTP/1.1 404 Not Found\r\n"; interim 1xx lines come first and are overwritten.
size_t OnHeader(char* data, size_t size, size_t count, void* user) {
    auto& t = *static_cast<Transfer*>(user);
    const size_t n = size * count;
    const std::string line(data, n);
    if (line.rfind("HTTP/", 0) != 0) return n;
    const size_t codeStart = line.find(' ');
    const size_t reasonStart = codeStart == std::string::npos ? codeStart : line.find(' ', codeStart + 1);
    t.reason = reasonStart == std::string::npos ? "" : line.substr(reasonStart + 1);
    while (!t.reason.empty() && (t.reason.back() == '\r' || t.reason.back() == '\n')) t.reason.pop_back();
    return n;
}

void Configure(Transfer& t, const State& s, bool loopback, const std::string* postBody, const std::string& contentType) {
    CURL* e = t.easy;
    curl_easy_setopt(e, CURLOPT_CURLU, t.url);
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, kAllowedProtocols);
    // Following a redirect would skip the loopback check above; the 3xx is reported instead.
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    // Removing a request still resolving a name must not wait for the resolver thread to finish.
    curl_easy_setopt(e, CURLOPT_QUICK_EXIT, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!s.caFile.empty()) curl_easy_setopt(e, CURLOPT_CAINFO, s.caFile.c_str());
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, s.connectMs);
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, s.totalMs);
    curl_easy_setopt(e, CURLOPT_USERAGENT, s.userAgent.c_str());
    curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t.errorText);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, OnBody);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, OnHeader);
    curl_easy_setopt(e, CURLOPT_HEADERDATA, &t);
    // A declared length over the limit fails before any byte of the body arrives; curl reads 0 as "no limit".
    if (t.maxBytes > 0) {
        const auto limit = static_cast<curl_off_t>(std::min<size_t>(t.maxBytes, std::numeric_limits<curl_off_t>::max()));
        curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, limit);
    }
    // A proxy from the environment must not see, or break, requests meant for this machine.
    if (loopback) curl_easy_setopt(e, CURLOPT_PROXY, "");
    if (postBody) {
        curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(postBody->size()));
        curl_easy_setopt(e, CURLOPT_COPYPOSTFIELDS, postBody->c_str());
        // Without this curl may wait for a "100 Continue" that small servers never send.
        t.headers = curl_slist_append(nullptr, "Expect:");
        if (!contentType.empty()) t.headers = curl_slist_append(t.headers, ("Content-Type: " + contentType).c_str());
        curl_easy_setopt(e, CURLOPT_HTTPHEADER, t.headers);
    }
}

std::string StatusError(long code, const std::string& reason) {
    const std::string number = std::to_string(code);
    return reason.empty() ? "HTTP " + number : number + " " + reason;
}

Outcome OutcomeOf(Transfer& t, CURLcode result) {
    long code = 0;
    curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &code);
    if (t.tooLarge || result == CURLE_FILESIZE_EXCEEDED) return {code, kTooLarge, ""};
    if (result != CURLE_OK) return {code, t.errorText[0] ? t.errorText : curl_easy_strerror(result), ""};
    if (code < 200 || code > 299) return {code, StatusError(code, t.reason), std::move(t.body)};
    return {code, "", std::move(t.body)};
}

// One turn of the network thread: takes the new and cancelled transfers, lets curl work, hands back
// what finished, then sleeps in curl until a socket is ready, a timeout is due or the main thread wakes it.
void RunWorker(Worker& w) {
    std::vector<std::unique_ptr<Transfer>> transfers;
    auto take = [&](auto match) {
        auto it = std::find_if(transfers.begin(), transfers.end(), match);
        if (it == transfers.end()) return std::unique_ptr<Transfer>();
        std::unique_ptr<Transfer> t = std::move(*it);
        transfers.erase(it);
        curl_multi_remove_handle(w.multi, t->easy);
        return t;
    };
    for (;;) {
        std::vector<std::unique_ptr<Transfer>> incoming;
        std::vector<uint64_t>                  cancelled;
        {
            std::lock_guard<std::mutex> lock(w.mutex);
            if (w.stop) break;
            incoming.swap(w.incoming);
            cancelled.swap(w.cancelled);
        }
        std::vector<Finished> finished;
        for (auto& t : incoming) {
            if (curl_multi_add_handle(w.multi, t->easy) == CURLM_OK) transfers.push_back(std::move(t));
            else finished.push_back({t->id, {0, kNoCurl, ""}});
        }
        for (uint64_t id : cancelled) take([id](const auto& each) { return each->id == id; });
        int running = 0;
        curl_multi_perform(w.multi, &running);
        int queued = 0;
        while (CURLMsg* message = curl_multi_info_read(w.multi, &queued)) {
            if (message->msg != CURLMSG_DONE) continue;
            // The message dies with its handle's removal, so read it first.
            CURL* const    easy   = message->easy_handle;
            const CURLcode result = message->data.result;
            std::unique_ptr<Transfer> t = take([easy](const auto& each) { return each->easy == easy; });
            if (t) finished.push_back({t->id, OutcomeOf(*t, result)});
        }
        if (!finished.empty()) {
            std::lock_guard<std::mutex> lock(w.mutex);
            for (Finished& f : finished) w.finished.push_back(std::move(f));
        }
        curl_multi_poll(w.multi, nullptr, 0, kIdlePollMs, nullptr);
    }
    for (auto& t : transfers) curl_multi_remove_handle(w.multi, t->easy);
    transfers.clear();
}

}  // namespace

void Net::Start(const std::shared_ptr<WebRequest>& request, const std::string* postBody, const std::string& contentType) {
    State& s = GetState();
    auto refuse = [&s, &request](const char* error) { s.refused.push_back({request, error}); };
    if (!EnsureCurl(s)) return refuse(kNoCurl);
    auto t = std::make_unique<Transfer>();
    t->url = curl_url();
    t->easy = curl_easy_init();
    if (!t->url || !t->easy) return refuse(kNoCurl);
    bool loopback = false;
    if (const char* refusal = CheckUrl(t->url, request->url(), loopback)) return refuse(refusal);
    t->maxBytes = s.maxBytes;
    t->id       = s.nextId++;
    Configure(*t, s, loopback, postBody, contentType);
    s.inFlight.emplace(t->id, request);
    {
        std::lock_guard<std::mutex> lock(s.worker->mutex);
        s.worker->incoming.push_back(std::move(t));
    }
    curl_multi_wakeup(s.worker->multi);
}

std::string Net::CheckAddress(const std::string& url) {
    CURLU* parsed = curl_url();
    if (parsed == nullptr) return kNoCurl;
    bool        loopback = false;
    const char* refusal  = CheckUrl(parsed, url, loopback);
    curl_url_cleanup(parsed);
    return refusal != nullptr ? refusal : "";
}

void Net::Update() {
    State& s = GetState();
    const std::vector<Refusal> refused = std::move(s.refused);
    s.refused.clear();
    for (const Refusal& r : refused) r.request->Finish(0, r.error, "");
    if (!s.worker) return;
    std::vector<Finished> finished;
    {
        std::lock_guard<std::mutex> lock(s.worker->mutex);
        finished.swap(s.worker->finished);
    }
    for (Finished& f : finished) {
        auto it = s.inFlight.find(f.id);
        if (it == s.inFlight.end()) continue;  // cancelled meanwhile
        std::shared_ptr<WebRequest> request = std::move(it->second);
        s.inFlight.erase(it);
        request->Finish(f.outcome.responseCode, std::move(f.outcome.error), std::move(f.outcome.text));
    }
}

int Net::InFlight() {
    const State& s = GetState();
    return static_cast<int>(s.inFlight.size() + s.refused.size());
}

void Net::SetTimeouts(float connectSeconds, float totalSeconds) {
    State& s = GetState();
    s.connectMs = ToMilliseconds(connectSeconds);
    s.totalMs = ToMilliseconds(totalSeconds);
}

void Net::SetMaxResponseBytes(size_t n) {
    GetState().maxBytes = n;
}

void Net::SetUserAgent(const std::string& userAgent) {
    GetState().userAgent = userAgent;
}

void Net::SetCaFile(const std::string& path) {
    GetState().caFile = path;
}

void Net::Cancel(WebRequest& request) {
    State& s = GetState();
    // Net may hold the last reference; keep the request alive until it is marked done.
    std::shared_ptr<WebRequest> keep;
    auto flight = std::find_if(s.inFlight.begin(), s.inFlight.end(),
                               [&request](const auto& each) { return each.second.get() == &request; });
    if (flight != s.inFlight.end()) {
        keep = flight->second;
        {
            std::lock_guard<std::mutex> lock(s.worker->mutex);
            s.worker->cancelled.push_back(flight->first);
        }
        curl_multi_wakeup(s.worker->multi);
        s.inFlight.erase(flight);
    }
    auto refusal = std::find_if(s.refused.begin(), s.refused.end(),
                                [&request](const Refusal& r) { return r.request.get() == &request; });
    if (refusal != s.refused.end()) {
        keep = refusal->request;
        s.refused.erase(refusal);
    }
    request.Finish(0, kAborted, "");
}

// Unfinished requests are abandoned: the network thread drops them at its next turn without waiting for
// a server or a resolver.
void Net::Shutdown() {
    State& s = GetState();
    std::map<uint64_t, std::shared_ptr<WebRequest>> inFlight = std::move(s.inFlight);
    std::vector<Refusal> refused = std::move(s.refused);
    s.inFlight.clear();
    s.refused.clear();
    for (auto& [id, request] : inFlight) request->Finish(0, kAborted, "");
    for (const Refusal& r : refused) r.request->Finish(0, kAborted, "");
    StopWorker(s);
}

}  // namespace engine
