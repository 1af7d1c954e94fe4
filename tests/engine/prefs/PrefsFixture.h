#pragma once

#include "engine/prefs/Prefs.h"
#include "engine/prefs/PrefsPages.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <stdlib.h>
#include <sys/resource.h>

#include <csignal>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

inline std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Runs `sql` on the file at `path` as another program would, with checksum_of(key, value, written)
// giving the checksum the store keeps with such a row.
inline void RunSqlWithChecksums(const std::string& path, const char* sql) {
    auto checksumOf = [](sqlite3_context* context, int, sqlite3_value** args) {
        engine::PrefsCell value;
        value.type = sqlite3_value_type(args[1]);
        if (value.type == SQLITE_INTEGER) value.integer = sqlite3_value_int64(args[1]);
        if (value.type == SQLITE_FLOAT) value.real = sqlite3_value_double(args[1]);
        if (value.type == SQLITE_TEXT || value.type == SQLITE_BLOB)
            value.bytes = {static_cast<const char*>(sqlite3_value_blob(args[1])),
                           static_cast<size_t>(sqlite3_value_bytes(args[1]))};
        const std::string key(static_cast<const char*>(sqlite3_value_blob(args[0])),
                              static_cast<size_t>(sqlite3_value_bytes(args[0])));
        sqlite3_result_int64(context, engine::PrefsChecksum(key, value, sqlite3_value_int64(args[2])));
    };
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    sqlite3_create_function(db, "checksum_of", 3, SQLITE_UTF8, nullptr, checksumOf, nullptr, nullptr);
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

// Every test gets its own folder and a closed, empty store, and leaves neither behind.
class PrefsFixture : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/skarvers-prefs-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
    }

    void TearDown() override {
        std::filesystem::remove_all(dir);
    }

    std::string StorePath() const { return dir + "/" + engine::Prefs::fileName; }

    // Drops memory without saving, then loads what the file holds.
    void ReloadFromDisk() {
        engine::Prefs::Abandon();
        ASSERT_TRUE(engine::Prefs::Open(dir));
    }

    // Names of the files in the test folder that start with `prefix`.
    std::vector<std::string> FilesStartingWith(const std::string& prefix) const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir)) {
            std::string name = entry.path().filename().string();
            if (name.rfind(prefix, 0) == 0) names.push_back(name);
        }
        return names;
    }

    std::string dir;
};

// Writes beyond `bytes` into any file fail with EFBIG, as on a full disk.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &previous);
        rlimit limited   = previous;
        limited.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limited);
        previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &previous);
        std::signal(SIGXFSZ, previousHandler);
    }
    FileSizeLimit(const FileSizeLimit&)            = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit previous{};
    void (*previousHandler)(int) = SIG_DFL;
};
