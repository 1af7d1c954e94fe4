/*
 * Builds on the store fixture: SetUp opens the store, lets Configure adjust the options, then
 * creates the log, the server and the client in that order. Post and Best go through HTTP, while
 * Log reads the file the server writes. TearDown undoes this from the server inwards.
 */
#pragma once

// A score server on a loopback port over each store, with its access log in a file, a steady clock
// the test moves (rate limits) and a client.

#include "tests/server/StoreFixture.h"

#include "server/AccessLog.h"
#include "server/ScoreServer.h"

#include <httplib.h>

#include <atomic>
#include <fstream>
#include <sstream>

class ServerTest : public StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        // A skip or fatal failure in the base SetUp returns from that function only, so it must be
        // checked again here.
        if (IsSkipped() || !store_) return;
        // Port 0 lets the system pick a free port, so tests running at once do not collide.
        options_.port = 0;
        options_.db = url_;
        options_.motdDir = dir_.path();
        Configure(options_);
        log_ = std::make_unique<AccessLog>(dir_ / "access.log", 1 << 20);
        server_ = std::make_unique<ScoreServer>(*store_, *log_, options_);
        // Server threads read now_ while the test changes it, hence the atomic.
        server_->SetClocks([this] { return now_.load(); }, [] { return int64_t{1700000000}; });
        std::string error;
        ASSERT_GT(server_->Bind(error), 0) << error;
        server_->Start();
        std::string base = server_->BaseUrl();
        base.pop_back();  // the client takes scheme, host and port only
        client_ = std::make_unique<httplib::Client>(base);
    }
    void TearDown() override {
        // The server works on *store_, so it must be gone before the base class frees the store. A
        // test may have stopped it already.
        if (server_) server_->Stop();
        server_.reset();
        StoreTest::TearDown();
    }
    virtual void Configure(ServerOptions&) {}

    static httplib::Params Fields(const std::string& appevent, const std::string& gameid = "org.skarvers.arcade-hszunnbasic",
                                  const std::string& userid = "ZRT-0123abcd") {
        return {{"gameid", gameid}, {"platform", "Linux(1280x720x96)"}, {"builddate", "20231202-1240"},
                {"userid", userid}, {"appevent", appevent}};
    }
    httplib::Result Post(const std::string& path, const httplib::Params& fields) { return client_->Post(path.c_str(), fields); }
    std::string Best(const std::string& gameid = "org.skarvers.arcade-hszunnbasic") {
        auto r = client_->Get(("/getbestx?gameid=" + gameid).c_str());
        return r && r->status == 200 ? r->body : "(failed)";
    }
    std::string Log() const {
        std::ifstream in(dir_ / "access.log");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    ServerOptions                    options_;
    std::atomic<double>              now_{1000.0};
    std::unique_ptr<AccessLog>       log_;
    std::unique_ptr<ScoreServer>     server_;
    std::unique_ptr<httplib::Client> client_;
};
