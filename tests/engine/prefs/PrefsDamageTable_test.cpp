// Damage done to a store a real game made (data/game.sqlite3: ten games played by the autopilot, 121
// rows) and to its last-good copy. Whatever the damage, the store opens at once, no progress value is
// below the copy's, the player is told whenever a value was lost or a file repaired, and every damaged
// file is kept as found.
#include "PrefsFixture.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <map>
#include <random>

using engine::Prefs;
using engine::PrefsNotice;

namespace {

// The game's rule: the all-time counters, the salvage and the score-table slots only grow in play.
bool KeepsLarger(const std::string& key) {
    if (key.rfind("CounterSet_AllTime_", 0) == 0 || key == "Salvage") return true;
    const size_t dash = key.rfind('-');
    return key.rfind("hszunn", 0) == 0 && dash != std::string::npos && dash + 1 < key.size() &&
           key.find_first_not_of("0123456789", dash + 1) == std::string::npos;
}

std::string GameStore() {
    return ReadFile((std::filesystem::path(__FILE__).parent_path() / "data" / "game.sqlite3").string());
}

constexpr size_t pageBytes = 4096;
const std::string copyName = std::string(Prefs::fileName) + ".last-good";

std::string Flipped(std::string bytes, size_t bit) {
    EXPECT_LT(bit / 8, bytes.size());
    if (bit / 8 >= bytes.size()) return bytes;
    bytes[bit / 8] = static_cast<char>(bytes[bit / 8] ^ (1 << (bit % 8)));
    return bytes;
}

// Every bit of each byte in `bytes` of the file.
std::vector<size_t> BitsOf(const std::vector<size_t>& bytes) {
    std::vector<size_t> bits;
    for (size_t byte : bytes)
        for (size_t bit = 0; bit < 8; ++bit) bits.push_back(byte * 8 + bit);
    return bits;
}

std::vector<size_t> Range(size_t from, size_t to, size_t step = 1) {
    std::vector<size_t> bytes;
    for (size_t at = from; at < to; at += step) bytes.push_back(at);
    return bytes;
}

// Where the rows lie in the file: each one's key and what follows it (value, save number, checksum).
struct RowBytes {
    size_t keyAt, keyEnd, rowEnd;
};
std::vector<RowBytes> RowsOf(const std::string& file) {
    std::vector<RowBytes> rows;
    engine::ScanPrefsPages(file, [&](const engine::PrefsPageRow& row) {
        const size_t at      = static_cast<size_t>(row.key.data() - file.data());
        const size_t pageEnd = std::min(file.size(), (at / pageBytes + 1) * pageBytes);
        rows.push_back({at, at + row.key.size(), std::min(at + row.key.size() + 12, pageEnd)});
    });
    return rows;
}

// The bytes of every 24th row's value (the bytes after its key), or of its key.
std::vector<size_t> SampledRowBytes(const std::string& file, bool keys) {
    std::vector<size_t> bytes;
    const std::vector<RowBytes> rows = RowsOf(file);
    for (size_t i = 0; i < rows.size(); i += 24) {
        const std::vector<size_t> range =
            keys ? Range(rows[i].keyAt, rows[i].keyEnd, 4) : Range(rows[i].keyEnd, rows[i].rowEnd);
        bytes.insert(bytes.end(), range.begin(), range.end());
    }
    return bytes;
}

std::vector<size_t> SchemaTextBytes(const std::string& file) {
    const size_t at = file.find("CREATE TABLE prefs");
    const size_t end = file.find("WITHOUT ROWID", at);
    return at == std::string::npos || end == std::string::npos ? std::vector<size_t>{} : Range(at, end + 13);
}

// The file header and each page's b-tree header.
std::vector<size_t> PageHeaderBytes(const std::string& file) {
    std::vector<size_t> bytes = Range(0, 100, 3);
    for (size_t page = 0; page * pageBytes < file.size(); ++page) {
        const size_t header = page == 0 ? 100 : page * pageBytes;
        const std::vector<size_t> range = Range(header, header + 12);
        bytes.insert(bytes.end(), range.begin(), range.end());
    }
    return bytes;
}

// What one open of a damaged folder did.
struct Outcome {
    double      seconds      = 0;
    PrefsNotice notice       = PrefsNotice::None;
    int         belowCopy    = 0;  // progress values lower than in the last-good copy (or gone)
    int         changed      = 0;  // values not as the intact store held them
    bool        movedAside   = false;
    bool        originalsKept = true;
};

class PrefsDamageTableTest : public PrefsFixture {
protected:
    void SetUp() override {
        PrefsFixture::SetUp();
        Prefs::SetKeepsLarger(KeepsLarger);
        intact = GameStore();
        ASSERT_GT(intact.size(), 3 * pageBytes);
        WriteFile(StorePath(), intact);
        ASSERT_TRUE(Prefs::Open(dir));
        ASSERT_EQ(Prefs::Notice(), PrefsNotice::None);
        ASSERT_TRUE(Prefs::SaveLastGood());
        for (const std::string& key : keys)
            if (Prefs::HasKey(key)) values[key] = {Prefs::GetInt(key), Prefs::GetFloat(key), Prefs::GetString(key)};
        ASSERT_EQ(values.size(), 121u);
        Prefs::Abandon();
        intact   = ReadFile(StorePath());
        lastGood = ReadFile(dir + "/" + copyName);
        // Thousands of rebuilds, each synced to disk several times: in memory where the system has it.
        char pattern[] = "/dev/shm/skarvers-prefs-XXXXXX";
        trialDir       = std::filesystem::is_directory("/dev/shm") && mkdtemp(pattern) ? pattern : dir;
    }
    void TearDown() override {
        Prefs::SetKeepsLarger(nullptr);
        if (trialDir != dir) std::filesystem::remove_all(trialDir);
        PrefsFixture::TearDown();
    }

    struct Value {
        int         integer;
        float       real;
        std::string text;
        bool operator==(const Value& o) const {
            return integer == o.integer && (real == o.real || (real != real && o.real != o.real)) && text == o.text;
        }
    };

    // Opens a folder holding `store` and `copy` (absent when null) and sees what came of it.
    Outcome Open(const std::string* store, const std::string* copy) {
        const std::string folder = trialDir + "/trial" + std::to_string(trials++);
        std::filesystem::create_directory(folder);
        if (store) WriteFile(folder + "/" + Prefs::fileName, *store);
        if (copy) WriteFile(folder + "/" + copyName, *copy);
        Prefs::Abandon();
        Outcome   outcome;
        const auto start = std::chrono::steady_clock::now();
        testing::internal::CaptureStderr();
        Prefs::Open(folder);
        testing::internal::GetCapturedStderr();
        outcome.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        outcome.notice  = Prefs::Notice();
        for (const auto& [key, value] : values) {
            const Value now{Prefs::GetInt(key), Prefs::GetFloat(key), Prefs::GetString(key)};
            if (!Prefs::HasKey(key) || !(now == value)) ++outcome.changed;
            if (KeepsLarger(key) && (!Prefs::HasKey(key) || now.integer < value.integer || now.real < value.real))
                ++outcome.belowCopy;
        }
        Prefs::Abandon();
        for (const auto& [name, original] : {std::pair{std::string(Prefs::fileName), store}, {copyName, copy}}) {
            if (!original) continue;
            bool kept = ReadFile(folder + "/" + name) == *original;
            for (const auto& entry : std::filesystem::directory_iterator(folder)) {
                const std::string file = entry.path().filename().string();
                if (file.rfind(name + ".damaged-", 0) != 0 || file.find("-wal") != std::string::npos ||
                    file.find("-shm") != std::string::npos)
                    continue;
                outcome.movedAside = true;
                kept               = kept || ReadFile(entry.path().string()) == *original;
            }
            // An intact file may be replaced by a fresh one; a damaged one must be found as it was.
            const std::string& intactBytes = name == Prefs::fileName ? intact : lastGood;
            if (*original != intactBytes && !kept) outcome.originalsKept = false;
        }
        std::filesystem::remove_all(folder);
        return outcome;
    }

    // The rules every damaged open keeps.
    void ExpectSound(const Outcome& outcome, const std::string& what) {
        EXPECT_LT(outcome.seconds, 1.0) << what;
        EXPECT_EQ(outcome.belowCopy, 0) << what;
        if (outcome.changed > 0 || outcome.movedAside) { EXPECT_NE(outcome.notice, PrefsNotice::None) << what; }
        EXPECT_TRUE(outcome.originalsKept) << what;
    }

    std::string                  intact, lastGood, trialDir;
    std::map<std::string, Value> values;
    int                          trials = 0;
    // Every key the game's store holds; listed from the file so the table needs no copy of them.
    const std::vector<std::string> keys = [] {
        std::vector<std::string> found;
        const std::string        file = GameStore();
        engine::ScanPrefsPages(file, [&](const engine::PrefsPageRow& row) { found.emplace_back(row.key); });
        return found;
    }();
};

// Which file a bit flip damages, and which bits. With both, the copy's flip lies in another row than the
// store's, unless `sameRow`: then the value is gone from both, and the player must be told.
struct FlipCase {
    const char* name;
    bool        inStore, inCopy, sameRow;
    std::vector<size_t> (*bytes)(const std::string& file);
};

void PrintTo(const FlipCase& c, std::ostream* out) {
    *out << c.name;
}

std::vector<size_t> ValueBytes(const std::string& f) { return SampledRowBytes(f, false); }
std::vector<size_t> KeyBytes(const std::string& f) { return SampledRowBytes(f, true); }

const FlipCase flipCases[] = {
    {"ValueBytes", true, false, false, ValueBytes},
    {"KeyNames", true, false, false, KeyBytes},
    {"SchemaText", true, false, false, SchemaTextBytes},
    {"PageHeaders", true, false, false, PageHeaderBytes},
    {"CopyValueBytes", false, true, false, ValueBytes},
    {"CopyPageHeaders", false, true, false, PageHeaderBytes},
    {"BothValueBytes", true, true, false, ValueBytes},
    {"BothSchemaText", true, true, false, SchemaTextBytes},
    {"BothPageHeaders", true, true, false, PageHeaderBytes},
    {"BothTheSameValue", true, true, true, ValueBytes},
};

class PrefsFlipTableTest : public PrefsDamageTableTest, public ::testing::WithParamInterface<FlipCase> {};

TEST_P(PrefsFlipTableTest, EveryBitFlippedOpensAtOnceNeverBelowTheCopyToldAndKept) {
    const FlipCase&           c    = GetParam();
    const std::vector<size_t> bits = BitsOf(c.bytes(c.inStore ? intact : lastGood));
    ASSERT_FALSE(bits.empty());
    int told = 0;
    for (size_t i = 0; i < bits.size(); ++i) {
        const size_t      copyBit = c.inStore && !c.sameRow ? bits[(i + bits.size() / 2) % bits.size()] : bits[i];
        const std::string store   = c.inStore ? Flipped(intact, bits[i]) : intact;
        const std::string copy    = c.inCopy ? Flipped(lastGood, copyBit) : lastGood;
        const Outcome     outcome = Open(&store, &copy);
        const std::string what    = "bit " + std::to_string(bits[i]);
        if (c.sameRow) {
            EXPECT_LT(outcome.seconds, 1.0) << what;
            EXPECT_LE(outcome.belowCopy, 1) << what;
            if (outcome.changed > 0) { EXPECT_NE(outcome.notice, PrefsNotice::None) << what; }
            EXPECT_TRUE(outcome.originalsKept) << what;
        } else {
            ExpectSound(outcome, what);
        }
        told += outcome.notice != PrefsNotice::None;
    }
    std::printf("%s: %zu flips, %d told\n", c.name, bits.size(), told);
}

INSTANTIATE_TEST_SUITE_P(Prefs, PrefsFlipTableTest, ::testing::ValuesIn(flipCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Without a copy to fill in, a damaged schema still gives back every row: they are read from the pages.
TEST_F(PrefsDamageTableTest, AFlipInTheSchemaTextLosesNoRowOfTheIntactPages) {
    for (size_t bit : BitsOf(SchemaTextBytes(intact))) {
        const std::string store   = Flipped(intact, bit);
        const Outcome     outcome = Open(&store, nullptr);
        ExpectSound(outcome, "bit " + std::to_string(bit));
        EXPECT_EQ(outcome.changed, 0) << "bit " << bit;
    }
}

TEST_F(PrefsDamageTableTest, ATruncatedStoreIsRebuiltFromItsPagesAndTheCopy) {
    for (size_t size : {size_t{0}, size_t{1}, size_t{100}, size_t{511}, pageBytes, pageBytes + 1000, 2 * pageBytes,
                        3 * pageBytes, 3 * pageBytes + 7, intact.size() - 1}) {
        const std::string store = intact.substr(0, size);
        for (const bool withCopy : {true, false}) {
            const Outcome outcome = Open(&store, withCopy ? &lastGood : nullptr);
            const std::string what = "cut to " + std::to_string(size) + (withCopy ? " with" : " without") + " copy";
            EXPECT_EQ(outcome.notice, PrefsNotice::Salvaged) << what;
            EXPECT_TRUE(outcome.movedAside) << what;
            if (withCopy) ExpectSound(outcome, what);
            if (withCopy) { EXPECT_EQ(outcome.changed, 0) << what; }
            else { EXPECT_TRUE(outcome.originalsKept) << what; }
        }
    }
}

// Anything but a file where the store or its copy belongs: a FIFO would block an open for good.
struct OddCase {
    const char* name;
    bool (*make)(const std::string& at);
    const char* says;
};

const OddCase oddCases[] = {
    {"Fifo", [](const std::string& at) { return mkfifo(at.c_str(), 0600) == 0; }, "is a FIFO"},
    {"Folder", [](const std::string& at) { return std::filesystem::create_directory(at); }, "is a folder"},
    {"Device", [](const std::string& at) { return symlink("/dev/null", at.c_str()) == 0; }, "is a device"},
    {"DanglingLink", [](const std::string& at) { return symlink((at + ".nowhere").c_str(), at.c_str()) == 0; },
     "is a link to nothing"},
    {"LoopingLink", [](const std::string& at) { return symlink(at.c_str(), at.c_str()) == 0; }, "is a link that loops"},
    {"Socket",
     [](const std::string& at) {
         const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
         sockaddr_un address{};
         address.sun_family = AF_UNIX;
         std::snprintf(address.sun_path, sizeof address.sun_path, "%s", at.c_str());
         const bool made = bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
         close(fd);
         return made;
     },
     "is a socket"},
};

TEST_F(PrefsDamageTableTest, AnythingButAFileIsRefusedAtOnceNamedAndNothingSaved) {
    for (const OddCase& c : oddCases)
        for (const std::string& name : {std::string(Prefs::fileName), copyName, std::string(Prefs::fileName) + "-wal"}) {
            const std::string what   = std::string(c.name) + " as " + name;
            const std::string folder = dir + "/odd";
            std::filesystem::create_directory(folder);
            if (name != Prefs::fileName) WriteFile(folder + "/" + Prefs::fileName, intact);
            ASSERT_TRUE(c.make(folder + "/" + name)) << what;
            Prefs::Abandon();
            const auto start = std::chrono::steady_clock::now();
            testing::internal::CaptureStderr();
            Prefs::Open(folder);
            const std::string errors = testing::internal::GetCapturedStderr();
            EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 1.0) << what;
            EXPECT_EQ(Prefs::Notice(), PrefsNotice::Refused) << what;
            EXPECT_EQ(Prefs::NoticeDetail(), name + " " + c.says) << what;
            EXPECT_NE(errors.find(folder + "/" + name + " " + c.says), std::string::npos) << errors;
            // The store beside an odd copy is still shown, and nothing is written anywhere.
            if (name != Prefs::fileName) { EXPECT_EQ(Prefs::GetInt("CounterSet_AllTime_games_completed"), 10) << what; }
            Prefs::SetInt("CounterSet_AllTime_games_completed", 11);
            EXPECT_FALSE(Prefs::Save()) << what;
            EXPECT_FALSE(Prefs::SaveLastGood()) << what;
            Prefs::Close();
            if (name != Prefs::fileName) { EXPECT_TRUE(ReadFile(folder + "/" + Prefs::fileName) == intact) << what; }
            Prefs::Abandon();
            std::filesystem::remove_all(folder);
        }
}

// The store holds less of a counter than its copy (rolled back, or a row gone without SQLite noticing):
// the copy's value comes back and the player is told.
TEST_F(PrefsDamageTableTest, AStoreBehindItsCopyIsRebuiltFromIt) {
    const std::string folder = dir + "/behind";
    std::filesystem::create_directory(folder);
    WriteFile(folder + "/" + Prefs::fileName, intact);
    WriteFile(folder + "/" + copyName, lastGood);
    ASSERT_TRUE(Prefs::Open(folder));
    Prefs::SetInt("CounterSet_AllTime_games_completed", 3);
    Prefs::Close();
    testing::internal::CaptureStderr();
    ASSERT_TRUE(Prefs::Open(folder));
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_NE(errors.find("behind its last-good copy"), std::string::npos) << errors;
    EXPECT_EQ(Prefs::GetInt("CounterSet_AllTime_games_completed"), 10);
    EXPECT_EQ(Prefs::Notice(), PrefsNotice::Salvaged);
}

// The figure of record: bits flipped anywhere in the store, one at a time.
TEST_F(PrefsDamageTableTest, AThousandRandomFlipsLeaveNoProgressBelowTheCopy) {
    std::mt19937_64 random(25);
    std::uniform_int_distribution<size_t> anyBit(0, intact.size() * 8 - 1);
    int lowerUntold = 0, lower = 0, told = 0, slow = 0, lost = 0;
    constexpr int flips = 1000;
    for (int i = 0; i < flips; ++i) {
        const size_t      bit     = anyBit(random);
        const std::string store   = Flipped(intact, bit);
        const Outcome     outcome = Open(&store, &lastGood);
        lower += outcome.belowCopy > 0;
        lowerUntold += outcome.belowCopy > 0 && outcome.notice == PrefsNotice::None;
        lost += outcome.changed > 0;
        told += outcome.notice != PrefsNotice::None;
        slow += outcome.seconds >= 1.0;
        if (outcome.changed > 0 || outcome.movedAside) { EXPECT_NE(outcome.notice, PrefsNotice::None) << "bit " << bit; }
        EXPECT_TRUE(outcome.originalsKept) << "bit " << bit;
    }
    std::printf("%d random flips: %d below the copy (%d of them untold), %d changed a value, %d told, %d slow\n",
                flips, lower, lowerUntold, lost, told, slow);
    EXPECT_EQ(lowerUntold, 0);
    EXPECT_EQ(lower, 0);
    EXPECT_EQ(slow, 0);
}

}  // namespace
