/*
 * Damages a store in several ways and makes a save fail for lack of room, then checks what
 * survives in memory and on disk. The damage cases share one parameterised test: a function spoils
 * the file, Prefs opens it, and the test compares the salvaged values, the error output and the
 * files moved aside with what was there before. A second open must then find nothing wrong. Rows
 * are also counted over a separate SQLite connection, so that a value held only in memory cannot
 * pass for a saved one.
 */
#include "PrefsFixture.h"

#include <sqlite3.h>
#include <sys/resource.h>

#include <algorithm>
#include <csignal>

using engine::Prefs;

namespace {

constexpr const char* seedKey = "seed";

// A real store of several pages, closed so that everything is in the main file.
void WriteSeedStore(const std::string& dir) {
    ASSERT_TRUE(Prefs::Open(dir));
    Prefs::SetInt(seedKey, 1);
    // Key 27 holds 200 times 'b', so the expected value can be worked out from the key alone. The
    // 300 values make 60,000 bytes, more than 14 pages, which leaves room for the page ranges
    // overwritten below.
    for (int i = 0; i < 300; ++i) Prefs::SetString("key" + std::to_string(i), std::string(200, 'a' + i % 26));
    Prefs::Close();
}

// sqlite3_open creates a missing file, which the ForeignSchema case relies on: no store exists yet
// when it runs.
void RunSql(const std::string& path, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

// The bytes depend only on the size, so each run sees the same damage. The first is always 0,
// which already rules out SQLite's file header.
std::string Garbage(size_t size) {
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 2654435761u) >> 13);
    return bytes;
}

// Returns -1 when the file cannot be opened or queried, so a failure matches neither an expected 0
// nor an expected 1.
int RowsOnDisk(const std::string& path, const std::string& key) {
    sqlite3*      db   = nullptr;
    sqlite3_stmt* stmt = nullptr;
    int           rows = -1;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(db, "SELECT count(*) FROM prefs WHERE key = ?1", -1, &stmt, nullptr) == SQLITE_OK &&
        sqlite3_bind_text(stmt, 1, key.c_str(), -1, SQLITE_TRANSIENT) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW)
        rows = sqlite3_column_int(stmt, 0);
    // The statement has to go before the connection, because sqlite3_close refuses while one is
    // open. Both calls accept null, so the early failures need no path of their own.
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return rows;
}

constexpr long pageBytes = 4096;

// Pages [first, end) of the seed store, counted from 0, filled with a pattern.
void OverwritePages(const std::string& dir, const std::string& store, long first, long end) {
    // The range must lie inside the seeded file, since the fill does not check it. Pages 1 to 3
    // mean bytes 4096 up to 12288; page 0 with the file header and schema stays whole.
    WriteSeedStore(dir);
    std::string bytes = ReadFile(store);
    std::fill(bytes.begin() + first * pageBytes, bytes.begin() + end * pageBytes, '\xA5');
    WriteFile(store, bytes);
}

struct DamageCase {
    const char* name;
    // Runs on an empty folder, so each function first seeds a store or writes the file from
    // nothing.
    void (*damage)(const std::string& dir, const std::string& store);
    bool withCompanions;  // also leaves a -wal and -shm next to the store
    bool recoversSome;    // some of the seed store's values can still be read
};

const DamageCase damageCases[] = {
    {"NotADatabase", [](const std::string&, const std::string& store) { WriteFile(store, Garbage(8192)); },
     true, false},
    {"Truncated",
     [](const std::string& dir, const std::string& store) {
         // Integer division rounds down to a page: a file of 17 pages would keep 8, or 32,768
         // bytes.
         WriteSeedStore(dir);
         // Whole pages go, as a file system drops whole blocks.
         std::filesystem::resize_file(store, std::filesystem::file_size(store) / 2 / pageBytes * pageBytes);
     },
     false, true},
    {"RootPageOverwritten",
     [](const std::string& dir, const std::string& store) { OverwritePages(dir, store, 1, 3); }, false, true},
    {"LeafPagesOverwritten",
     [](const std::string& dir, const std::string& store) { OverwritePages(dir, store, 6, 8); }, false, true},
    {"ForeignSchema",
     [](const std::string&, const std::string& store) { RunSql(store, "CREATE TABLE scores(name, points)"); }, false,
     false},
    {"EmptyFile", [](const std::string&, const std::string& store) { WriteFile(store, ""); }, false, false},
};

// GoogleTest finds this by argument lookup and prints the name instead of the raw bytes of the
// struct.
void PrintTo(const DamageCase& c, std::ostream* out) {
    *out << c.name;
}

class PrefsDamageTest : public PrefsFixture, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(PrefsDamageTest, IsReportedOnceKeptBesideSalvagedIntoAWorkingStoreAndNoticed) {
    const std::string walBytes = Garbage(100);
    GetParam().damage(dir, StorePath());
    if (GetParam().withCompanions) {
        WriteFile(StorePath() + "-wal", walBytes);
        WriteFile(StorePath() + "-shm", Garbage(50));
    }
    // Taken before the open, which moves the file away, to compare with the moved one later.
    std::string damagedBytes = ReadFile(StorePath());

    testing::internal::CaptureStderr();
    ASSERT_TRUE(Prefs::Open(dir));
    std::string errors = testing::internal::GetCapturedStderr();

    EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
    EXPECT_NE(errors.find(StorePath()), std::string::npos) << errors;
    EXPECT_NE(errors.find("damaged"), std::string::npos) << errors;
    EXPECT_EQ(Prefs::Notice(), engine::PrefsNotice::Salvaged);

    // What was read is each seed value exactly, and what was read is in the fresh file.
    int recovered = 0;
    for (int i = 0; i < 300; ++i) {
        const std::string key = "key" + std::to_string(i);
        if (!Prefs::HasKey(key)) continue;
        ++recovered;
        EXPECT_EQ(Prefs::GetString(key), std::string(200, static_cast<char>('a' + i % 26))) << key;
        EXPECT_EQ(RowsOnDisk(StorePath(), key), 1) << key;
    }
    // Checks both directions: a case marked as unrecoverable must also yield no seed value at all.
    EXPECT_EQ(recovered > 0, GetParam().recoversSome) << recovered;

    // The moved database sorts first; anything else moved is one of its companions.
    const std::string        asidePrefix = "prefs.sqlite3.damaged-";
    std::vector<std::string> aside       = FilesStartingWith(asidePrefix);
    ASSERT_FALSE(aside.empty());
    std::sort(aside.begin(), aside.end());
    const std::string moved = aside[0];
    // Only digits may follow the prefix, so a -wal or -shm left without its database would fail
    // here.
    const std::string stamp   = moved.substr(asidePrefix.size());
    auto              isDigit = [](char c) { return c >= '0' && c <= '9'; };
    EXPECT_TRUE(!stamp.empty() && std::all_of(stamp.begin(), stamp.end(), isDigit)) << moved;
    for (size_t i = 1; i < aside.size(); ++i)
        EXPECT_TRUE(aside[i] == moved + "-wal" || aside[i] == moved + "-shm") << aside[i];
    EXPECT_NE(errors.find(moved), std::string::npos) << errors;
    // Comparing inside EXPECT_TRUE keeps a mismatch from printing whole binary files.
    EXPECT_TRUE(ReadFile(dir + "/" + moved) == damagedBytes);
    // SQLite rebuilds the -shm index as it likes; the -wal must be kept as found.
    if (GetParam().withCompanions) {
        EXPECT_TRUE(ReadFile(dir + "/" + moved + "-wal") == walBytes);
        EXPECT_TRUE(std::filesystem::exists(dir + "/" + moved + "-shm"));
    }

    // The fresh store must take a new value and reopen silently, without repeating the notice of
    // the first open.
    Prefs::SetInt("after", 1);
    Prefs::Close();
    testing::internal::CaptureStderr();
    ASSERT_TRUE(Prefs::Open(dir));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(Prefs::GetInt("after"), 1);
    EXPECT_EQ(Prefs::Notice(), engine::PrefsNotice::None);
}

INSTANTIATE_TEST_SUITE_P(Prefs, PrefsDamageTest, ::testing::ValuesIn(damageCases),
                         [](const auto& info) { return std::string(info.param.name); });

using PrefsSaveFailureTest = PrefsFixture;

TEST_F(PrefsSaveFailureTest, KeepsChangesInMemoryUntilALaterSaveSucceeds) {
    constexpr rlim_t limit = 1 << 20;
    // 4 MiB against a limit of 1 MiB, so the save cannot fit whatever else the file holds.
    const std::string big(4 << 20, 'b');
    ASSERT_TRUE(Prefs::Open(dir));
    Prefs::SetInt("before", 1);
    ASSERT_TRUE(Prefs::Save());
    Prefs::SetInt("small", 2);
    Prefs::SetString("big", big);

    testing::internal::CaptureStderr();
    {
        // The limit ends with this block, which lets the later save succeed. It also ignores
        // SIGXFSZ, whose default action would end the test process instead of failing the write.
        FileSizeLimit full(limit);
        EXPECT_FALSE(Prefs::Save());
        EXPECT_FALSE(Prefs::Save());
    }
    std::string errors = testing::internal::GetCapturedStderr();
    // Two failed saves in a row give one line of error output.
    EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
    EXPECT_NE(errors.find(StorePath()), std::string::npos) << errors;

    EXPECT_TRUE(Prefs::HasUnsavedChanges());
    EXPECT_EQ(Prefs::GetInt("small"), 2);
    EXPECT_EQ(Prefs::GetString("big"), big);
    EXPECT_EQ(RowsOnDisk(StorePath(), "before"), 1);
    EXPECT_EQ(RowsOnDisk(StorePath(), "small"), 0) << "a failed save must write nothing";

    // Nothing is set again before this save, so it has to write the changes kept from the failed
    // ones; the reload then proves they came from the file.
    EXPECT_TRUE(Prefs::Save());
    ReloadFromDisk();
    EXPECT_EQ(Prefs::GetInt("before"), 1);
    EXPECT_EQ(Prefs::GetInt("small"), 2);
    EXPECT_EQ(Prefs::GetString("big"), big);
}

}  // namespace
