/*
 * Changes a preferences store on disk between two opens and checks what engine::Prefs then gives
 * back, which notice it raises and which files it leaves. The usual path is to fill the store
 * through Prefs, close it, edit the file with raw bytes or SQL, then open it again with stderr
 * captured. Prefs is used through static calls, so its state belongs to the whole process, and
 * what one test registers there has to be taken back. Besides damage, the cases cover odd value
 * types, a higher user_version, failed writes and two earlier table layouts.
 */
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
    // rfind with position 0 can match only at the start, so this is a prefix test:
    // "CounterSet_AllTime_shots_fired" passes, "WhichSkybox" does not.
    return key.rfind("CounterSet_AllTime_", 0) == 0 || key.rfind("hszunnbasic-", 0) == 0;
}

// Returns the first column of the first row as text, so it serves a plain SELECT as well. A failed
// open, a failed prepare or a query without rows gives an empty string. The column must not be
// NULL, because the string is built straight from the returned pointer.
std::string Pragma(const std::string& path, const char* sql) {
    sqlite3*      db   = nullptr;
    sqlite3_stmt* stmt = nullptr;
    std::string   result;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW)
        result = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    // The statement goes first: sqlite3_close refuses to close a connection that still has one.
    // Both calls accept null, so the failed paths need no branch of their own.
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return result;
}

// Runs every statement in sql, stopping at the first error. sqlite3_open creates a missing file,
// which the upgrade test relies on to make its store from nothing. The function returns void
// because ASSERT_EQ needs that; a failed assertion leaves this function, not the calling test.
void RunSql(const std::string& path, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    // EXPECT rather than ASSERT, so that the connection is closed after a failed statement too.
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

// Two saves write a key and its one-bit twin; flipping that bit in the file leaves two rows of the key:
// the damage an older version then saved into, since the quick check passes it. The flipped row fails
// its checksum, so the key keeps its own row, whichever is larger or later.
struct TwinCase {
    const char* name;
    const char* key;
    // It must also be as long as key, since its bytes are overwritten in place.
    const char* twin;       // differs from key in one bit
    int         keyValue;   // written by the first save when keyFirst, else by the second
    int         twinValue;
    bool        keyFirst;
    int         kept;       // what the player keeps: the key's own row
};

// In the first case the twin is saved with 696 and then the key with 435. After the flip both rows
// are named "...small", and the larger-value rule alone would pick 696. That row's checksum was
// made for "...smalm", so 435 must stay. The last letters differ in one bit each: 'l' is 0x6C and
// 'm' 0x6D, '8' is 0x38 and ':' 0x3A.
const TwinCase twinCases[] = {
    // The twin's row is the larger, yet not the counter's.
    {"CounterKeepsItsOwnRow", "CounterSet_AllTime_destroyed_asteroids_small",
     "CounterSet_AllTime_destroyed_asteroids_smalm", 435, 696, false, 435},
    {"ScoreSlotKeepsItsOwnRow", "hszunnbasic-98", "hszunnbasic-9:", 1200, 5400, false, 1200},
    // The twin's row is the last written, yet not the setting's.
    {"SettingKeepsItsOwnRow", "WhichSkybox", "WhichSkyboy", 7, 2, true, 7},
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of the
// type. Without it a failure would show the struct's raw bytes.
void PrintTo(const TwinCase& c, std::ostream* out) {
    *out << c.name;
}

// Edits the file without SQLite, so the row keeps the value and checksum it was written with and
// only its key changes. The store must be closed first.
void FlipTwinIntoKey(const std::string& store, const std::string& key, const std::string& twin) {
    std::string bytes = ReadFile(store);
    const size_t at   = bytes.find(twin);
    ASSERT_NE(at, std::string::npos);
    // With a second occurrence it would be unclear which one belongs to the live row.
    ASSERT_EQ(bytes.find(twin, at + 1), std::string::npos);
    // Equal lengths leave record sizes and offsets as they were, so the table's structure stays
    // readable.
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
        // The rule is static state of Prefs; left in place, it would also apply to the tests that
        // run next.
        Prefs::SetKeepsLarger(nullptr);
        PrefsFixture::TearDown();
    }
};

TEST_P(PrefsTwinRowTest, PassingTheQuickCheckIsStillFoundAndTheFlippedRowDropped) {
    const TwinCase& c = GetParam();
    ASSERT_TRUE(Prefs::Open(dir));
    Prefs::SetInt("other", 17);
    // The first of the two saves. With keyFirst false it writes the twin's value, and the key's
    // own row follows below.
    Prefs::SetInt(c.keyFirst ? c.key : c.twin, c.keyFirst ? c.keyValue : c.twinValue);
    ASSERT_TRUE(Prefs::Save());
    Prefs::SetInt(c.keyFirst ? c.twin : c.key, c.keyFirst ? c.twinValue : c.keyValue);
    // Close writes the pending second value, so no Save is needed before the file is edited.
    Prefs::Close();
    FlipTwinIntoKey(StorePath(), c.key, c.twin);
    // These two checks prove that the damage is of the intended kind: the quick check misses it
    // and only the full one reports it. Otherwise the test could pass for another reason.
    ASSERT_EQ(Pragma(StorePath(), "PRAGMA quick_check"), "ok");
    ASSERT_NE(Pragma(StorePath(), "PRAGMA integrity_check"), "ok");

    testing::internal::CaptureStderr();
    ASSERT_TRUE(Prefs::Open(dir));
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_NE(errors.find("damaged"), std::string::npos) << errors;
    EXPECT_EQ(Prefs::Notice(), PrefsNotice::Salvaged);
    EXPECT_EQ(Prefs::GetInt(c.key), c.kept);
    EXPECT_EQ(Prefs::GetInt("other"), 17);
    // The damaged file is set aside under a new name, not deleted.
    EXPECT_FALSE(FilesStartingWith("prefs.sqlite3.damaged-").empty());

    // The fresh store holds one row of the key, and saves go on from it.
    EXPECT_EQ(Pragma(StorePath(), "PRAGMA integrity_check"), "ok");
    Prefs::SetInt(c.key, c.kept + 1);
    Prefs::Close();
    ReloadFromDisk();
    EXPECT_EQ(Prefs::GetInt(c.key), c.kept + 1);
    // No notice this time: the salvage is over after one open and is not reported again.
    EXPECT_EQ(Prefs::Notice(), PrefsNotice::None);
}

// The last argument names each test after its case, so the names must be unique and made of
// letters and digits.
INSTANTIATE_TEST_SUITE_P(Prefs, PrefsTwinRowTest, ::testing::ValuesIn(twinCases),
                         [](const auto& info) { return std::string(info.param.name); });

using PrefsOddStoreTest = PrefsFixture;

TEST_F(PrefsOddStoreTest, RowsOfUnexpectedTypesAreSkippedAndTheRestKeptInPlace) {
    ASSERT_TRUE(Prefs::Open(dir));
    Prefs::SetInt("hszunnbasic-99", 9000);
    Prefs::SetString("name", "ok");
    Prefs::Close();
    // All three rows get valid checksums, so that only their types are odd: a blob value, an
    // integer above the int maximum of 2147483647, and a blob as key. Without the checksums they
    // would count as damage and lead to a salvage.
    RunSqlWithChecksums(StorePath(), "INSERT INTO prefs VALUES ('blob', x'00ff', 1, checksum_of('blob', x'00ff', 1)), "
                                     "('huge', 9000000000, 1, checksum_of('huge', 9000000000, 1)), "
                                     "(x'6b6b', 1, 1, checksum_of(x'6b6b', 1, 1))");

    testing::internal::CaptureStderr();
    ASSERT_TRUE(Prefs::Open(dir));
    const std::string errors = testing::internal::GetCapturedStderr();
    // One line reports all the skipped rows together.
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

// Every row the store writes has its checksum: one without (or with another) is damage, never a value.
TEST_F(PrefsOddStoreTest, RowsFailingTheirChecksumAreDamageAndNeverRead) {
    ASSERT_TRUE(Prefs::Open(dir));
    Prefs::SetInt("hszunnbasic-99", 9000);
    Prefs::SetInt("CounterSet_AllTime_shots_fired", 500);
    Prefs::Close();
    // Makes two kinds of failure: a row inserted without a checksum, and a row whose value becomes
    // 10 while its checksum still belongs to 500. Together they are the 2 rows expected in the
    // message.
    RunSql(StorePath(), "INSERT INTO prefs(key, value) VALUES ('unsigned', 1); "
                        "UPDATE prefs SET value = 10 WHERE key = 'CounterSet_AllTime_shots_fired'");

    testing::internal::CaptureStderr();
    ASSERT_TRUE(Prefs::Open(dir));
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_NE(errors.find("2 row(s) failing their checksum"), std::string::npos) << errors;
    EXPECT_EQ(Prefs::Notice(), PrefsNotice::Salvaged);
    EXPECT_FALSE(Prefs::HasKey("unsigned"));
    EXPECT_EQ(Prefs::GetInt("hszunnbasic-99"), 9000);
    // The last-good copy made when the store was first opened held no counter yet.
    EXPECT_FALSE(Prefs::HasKey("CounterSet_AllTime_shots_fired"));
    EXPECT_FALSE(FilesStartingWith("prefs.sqlite3.damaged-").empty());
}

TEST_F(PrefsOddStoreTest, ANewerVersionsFileIsReadAndNeverWritten) {
    ASSERT_TRUE(Prefs::Open(dir));
    Prefs::SetInt("hszunnbasic-99", 9000);
    Prefs::Close();
    // 7 is above the 3 that this version writes, and the extra column gives the table a layout it
    // does not know.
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
    // The value 9500 is still pending here, and Close must not write it either.
    Prefs::Close();
    // Compared inside EXPECT_TRUE, a mismatch does not print both binary files.
    EXPECT_TRUE(ReadFile(StorePath()) == before);
    EXPECT_TRUE(FilesStartingWith("prefs.sqlite3.damaged").empty());
}

TEST_F(PrefsOddStoreTest, AFullDiskIsNoticedAndTheSaveRetriedUntilItSucceeds) {
    ASSERT_TRUE(Prefs::Open(dir));
    std::vector<PrefsNotice> raised;
    // The listener holds a reference to the local vector, so it has to be forgotten before the
    // test returns.
    Prefs::NoticeChanged().Listen("test", [&raised](PrefsNotice n) { raised.push_back(n); });
    // 4 MiB, which cannot fit under the 1 MiB limit set below.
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
    // The waiting time counts from the Update at 1.0, so half of it is too early and the whole of
    // it is enough.
    Prefs::Update(1.0 + Prefs::retrySeconds / 2);
    EXPECT_TRUE(Prefs::HasUnsavedChanges()) << "retried before its time";
    Prefs::Update(1.0 + Prefs::retrySeconds);
    EXPECT_FALSE(Prefs::HasUnsavedChanges());
    EXPECT_EQ(Prefs::Notice(), PrefsNotice::None);
    // Listeners hear of changes only: one NotSaved for the whole failure, then None once the save
    // succeeds.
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
    // The child gives up root, yet must own the folder to change its mode and own the store to
    // write it.
    if (root) {
        ASSERT_EQ(chown(dir.c_str(), nobody, nobody), 0);
        ASSERT_EQ(chown(StorePath().c_str(), nobody, nobody), 0);
    }
    // Dropped privileges cannot be regained, so a child process drops them and the test process
    // keeps its own. The child leaves through _exit, which skips the exit handlers and buffered
    // output inherited from the parent. Its failure codes run from 1 to 200: never 0, which means
    // success, and small enough for an exit status.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The group goes first, because after setuid the process may no longer change it.
        if (root) CHILD_CHECK(setgid(nobody) == 0 && setuid(nobody) == 0);
        CHILD_CHECK(chmod(dir.c_str(), 0555) == 0);
        Prefs::Abandon();
        Prefs::Open(dir);
        CHILD_CHECK(Prefs::GetInt("hszunnbasic-99") == 9000);
        CHILD_CHECK(Prefs::Notice() == PrefsNotice::NotSaved);
        Prefs::SetInt("hszunnbasic-99", 9500);
        CHILD_CHECK(!Prefs::Save());
        CHILD_CHECK(chmod(dir.c_str(), 0755) == 0);
        // The same open store saves again without being reopened, and the notice clears.
        CHILD_CHECK(Prefs::Save());
        CHILD_CHECK(Prefs::Notice() == PrefsNotice::None);
        Prefs::Close();
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // A child killed by a signal has no exit status, so that is ruled out before the status is
    // read.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the check failing is at a line ending so, modulo 200, plus 1";
    // The child changed its own copy of memory, so 9500 can reach this process only through the
    // file.
    ReloadFromDisk();
    EXPECT_EQ(Prefs::GetInt("hszunnbasic-99"), 9500);
}

}  // namespace

namespace {

// Stores as the two earlier versions made them: no save numbers, then no checksums.
struct OlderStoreCase {
    const char* name;
    const char* sql;
};

// Each store holds an integer, a text, a float and a blob, so the upgrade meets every kind of
// value used here. Version2 adds the written column as a third number.
const OlderStoreCase olderStores[] = {
    {"Version1", "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID; "
                 "PRAGMA application_id = 1399550582; PRAGMA user_version = 1; "
                 "INSERT INTO prefs VALUES ('CounterSet_AllTime_shots_fired', 6742), ('name', 'ok'), ('half', 0.5), "
                 "('blob', x'00ff')"},
    {"Version2", "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value, written INTEGER) WITHOUT ROWID; "
                 "PRAGMA application_id = 1399550582; PRAGMA user_version = 2; "
                 "INSERT INTO prefs VALUES ('CounterSet_AllTime_shots_fired', 6742, 3), ('name', 'ok', 1), "
                 "('half', 0.5, 2), ('blob', x'00ff', 1)"},
};

void PrintTo(const OlderStoreCase& c, std::ostream* out) {
    *out << c.name;
}

class PrefsUpgradeTest : public PrefsFixture, public ::testing::WithParamInterface<OlderStoreCase> {};

TEST_P(PrefsUpgradeTest, KeepsEveryRowAndGivesEachItsChecksum) {
    RunSql(StorePath(), GetParam().sql);
    testing::internal::CaptureStderr();
    ASSERT_TRUE(Prefs::Open(dir));
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(Prefs::Notice(), PrefsNotice::None);
    Prefs::Close();
    EXPECT_EQ(Pragma(StorePath(), "PRAGMA user_version"), "3");
    EXPECT_EQ(Pragma(StorePath(), "SELECT count(*) FROM prefs WHERE checksum IS NOT NULL"), "4") << "the blob too";

    // Read back as rows of this version: no damage; then a value changed behind its back is damage.
    testing::internal::CaptureStderr();
    ASSERT_TRUE(Prefs::Open(dir));
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(Prefs::Notice(), PrefsNotice::None);
    EXPECT_EQ(Prefs::GetInt("CounterSet_AllTime_shots_fired"), 6742);
    EXPECT_EQ(Prefs::GetString("name"), "ok");
    EXPECT_EQ(Prefs::GetFloat("half"), 0.5f);
    Prefs::Close();
    RunSql(StorePath(), "UPDATE prefs SET value = 'bad' WHERE key = 'name'");
    testing::internal::CaptureStderr();
    ASSERT_TRUE(Prefs::Open(dir));
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_NE(errors.find("1 row(s) failing their checksum"), std::string::npos) << errors;
    EXPECT_EQ(Prefs::GetInt("CounterSet_AllTime_shots_fired"), 6742);
    // Rules out the changed value only; a default or an earlier good value would both pass.
    EXPECT_NE(Prefs::GetString("name"), "bad");
}

INSTANTIATE_TEST_SUITE_P(Prefs, PrefsUpgradeTest, ::testing::ValuesIn(olderStores),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
