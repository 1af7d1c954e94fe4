#pragma once

#include "fixture/EngineFixture.h"
#include "support/HttpTestServer.h"

#include "game/STATE.h"
#include "highscores/GlobalHighScoreTable.h"
#include "highscores/HighScoreLocal.h"
#include "settings/configure.h"
#include "online/AppEventHelper.h"
#include "online/AppEventLogger.h"
#include "online/ButtonOpenURL.h"
#include "online/MOTDStrings.h"
#include "online/OnlineServices.h"
#include "settings/ProductConfiguration.h"
#include "settings/SETTINGS.h"
#include "varpod/VPM.h"

#include "engine/platform/HeadlessPlatform.h"
#include "engine/platform/Platform.h"

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

// A headless platform whose identity and screen a test chooses.
class TestPlatform : public engine::HeadlessPlatform {
public:
    // Tests change these through platform_ in mid-run, and the next query sees the new value. The
    // default device id is long enough to serve as the user id.
    std::string name     = "Linux";
    std::string deviceId = "0123456789abcdef0123456789abcdef";
    std::string PlatformName() const override { return name; }
    std::string DeviceUniqueIdentifier() const override { return deviceId; }
};

using Fields = std::vector<std::pair<std::string, std::string>>;

// Decodes an application/x-www-form-urlencoded body, keeping the field order.
inline Fields DecodeForm(const std::string& body) {
    auto unescape = [](const std::string& s) {
        std::string out;
        for (size_t i = 0; i < s.size(); ++i) {
            // An escape needs two characters after the percent sign, as in "%41" for "A"; a
            // percent sign too near the end is kept as it is. The index moves on by two here and
            // by one more in the loop.
            if (s[i] == '%' && i + 2 < s.size()) {
                out += static_cast<char>(std::stoi(s.substr(i + 1, 2), nullptr, 16));
                i += 2;
            } else {
                out += s[i] == '+' ? ' ' : s[i];
            }
        }
        return out;
    };
    Fields fields;
    size_t start = 0;
    // Allowing start to equal the size gives a trailing "&" its empty last field: "a=1&" yields
    // two fields. An empty body yields none.
    while (start <= body.size() && !body.empty()) {
        size_t end = body.find('&', start);
        if (end == std::string::npos) end = body.size();
        const std::string pair = body.substr(start, end - start);
        const size_t eq = pair.find('=');
        // The split at the first "=" comes before unescaping, so an escaped "=" or "&" inside a
        // value cannot be taken for a separator. A part without "=" becomes a name with an empty
        // value.
        fields.emplace_back(unescape(pair.substr(0, eq)), eq == std::string::npos ? "" : unescape(pair.substr(eq + 1)));
        start = end + 1;
    }
    return fields;
}

// Order and duplicates are kept, so comparing the result with a list also catches extra or
// reordered fields.
inline std::vector<std::string> Names(const Fields& fields) {
    std::vector<std::string> names;
    for (const auto& f : fields) names.push_back(f.first);
    return names;
}

// The first field of that name wins. A missing field and an empty one both give "", so use Names
// where the difference matters.
inline std::string Field(const Fields& fields, const std::string& name) {
    for (const auto& f : fields)
        if (f.first == name) return f.second;
    return "";
}

// Every online client reset to offline, on an engine with a test platform and a loopback server.
class OnlineTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        auto platform = std::make_unique<TestPlatform>();
        platform_ = platform.get();
        engine::Platform::Set(std::move(platform));
        SETTINGS::SetzunnViewMode(ZunnViewMode::BASIC);
    }
    void TearDown() override {
        EngineTest::TearDown();
        engine::Platform::Reset();
    }

    // Runs frames (with a short real pause each, so the server's threads get to answer) until the
    // condition holds; gives up after ten seconds, so a loaded machine does not fail a slow answer.
    bool RunUntil(const std::function<bool()>& condition) {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // The condition is tested before the first frame, so one that already holds returns at
        // once.
        while (!condition()) {
            if (std::chrono::steady_clock::now() > giveUp) return false;
            RunFrames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return true;
    }
    // Frames for a while, for checks that something does NOT happen.
    void RunRealFrames(int frames) {
        for (int i = 0; i < frames; ++i) {
            RunFrames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }

    // The path must match the whole request target, including any query. The result is a copy in
    // the order the server lists its requests, so it does not grow as more arrive.
    std::vector<testing_support::HttpTestServer::Request> Posts(const std::string& path) const {
        std::vector<testing_support::HttpTestServer::Request> posts;
        for (const auto& r : server_.Requests())
            if (r.method == "POST" && r.target == path) posts.push_back(r);
        return posts;
    }

    std::string Base() const { return server_.BaseUrl(); }  // ends in '/'

    TestPlatform*                  platform_ = nullptr;
    // As a member it is built anew with each test's fixture, so request counts start at zero.
    testing_support::HttpTestServer server_;
};
