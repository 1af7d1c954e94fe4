#pragma once

// A fresh store of each kind: a SQLite file in a temporary folder, or a schema of its own in the
// PostgreSQL database that SKARVERS_TEST_POSTGRES_URL names (CI starts one; without it those cases
// are skipped with a note). Tests run as separate processes at once, so each gets its own schema.

#include "server/ScoreStore.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <pqxx/pqxx>

#include <cstdlib>
#include <memory>
#include <random>
#include <string>

class StoreTest : public testing::TestWithParam<std::string> {
protected:
    static constexpr const char* kPostgresVariable = "SKARVERS_TEST_POSTGRES_URL";

    void SetUp() override {
        if (GetParam() == "sqlite") {
            url_ = "sqlite:" + dir_ / "scores.db";
        } else {
            const char* base = std::getenv(kPostgresVariable);
            if (!base || !*base) GTEST_SKIP() << kPostgresVariable << " is not set: the PostgreSQL store is not tested here (.ci/run tests it)";
            postgres_ = base;
            schema_ = "t" + std::to_string(std::random_device{}()) + "_" + std::to_string(::getpid());
            pqxx::connection c(postgres_);
            pqxx::work tx(c);
            tx.exec("CREATE SCHEMA " + schema_);
            tx.commit();
            url_ = postgres_ + (postgres_.find('?') == std::string::npos ? "?" : "&") + "options=-csearch_path%3D" + schema_;
        }
        store_ = Open();
    }
    void TearDown() override {
        store_.reset();
        if (schema_.empty()) return;
        pqxx::connection c(postgres_);
        pqxx::work tx(c);
        tx.exec("DROP SCHEMA " + schema_ + " CASCADE");
        tx.commit();
    }

    std::unique_ptr<ScoreStore> Open() const {
        std::string error;
        std::unique_ptr<ScoreStore> store = ScoreStore::Open(url_, error);
        EXPECT_TRUE(store) << error;
        return store;
    }

    static StoredScore Score(const std::string& gameid, int score, bool ranked = true) {
        StoredScore s;
        s.gameid = gameid;
        s.platform = "Linux(1280x720x96)";
        s.builddate = "20231202-1240";
        s.userid = "user-0001";
        s.address = "127.0.0.1";
        s.entry = GlobalHighScoreEntry("", score, 60.0f, 3, "PowerupCount:1");
        s.ranked = ranked;
        s.verdict = ranked ? "" : "implausible";
        s.receivedAt = 1700000000;
        return s;
    }

    testing_support::TempDir    dir_;
    std::string                 url_, postgres_, schema_;
    std::unique_ptr<ScoreStore> store_;
};

#define SKARVERS_BOTH_STORES(suite) \
    INSTANTIATE_TEST_SUITE_P(Stores, suite, testing::Values("sqlite", "postgresql"), \
                             [](const testing::TestParamInfo<std::string>& info) { return info.param; })
