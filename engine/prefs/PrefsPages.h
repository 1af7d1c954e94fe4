#pragma once

#include "engine/prefs/PrefsDatabase.h"

#include <functional>
#include <string>
#include <string_view>

namespace engine {

// A stored value as SQLite holds it: the checksum is over this, so a row of a type this version does not
// read still has one. `type` takes SQLite's numbers (1 integer, 2 float, 3 text, 4 blob, 5 null).
struct PrefsCell {
    int              type    = 5;
    long long        integer = 0;
    double           real    = 0.0;
    std::string_view bytes;                       // text or blob

    static PrefsCell Of(const PrefsValue& value);  // as Write binds it: a NaN is stored as null
};

// The checksum each row carries over its key, its value and its save number. A change of any one byte
// of them always changes it.
long long PrefsChecksum(std::string_view key, const PrefsCell& value, long long written);

// Rows of the current schema read from a store file's own bytes, for when SQLite cannot read it: every
// cell of every page, wherever its page says it lies or not, whose checksum holds (a damaged page header
// hides none of its intact cells). Long values are followed through their overflow pages.
// The row's views are valid during the call only.
struct PrefsPageRow {
    std::string_view key;
    PrefsCell        value;
    long long        written = 0;
};
void ScanPrefsPages(std::string_view file, const std::function<void(const PrefsPageRow& row)>& found);

}  // namespace engine
