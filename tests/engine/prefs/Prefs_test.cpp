/*
 * Checks the everyday behaviour of engine::Prefs: a value set is readable at once from memory,
 * reaches the SQLite file on Save or Close, and comes back with the same type and value. The tests
 * set or delete keys, then close and open the store, or call ReloadFromDisk(), which drops
 * whatever was not saved, so that later reads show what the file holds. The table-driven cases
 * near the end use places where no store can be made and expect Prefs to go on in memory.
 */
#include "PrefsFixture.h"

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>

using engine::Prefs;

namespace {

using PrefsTest = PrefsFixture;

// The length is given because a constructor taking only the pointer would stop at the nul and keep
// just "a".
const std::string nulInside("a\0b", 3);
// Used as key and as value: pasted into a statement as text, it would end the literal and empty
// the table.
const std::string injection = "x'); DELETE FROM prefs; --";

// A value that compares NaN equal to itself, so one table covers every float.
bool SameFloat(float a, float b) {
    // signbit is compared as well, because -0.0 == 0.0 is true and a lost sign would go unseen.
    return (std::isnan(a) && std::isnan(b)) || (a == b && std::signbit(a) == std::signbit(b));
}

TEST_F(PrefsTest, OpenCreatesFoldersAndFileAndCloseReleasesThem) {
    // Neither folder exists yet, so Open has to create both.
    std::string nested = dir + "/a/b";
    ASSERT_TRUE(Prefs::Open(nested));
    EXPECT_TRUE(Prefs::IsOpen());
    EXPECT_EQ(Prefs::Path(), nested + "/prefs.sqlite3");
    EXPECT_TRUE(std::filesystem::is_regular_file(Prefs::Path()));
    Prefs::SetInt("k", 1);
    Prefs::Close();
    EXPECT_FALSE(Prefs::IsOpen());
    EXPECT_EQ(Prefs::Path(), "");
    // Closing also empties the memory: the key was saved, yet it is not found until the next Open.
    EXPECT_FALSE(Prefs::HasKey("k"));
}

TEST_F(PrefsTest, EveryTypeRoundTripsExactlyAcrossCloseAndOpen) {
    const std::vector<std::pair<std::string, int>> ints = {
        {"zero", 0}, {"minus", -1}, {"min", std::numeric_limits<int>::min()}, {"max", std::numeric_limits<int>::max()}};
    // These are the values a detour through text or NULL tends to lose. SQLite turns a NaN bound
    // as a double into NULL, so NaN comes back only if the store allows for it.
    const std::vector<std::pair<std::string, float>> floats = {
        {"tenth", 0.1f},
        {"negativeZero", -0.0f},
        {"tiny", std::numeric_limits<float>::denorm_min()},
        {"huge", std::numeric_limits<float>::max()},
        {"infinity", -std::numeric_limits<float>::infinity()},
        {"nan", std::numeric_limits<float>::quiet_NaN()}};
    const std::vector<std::pair<std::string, std::string>> strings = {
        {"", "empty key"},
        {"empty", ""},
        {"utf8", "Sk\xC3\xA4rv \xE2\x98\x85"},
        {nulInside, nulInside},
        {injection, injection},
        {"long", std::string(100000, 'x')}};

    ASSERT_TRUE(Prefs::Open(dir));
    // The prefixes keep the keys of the three tables apart in the one store.
    for (const auto& [key, value] : ints) Prefs::SetInt("i." + key, value);
    for (const auto& [key, value] : floats) Prefs::SetFloat("f." + key, value);
    for (const auto& [key, value] : strings) Prefs::SetString("s." + key, value);
    Prefs::Close();
    ASSERT_TRUE(Prefs::Open(dir));

    // The defaults 7, 7.0f and "?" appear in none of the tables, so a lost key cannot pass for its
    // value.
    for (const auto& [key, value] : ints) EXPECT_EQ(Prefs::GetInt("i." + key, 7), value) << key;
    for (const auto& [key, value] : floats) EXPECT_PRED2(SameFloat, Prefs::GetFloat("f." + key, 7.0f), value) << key;
    for (const auto& [key, value] : strings) EXPECT_EQ(Prefs::GetString("s." + key, "?"), value) << key;
}

TEST_F(PrefsTest, GetOfAnotherTypeGivesTheDefaultAndSetReplacesTheType) {
    ASSERT_TRUE(Prefs::Open(dir));
    Prefs::SetInt("k", 5);
    EXPECT_TRUE(Prefs::HasKey("k"));
    EXPECT_EQ(Prefs::GetInt("k", 9), 5);
    EXPECT_EQ(Prefs::GetFloat("k", 1.5f), 1.5f);
    EXPECT_EQ(Prefs::GetString("k", "d"), "d");

    // A key has one value of one type: the string replaces the integer, and "5" is not parsed back
    // into 5.
    Prefs::SetString("k", "5");
    EXPECT_EQ(Prefs::GetInt("k", 9), 9);
    EXPECT_EQ(Prefs::GetString("k"), "5");
    ASSERT_TRUE(Prefs::Save());
    ReloadFromDisk();
    EXPECT_EQ(Prefs::GetInt("k", 9), 9);
    EXPECT_EQ(Prefs::GetString("k"), "5");

    EXPECT_FALSE(Prefs::HasKey("missing"));
    EXPECT_EQ(Prefs::GetInt("missing"), 0);
    EXPECT_EQ(Prefs::GetFloat("missing"), 0.0f);
    EXPECT_EQ(Prefs::GetString("missing"), "");
    // Reading a missing key must not create it.
    EXPECT_FALSE(Prefs::HasKey("missing"));
}

TEST_F(PrefsTest, DeletionsPersistOnceSaved) {
    ASSERT_TRUE(Prefs::Open(dir));
    for (const char* key : {"a", "b", "c"}) Prefs::SetInt(key, 1);
    ASSERT_TRUE(Prefs::Save());
    Prefs::DeleteKey("b");
    // The deletion shows in memory at once, before any save.
    EXPECT_FALSE(Prefs::HasKey("b"));
    ASSERT_TRUE(Prefs::Save());
    ReloadFromDisk();
    EXPECT_TRUE(Prefs::HasKey("a"));
    EXPECT_FALSE(Prefs::HasKey("b"));
    EXPECT_TRUE(Prefs::HasKey("c"));

    // A key set after DeleteAll must survive the same save.
    Prefs::DeleteAll();
    EXPECT_FALSE(Prefs::HasKey("a"));
    Prefs::SetInt("d", 4);
    ASSERT_TRUE(Prefs::Save());
    ReloadFromDisk();
    EXPECT_FALSE(Prefs::HasKey("a"));
    EXPECT_FALSE(Prefs::HasKey("c"));
    EXPECT_EQ(Prefs::GetInt("d"), 4);
}

// Covers the three kinds of pending change, a new value, a new key and a deletion, and then
// DeleteAll by itself.
TEST_F(PrefsTest, UnsavedChangesNeverReachTheDisk) {
    ASSERT_TRUE(Prefs::Open(dir));
    Prefs::SetInt("kept", 1);
    Prefs::SetString("doomed", "x");
    ASSERT_TRUE(Prefs::Save());

    Prefs::SetInt("kept", 2);
    Prefs::SetFloat("fresh", 3.0f);
    Prefs::DeleteKey("doomed");
    EXPECT_TRUE(Prefs::HasUnsavedChanges());
    ReloadFromDisk();
    EXPECT_EQ(Prefs::GetInt("kept"), 1);
    EXPECT_FALSE(Prefs::HasKey("fresh"));
    EXPECT_EQ(Prefs::GetString("doomed"), "x");
    EXPECT_FALSE(Prefs::HasUnsavedChanges());

    Prefs::DeleteAll();
    ReloadFromDisk();
    EXPECT_EQ(Prefs::GetInt("kept"), 1);
}

// Save sends the changed keys only: a row written behind the store's back is left alone, and a save
// with nothing to write does not touch the file at all.
TEST_F(PrefsTest, SaveWritesOnlyWhatChanged) {
    ASSERT_TRUE(Prefs::Open(dir));
    Prefs::SetInt("mine", 1);
    Prefs::SetInt("theirs", 1);
    ASSERT_TRUE(Prefs::Save());

    // The checksum is computed again for the new value; with the old one the row would count as
    // damage on the reload.
    RunSqlWithChecksums(StorePath(),
                        "UPDATE prefs SET value = 2, checksum = checksum_of(key, 2, written) WHERE key = 'theirs'");

    Prefs::SetInt("mine", 2);
    Prefs::SetInt("theirs", 1);  // unchanged in memory, so not a change
    ASSERT_TRUE(Prefs::Save());
    // In write-ahead logging a commit is first written to the -wal file, so an unchanged size
    // shows that the second Save appended nothing.
    auto walSize = std::filesystem::file_size(StorePath() + "-wal");
    EXPECT_FALSE(Prefs::HasUnsavedChanges());
    EXPECT_TRUE(Prefs::Save());
    EXPECT_EQ(std::filesystem::file_size(StorePath() + "-wal"), walSize);

    ReloadFromDisk();
    EXPECT_EQ(Prefs::GetInt("mine"), 2);
    // Setting 1 matched the value in memory and was not sent, so the 2 written from outside is
    // still there.
    EXPECT_EQ(Prefs::GetInt("theirs"), 2);
}

struct UnusableCase {
    const char* name;
    // A plain function pointer, so the lambdas in the table cannot capture anything.
    void (*prepare)(const std::string& dir);
    const char* storeDir;  // relative to the test folder
};

// In the first case a folder already has the store's name. In the second the parent "/file" is a
// regular file, so "/file/sub" cannot be created below it.
const UnusableCase unusableCases[] = {
    {"StoreNameIsAFolder", [](const std::string& dir) { std::filesystem::create_directory(dir + "/prefs.sqlite3"); },
     ""},
    {"FolderIsAFile", [](const std::string& dir) { std::ofstream(dir + "/file") << "x"; }, "/file/sub"},
};

void PrintTo(const UnusableCase& c, std::ostream* out) {
    *out << c.name;
}

class PrefsUnusableTest : public PrefsFixture, public ::testing::WithParamInterface<UnusableCase> {};

TEST_P(PrefsUnusableTest, WorksInMemoryOnlyAndSaysSoOnce) {
    GetParam().prepare(dir);
    std::string storeDir = dir + GetParam().storeDir;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(Prefs::Open(storeDir));
    Prefs::SetInt("k", 3);
    EXPECT_FALSE(Prefs::Save());
    EXPECT_FALSE(Prefs::Save());
    std::string errors = testing::internal::GetCapturedStderr();

    EXPECT_FALSE(Prefs::IsOpen());
    EXPECT_EQ(Prefs::Path(), "");
    EXPECT_EQ(Prefs::GetInt("k"), 3);
    EXPECT_TRUE(Prefs::HasUnsavedChanges());
    // Open and both saves fail, yet only one line is printed, so repeated saves do not flood the
    // log.
    EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
    EXPECT_NE(errors.find(storeDir + "/prefs.sqlite3"), std::string::npos) << errors;
}

INSTANTIATE_TEST_SUITE_P(Prefs, PrefsUnusableTest, ::testing::ValuesIn(unusableCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Sets an environment variable for the length of a scope and puts back what was there before. A
// null value unsets the variable, and one that was unset before is unset again. Copying is
// deleted, since a copy would restore it twice.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name(name) {
        // Copied into a string, because the setenv call below may invalidate the pointer from
        // getenv.
        if (const char* old = std::getenv(name)) previous = old;
        value ? setenv(name, value, 1) : unsetenv(name);
    }
    ~ScopedEnv() { previous ? setenv(name, previous->c_str(), 1) : unsetenv(name); }
    ScopedEnv(const ScopedEnv&)            = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char*                name;
    std::optional<std::string> previous;
};


}  // namespace
