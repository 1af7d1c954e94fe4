#include "PrefsFixture.h"

#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

using engine::Prefs;
using engine::PrefsNotice;

namespace {

// The game's rule in small: counters and score slots keep the larger value.
bool KeepsLarger(const std::string& key) {
    return key.rfind("CounterSet_AllTime_", 0) == 0 || key.rfind("hszunnbasic-", 0) == 0;
}

std::string Pragma(const std::string& path, const char* sql) {
    sqlite3*      db   = nullptr;
    sqlite3_stmt* stmt = nullptr;
    std::string   result;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW)
        result = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return result;
}

void RunSql(const std::string& path, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

// Two saves write a key and its one-bit twin; flipping that bit in the file leaves two rows of the key:
// the damage an older version then saved into, since the quick check passes it.
struct TwinCase {
    const char* name;
    const char* key;
    const char* twin;       // differs from key in one bit
    int         keyValue;   // written by the first save when keyFirst, else by the second
    int         twinValue;
    bool        keyFirst;
    int         kept;       // what the player keeps
};

const TwinCase twinCases[] = {
    // A counter keeps the larger, though it was written first.
    {"CounterKeepsTheLarger", "CounterSet_AllTime_destroyed_asteroids_small",
     "CounterSet_AllTime_destroyed_asteroids_smalm", 435, 696, false, 696},
    {"ScoreSlotKeepsTheLarger", "hszunnbasic-98", "hszunnbasic-9:", 1200, 5400, false, 5400},
    // Any other key keeps the last written, though it is the smaller and the later in the file.
    {"SettingKeepsTheLastWritten", "WhichSkybox", "WhichSkyboy", 7, 2, true, 2},
};

void PrintTo(const TwinCase& c, std::ostream* out) {
    *out << c.name;
}

void FlipTwinIntoKey(const std::string& store, const std::string& key, const std::string& twin) {
    std::string bytes = ReadFile(store);
    const size_t at   = bytes.find(twin);
    ASSERT_NE(at, std::string::npos);
    ASSERT_EQ(bytes.find(twin, at + 1), std::string::npos);
    for (size_t i = 0; i < key.size(); ++i) bytes[at + i] = key[i];
    WriteFile(store, bytes);
}

class PrefsTwinRowTest : public PrefsFixture, public ::testing::WithParamInterface<TwinCase> {
protected:
    void SetUp() override {
        PrefsFixture::SetUp();
        Prefs::SetKeepsLarger(KeepsLarger);
    }
    void TearDown() override {
        Prefs::SetKeepsLarger(nullptr);
        PrefsFixture::TearDown();
    }
};

TEST_P(PrefsTwinRowTest, PassingTheQuickCheckIsStillFoundAndSalvagedByTheRule) {
    const TwinCase& c = GetParam();
    ASSERT_TRUE(Prefs::Open(dir));
    Prefs::SetInt("other", 17);
    Prefs::SetInt(c.keyFirst ? c.key : c.twin, c.keyFirst ? c.keyValue : c.twinValue);
    ASSERT_TRUE(Prefs::Save());
    Prefs::SetInt(c.keyFirst ? c.twin : c.key, c.keyFirst ? c.twinValue : c.keyValue);
    Prefs::Close();
    FlipTwinIntoKey(StorePath(), c.key, c.twin);
    ASSERT_EQ(Pragma(StorePath(), "PRAGMA quick_check"), "ok");
    ASSERT_NE(Pragma(StorePath(), "PRAGMA integrity_check"), "ok");

    testing::internal::CaptureStderr();
    ASSERT_TRUE(Prefs::Open(dir));
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_NE(errors.find("damaged"), std::string::npos) << errors;
    EXPECT_EQ(Prefs::Notice(), PrefsNotice::Salvaged);
    EXPECT_EQ(Prefs::GetInt(c.key), c.kept);
    EXPECT_EQ(Prefs::GetInt("other"), 17);
    EXPECT_FALSE(FilesStartingWith("prefs.sqlite3.damaged-").empty());

    // The fresh store holds one row of the key, and saves go on from it.
    EXPECT_EQ(Pragma(StorePath(), "PRAGMA integrity_check"), "ok");
    Prefs::SetInt(c.key, c.kept + 1);
    Prefs::Close();
    ReloadFromDisk();
    EXPECT_EQ(Prefs::GetInt(c.key), c.kept + 1);
    EXPECT_EQ(Prefs::Notice(), PrefsNotice::None);
}

INSTANTIATE_TEST_SUITE_P(Prefs, PrefsTwinRowTest, ::testing::ValuesIn(twinCases),
                         [](const auto& info) { return std::string(info.param.name); });

using PrefsOddStoreTest = PrefsFixture;

TEST_F(PrefsOddStoreTest, RowsOfUnexpectedTypesAreSkippedAndTheRestKeptInPlace) {
    ASSERT_TRUE(Prefs::Open(dir));
    Prefs::SetInt("hszunnbasic-99", 9000);
    Prefs::SetString("name", "ok");
    Prefs::Close();
    RunSql(StorePath(), "INSERT INTO prefs(key, value) VALUES ('blob', x'00ff'), ('huge', 9000000000), "
                        "(x'6b6b', 1)");

    testing::internal::CaptureStderr();
    ASSERT_TRUE(Prefs::Open(dir));
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
    EXPECT_NE(errors.find("skipped 3"), std::string::npos) << errors;
    EXPECT_EQ(Prefs::GetInt("hszunnbasic-99"), 9000);
    EXPECT_EQ(Prefs::GetString("name"), "ok");
    EXPECT_FALSE(Prefs::HasKey("blob"));
    EXPECT_FALSE(Prefs::HasKey("huge"));
    EXPECT_EQ(Prefs::Notice(), PrefsNotice::None);
    EXPECT_TRUE(FilesStartingWith("prefs.sqlite3.damaged").empty());
    Prefs::SetInt("later", 1);
    EXPECT_TRUE(Prefs::Save());
}

TEST_F(PrefsOddStoreTest, ANewerVersionsFileIsReadAndNeverWritten) {
    ASSERT_TRUE(Prefs::Open(dir));
    Prefs::SetInt("hszunnbasic-99", 9000);
    Prefs::Close();
    RunSql(StorePath(), "ALTER TABLE prefs ADD COLUMN future; PRAGMA user_version = 7");
    const std::string before = ReadFile(StorePath());

    testing::internal::CaptureStderr();
    ASSERT_TRUE(Prefs::Open(dir));
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_NE(errors.find("newer version"), std::string::npos) << errors;
    EXPECT_EQ(Prefs::GetInt("hszunnbasic-99"), 9000);
    EXPECT_EQ(Prefs::Notice(), PrefsNotice::NewerVersion);
    Prefs::SetInt("hszunnbasic-99", 9500);
    EXPECT_FALSE(Prefs::Save());
    Prefs::Close();
    EXPECT_TRUE(ReadFile(StorePath()) == before);
    EXPECT_TRUE(FilesStartingWith("prefs.sqlite3.damaged").empty());
}

TEST_F(PrefsOddStoreTest, AFullDiskIsNoticedAndTheSaveRetriedUntilItSucceeds) {
    ASSERT_TRUE(Prefs::Open(dir));
    std::vector<PrefsNotice> raised;
    Prefs::NoticeChanged().Listen("test", [&raised](PrefsNotice n) { raised.push_back(n); });
    Prefs::SetString("big", std::string(4 << 20, 'b'));
    testing::internal::CaptureStderr();
    {
        FileSizeLimit full(1 << 20);
        EXPECT_FALSE(Prefs::Save());
        Prefs::Update(1.0);
        EXPECT_TRUE(Prefs::HasUnsavedChanges());
    }
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(Prefs::Notice(), PrefsNotice::NotSaved);
    Prefs::Update(1.0 + Prefs::retrySeconds / 2);
    EXPECT_TRUE(Prefs::HasUnsavedChanges()) << "retried before its time";
    Prefs::Update(1.0 + Prefs::retrySeconds);
    EXPECT_FALSE(Prefs::HasUnsavedChanges());
    EXPECT_EQ(Prefs::Notice(), PrefsNotice::None);
    EXPECT_EQ(raised, (std::vector<PrefsNotice>{PrefsNotice::NotSaved, PrefsNotice::None}));
    Prefs::NoticeChanged().Forget("test");
}

// The read-only folder runs in a child without root's powers (root writes anywhere); the child exits
// with the line of the first check that failed.
#define CHILD_CHECK(condition) \
    if (!(condition)) _exit(__LINE__ % 200 + 1)

TEST_F(PrefsOddStoreTest, AReadOnlyFolderIsReadNoticedAndWrittenOnceWritableAgain) {
    ASSERT_TRUE(Prefs::Open(dir));
    Prefs::SetInt("hszunnbasic-99", 9000);
    Prefs::Close();
    constexpr uid_t nobody = 65534;
    const bool      root   = geteuid() == 0;
    if (root) {
        ASSERT_EQ(chown(dir.c_str(), nobody, nobody), 0);
        ASSERT_EQ(chown(StorePath().c_str(), nobody, nobody), 0);
    }
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (root) CHILD_CHECK(setgid(nobody) == 0 && setuid(nobody) == 0);
        CHILD_CHECK(chmod(dir.c_str(), 0555) == 0);
        Prefs::Abandon();
        Prefs::Open(dir);
        CHILD_CHECK(Prefs::GetInt("hszunnbasic-99") == 9000);
        CHILD_CHECK(Prefs::Notice() == PrefsNotice::NotSaved);
        Prefs::SetInt("hszunnbasic-99", 9500);
        CHILD_CHECK(!Prefs::Save());
        CHILD_CHECK(chmod(dir.c_str(), 0755) == 0);
        CHILD_CHECK(Prefs::Save());
        CHILD_CHECK(Prefs::Notice() == PrefsNotice::None);
        Prefs::Close();
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the check failing is at a line ending so, modulo 200, plus 1";
    ReloadFromDisk();
    EXPECT_EQ(Prefs::GetInt("hszunnbasic-99"), 9500);
}

}  // namespace
