#include "engine/net/Net.h"

#include "engine/net/WebRequest.h"

#include <curl/curl.h>

#include <arpa/inet.h>
#include <netinet/in.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <limits>
#include <utility>
#include <vector>

namespace engine {

namespace {

const char* const kInsecureHttp = "insecure http refused: only https is allowed for remote hosts";
const char* const kBadScheme = "unsupported scheme: only http and https are allowed";
const char* const kBadUrl = "malformed url";
const char* const kNoCurl = "web requests unavailable";
const char* const kTooLarge = "response too large";
const char* const kAborted = "aborted";

const char* const kAllowedProtocols = "http,https";
const float kDefaultConnectSeconds = 10.0f;
const float kDefaultTotalSeconds = 30.0f;
const size_t kDefaultMaxResponseBytes = 1 << 20;
const char* const kDefaultUserAgent = "Skarvers";

// Everything curl needs for one request; the callbacks get its address, so it never moves.
struct Transfer {
    std::shared_ptr<WebRequest> request;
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

struct State {
    CURLM*                                 multi = nullptr;
    std::vector<std::unique_ptr<Transfer>> transfers;
    std::vector<Refusal>                   refused;  // completed on the next Update, like every other outcome
    long                                   connectMs = 0;
    long                                   totalMs = 0;
    size_t                                 maxBytes = kDefaultMaxResponseBytes;
    std::string                            userAgent = kDefaultUserAgent;
};

long ToMilliseconds(float seconds) {
    // curl reads 0 as "use the default" (or "never"), so the smallest timeout is 1 ms.
    return std::max(1L, std::lround(seconds * 1000.0f));
}

// Never destroyed: tearing curl down during static destruction can run after the TLS
// library's own exit handler. The engine calls Shutdown at exit instead.
State& GetState() {
    static State* state = [] {
        auto* s = new State;
        s->connectMs = ToMilliseconds(kDefaultConnectSeconds);
        s->totalMs = ToMilliseconds(kDefaultTotalSeconds);
        return s;
    }();
    return *state;
}

bool EnsureCurl(State& s) {
    if (s.multi) return true;
    if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) return false;
    s.multi = curl_multi_init();
    if (!s.multi) curl_global_cleanup();
    return s.multi != nullptr;
}

std::string Lowercase(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

std::string UrlPart(CURLU* url, CURLUPart part) {
    char* text = nullptr;
    if (curl_url_get(url, part, &text, 0) != CURLUE_OK) return "";
    std::string result = text;
    curl_free(text);
    return result;
}

// curl hands IPv6 hosts back in brackets and resolves "localhost" itself, never through DNS.
bool IsLoopbackHost(const std::string& host) {
    if (host == "localhost") return true;
    if (host.size() > 2 && host.front() == '[' && host.back() == ']') {
        in6_addr address{};
        const std::string inner = host.substr(1, host.size() - 2);
        return inet_pton(AF_INET6, inner.c_str(), &address) == 1 &&
               std::memcmp(&address, &in6addr_loopback, sizeof address) == 0;
    }
    in_addr address{};
    return inet_pton(AF_INET, host.c_str(), &address) == 1 &&
           (ntohl(address.s_addr) >> 24) == 127;
}

// Returns nullptr when the request may go out; sets loopback for the proxy choice.
const char* CheckUrl(CURLU* url, const std::string& text, bool& loopback) {
    if (curl_url_set(url, CURLUPART_URL, text.c_str(), CURLU_NON_SUPPORT_SCHEME) != CURLUE_OK)
        return kBadUrl;
    const std::string scheme = Lowercase(UrlPart(url, CURLUPART_SCHEME));
    if (scheme != "http" && scheme != "https") return kBadScheme;
    loopback = IsLoopbackHost(Lowercase(UrlPart(url, CURLUPART_HOST)));
    if (scheme == "http" && !loopback) return kInsecureHttp;
    return nullptr;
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

void Configure(Transfer& t, const State& s, bool loopback, const std::string* postBody) {
    CURL* e = t.easy;
    curl_easy_setopt(e, CURLOPT_CURLU, t.url);
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, kAllowedProtocols);
    // Following a redirect would skip the loopback check above; the 3xx is reported instead.
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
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
        curl_easy_setopt(e, CURLOPT_HTTPHEADER, t.headers);
    }
}

struct Outcome {
    long        responseCode;
    std::string error;
    std::string text;
};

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

// Detaches the transfer of easy (or of request) from curl and hands it over.
template <typename Match>
std::unique_ptr<Transfer> TakeTransfer(State& s, Match match) {
    auto it = std::find_if(s.transfers.begin(), s.transfers.end(), match);
    if (it == s.transfers.end()) return nullptr;
    std::unique_ptr<Transfer> t = std::move(*it);
    s.transfers.erase(it);
    curl_multi_remove_handle(s.multi, t->easy);
    return t;
}

}  // namespace

void Net::Start(const std::shared_ptr<WebRequest>& request, const std::string* postBody) {
    State& s = GetState();
    auto refuse = [&s, &request](const char* error) { s.refused.push_back({request, error}); };
    if (!EnsureCurl(s)) return refuse(kNoCurl);
    auto t = std::make_unique<Transfer>();
    t->request = request;
    t->url = curl_url();
    t->easy = curl_easy_init();
    if (!t->url || !t->easy) return refuse(kNoCurl);
    bool loopback = false;
    if (const char* refusal = CheckUrl(t->url, request->url(), loopback)) return refuse(refusal);
    t->maxBytes = s.maxBytes;
    Configure(*t, s, loopback, postBody);
    if (curl_multi_add_handle(s.multi, t->easy) != CURLM_OK) return refuse(kNoCurl);
    s.transfers.push_back(std::move(t));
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
    if (!s.multi) return;

    int running = 0;
    curl_multi_perform(s.multi, &running);
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(s.multi, &queued)) {
        if (message->msg != CURLMSG_DONE) continue;
        // The message dies with its handle's removal, so read it first.
        CURL* const easy = message->easy_handle;
        const CURLcode result = message->data.result;
        std::unique_ptr<Transfer> t = TakeTransfer(s, [easy](const auto& each) { return each->easy == easy; });
        if (!t) continue;
        Outcome outcome = OutcomeOf(*t, result);
        t->request->Finish(outcome.responseCode, std::move(outcome.error), std::move(outcome.text));
    }
}

int Net::InFlight() {
    const State& s = GetState();
    return static_cast<int>(s.transfers.size() + s.refused.size());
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

void Net::Cancel(WebRequest& request) {
    State& s = GetState();
    // Net may hold the last reference; keep the request alive until it is marked done.
    std::shared_ptr<WebRequest> keep;
    if (auto t = TakeTransfer(s, [&request](const auto& each) { return each->request.get() == &request; })) {
        keep = t->request;
    }
    auto refusal = std::find_if(s.refused.begin(), s.refused.end(),
                                [&request](const Refusal& r) { return r.request.get() == &request; });
    if (refusal != s.refused.end()) {
        keep = refusal->request;
        s.refused.erase(refusal);
    }
    request.Finish(0, kAborted, "");
}

void Net::Shutdown() {
    State& s = GetState();
    std::vector<std::unique_ptr<Transfer>> transfers = std::move(s.transfers);
    std::vector<Refusal> refused = std::move(s.refused);
    s.transfers.clear();
    s.refused.clear();
    for (auto& t : transfers) {
        curl_multi_remove_handle(s.multi, t->easy);
        t->request->Finish(0, kAborted, "");
    }
    for (const Refusal& r : refused) r.request->Finish(0, kAborted, "");
    transfers.clear();
    if (!s.multi) return;
    curl_multi_cleanup(s.multi);
    s.multi = nullptr;
    curl_global_cleanup();
}

}  // namespace engine
