/*
 * Runs web requests as emscripten fetches and holds each result until the frame loop collects it.
 * Net::Start puts a Transfer in the shared state, either already done with a refusal or handed to
 * the browser, whose callback OnFinished fills it in. Net::Update then removes the done ones and
 * completes their requests. Cancel and Shutdown take transfers out early and complete the requests
 * as aborted.
 */
#include "engine/net/Net.h"

#include "engine/net/UrlRules.h"
#include "engine/net/WebRequest.h"

#include <emscripten/fetch.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <utility>
#include <vector>

// Web requests in a browser: emscripten's fetch on the page's XMLHttpRequest. The browser itself
// verifies certificates and follows redirects (a page cannot stop it), and sets the user agent; the
// scheme and loopback rules are checked here as on desktops, and every outcome arrives in Net::Update.
namespace engine {

namespace {

const char* const kTooLarge = "response too large";
const char* const kAborted = "aborted";
const char* const kNoAnswer = "no answer (network error, refused by the browser, or timed out)";

const float kDefaultConnectSeconds = 10.0f;
const float kDefaultTotalSeconds = 30.0f;
const size_t kDefaultMaxResponseBytes = 1 << 20;
const char* const kFormType[] = {"Content-Type", "application/x-www-form-urlencoded", nullptr};

// Must stay at one address while in use: headers points into contentType, and the fetch's userData
// points at the whole struct.
struct Transfer {
    std::shared_ptr<WebRequest> request;
    emscripten_fetch_t*         fetch = nullptr;  // null once the browser is done with it
    std::string                 body;             // posted; must live while the fetch runs
    std::string                 contentType;      // a body's own type, and its header list (the same)
    const char*                 headers[3] = {nullptr, nullptr, nullptr};
    bool                        done = false;
    long                        code = 0;
    std::string                 error;
    std::string                 text;
};

struct State {
    std::vector<std::unique_ptr<Transfer>> transfers;
    float                                  connectSeconds = kDefaultConnectSeconds;
    float                                  totalSeconds   = kDefaultTotalSeconds;
    size_t                                 maxBytes       = kDefaultMaxResponseBytes;
};

State& GetState() {
    static State* state = new State;
    return *state;
}

// scheme "://" [userinfo "@"] host [":" port] [path]: the parts the rules look at.
const char* CheckUrl(const std::string& url) {
    const size_t schemeEnd = url.find("://");
    if (schemeEnd == std::string::npos || schemeEnd == 0) return UrlRules::kBadUrl;
    const std::string scheme = UrlRules::Lowercase(url.substr(0, schemeEnd));
    if (!std::all_of(scheme.begin(), scheme.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.'; }))
        return UrlRules::kBadUrl;
    const size_t start = schemeEnd + 3;
    const size_t end   = url.find_first_of("/?#", start);
    std::string  authority = url.substr(start, end == std::string::npos ? std::string::npos : end - start);
    const size_t at = authority.rfind('@');
    if (at != std::string::npos) authority.erase(0, at + 1);
    std::string host;
    // An IPv6 host has colons of its own: cutting "[::1]:8080" at the first one would leave "[".
    // The brackets stay, as IsLoopbackHost expects them.
    if (!authority.empty() && authority.front() == '[') {
        const size_t close = authority.find(']');
        if (close == std::string::npos) return UrlRules::kBadUrl;
        host = authority.substr(0, close + 1);
    } else {
        host = authority.substr(0, authority.find(':'));
    }
    if (host.empty() || host.find_first_of(" \t\r\n") != std::string::npos) return UrlRules::kBadUrl;
    return UrlRules::Refusal(scheme, host);
}

// 404 with the reason "Not Found" reads "404 Not Found"; without a reason, as over HTTP/2, it
// reads "HTTP 404".
std::string StatusError(long code, const char* reason) {
    const std::string number = std::to_string(code);
    return reason == nullptr || reason[0] == '\0' ? "HTTP " + number : number + " " + reason;
}

// Serves as both success and error callback, since emscripten reports a 404 as an error though it
// has a status and a body. It just records the outcome; the request itself is completed by Update.
void OnFinished(emscripten_fetch_t* fetch) {
    auto&        t    = *static_cast<Transfer*>(fetch->userData);
    // 0 means no limit. A body of exactly max bytes still passes, so by default 1048576 bytes fit
    // and 1048577 fail.
    const size_t max  = GetState().maxBytes;
    t.code            = fetch->status;
    t.done            = true;
    if (fetch->status == 0) t.error = kNoAnswer;
    else if (max > 0 && fetch->numBytes > max) t.error = kTooLarge;
    else {
        // Copied because closing the fetch frees its data.
        t.text.assign(fetch->data, static_cast<size_t>(fetch->numBytes));
        if (fetch->status < 200 || fetch->status > 299) t.error = StatusError(fetch->status, fetch->statusText);
    }
    // Cleared so that a later Stop does not close the same fetch again.
    t.fetch = nullptr;
    emscripten_fetch_close(fetch);
}

std::unique_ptr<Transfer> Take(State& s, const WebRequest& request) {
    auto it = std::find_if(s.transfers.begin(), s.transfers.end(),
                           [&request](const auto& each) { return each->request.get() == &request; });
    if (it == s.transfers.end()) return nullptr;
    std::unique_ptr<Transfer> t = std::move(*it);
    s.transfers.erase(it);
    return t;
}

void Stop(Transfer& t) {
    if (t.fetch == nullptr) return;
    emscripten_fetch_t* fetch = t.fetch;
    t.fetch = nullptr;
    emscripten_fetch_close(fetch);  // aborts; the callbacks do not run afterwards
}

}  // namespace

void Net::Start(const std::shared_ptr<WebRequest>& request, const std::string* postBody, const std::string& contentType) {
    State& s = GetState();
    auto   t = std::make_unique<Transfer>();
    t->request = request;
    if (const char* refusal = CheckUrl(request->url())) {
        // A refusal waits in the list like a finished transfer, so the caller has its request
        // before Update reports the error.
        t->done  = true;
        t->error = refusal;
        s.transfers.push_back(std::move(t));
        return;
    }
    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strcpy(attr.requestMethod, postBody ? "POST" : "GET");
    attr.attributes   = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attr.onsuccess    = OnFinished;
    attr.onerror      = OnFinished;
    attr.userData     = t.get();
    // The browser has one timeout for the whole request; the connect timeout is within it.
    attr.timeoutMSecs = static_cast<unsigned long>(std::lround(std::max(s.totalSeconds, 0.001f) * 1000.0f));
    if (postBody) {
        t->body              = *postBody;
        attr.requestData     = t->body.data();
        attr.requestDataSize = t->body.size();
        attr.requestHeaders  = kFormType;
        if (!contentType.empty()) {
            t->contentType       = contentType;
            t->headers[0]        = "Content-Type";
            // Points into the transfer's own copy, since the caller's string may be gone while the
            // fetch runs.
            t->headers[1]        = t->contentType.c_str();
            t->headers[2]        = nullptr;
            attr.requestHeaders  = t->headers;
        }
    }
    // Taken before the move empties t. A growing list moves just the unique_ptr, so this address
    // stays valid.
    Transfer* raw = t.get();
    s.transfers.push_back(std::move(t));
    raw->fetch = emscripten_fetch(&attr, request->url().c_str());
}

std::string Net::CheckAddress(const std::string& url) {
    const char* refusal = CheckUrl(url);
    return refusal != nullptr ? refusal : "";
}

void Net::Update() {
    State& s = GetState();
    std::vector<std::unique_ptr<Transfer>> finished;
    for (auto& t : s.transfers) {
        // Moving out leaves a null entry, which has to be swept before anything else walks the
        // list: Take would dereference it.
        if (t->done) finished.push_back(std::move(t));
    }
    s.transfers.erase(std::remove(s.transfers.begin(), s.transfers.end(), nullptr), s.transfers.end());
    for (auto& t : finished) t->request->Finish(t->code, std::move(t->error), std::move(t->text));
}

// Refused and finished transfers count too until Update has completed them.
int Net::InFlight() { return static_cast<int>(GetState().transfers.size()); }

// Start reads the total: 30 becomes 30000 ms, and zero or less is raised to 1 ms.
void Net::SetTimeouts(float connectSeconds, float totalSeconds) {
    GetState().connectSeconds = connectSeconds;
    GetState().totalSeconds   = totalSeconds;
}

void Net::SetMaxResponseBytes(size_t n) { GetState().maxBytes = n; }

void Net::SetUserAgent(const std::string& /*userAgent*/) {}  // the browser's own is sent

void Net::SetCaFile(const std::string& /*path*/) {}  // the browser trusts its own certificates

void Net::Cancel(WebRequest& request) {
    std::shared_ptr<WebRequest> keep;  // Net may hold the last reference
    // A finished transfer that Update has not yet collected is dropped as well, so its answer is
    // lost and the request reads "aborted".
    if (auto t = Take(GetState(), request)) {
        keep = t->request;
        Stop(*t);
    }
    request.Finish(0, kAborted, "");
}

// The settings stay as they were, and a later Start can fill the list again.
void Net::Shutdown() {
    State& s = GetState();
    std::vector<std::unique_ptr<Transfer>> transfers = std::move(s.transfers);
    s.transfers.clear();
    for (auto& t : transfers) {
        Stop(*t);
        t->request->Finish(0, kAborted, "");
    }
}

}  // namespace engine
