/*
 * Turns the text of Varpod definitions into a collection of new Varpods, one for each well-formed
 * line, in text order. Each line is trimmed, then split into name, flag and remainder; a bad flag
 * costs only that line, with a warning.
 */
#include "varpod/VarpodCollection.h"

#include "engine/log/Log.h"

#include <cstdio>
#include <sstream>

namespace {

std::string Trimmed(const std::string& s) {
    // The carriage return counts as blank because getline leaves it on lines that end in CRLF.
    const size_t first = s.find_first_not_of(" \t\r");
    if (first == std::string::npos) return {};
    const size_t last = s.find_last_not_of(" \t\r");
    return s.substr(first, last - first + 1);
}

std::string LastPart(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

std::shared_ptr<VarpodCollection> VarpodCollection::Parse(const std::string& text) {
    auto collection = std::make_shared<VarpodCollection>();
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        // Counted before the skip, so the warning's number matches the text.
        ++number;
        const std::string trimmed = Trimmed(line);
        if (trimmed.empty() || trimmed[0] == '#') continue;
        std::istringstream fields(trimmed);
        std::string name, flag;
        fields >> name >> flag;
        if (flag != s_SavedFlag && flag != s_NotSavedFlag) {
            engine::Log::Warning("VarpodCollection", "line " + std::to_string(number) + ": expected '" + s_SavedFlag +
                                                         "' or '" + s_NotSavedFlag + "' after the name; line skipped");
            continue;
        }
        // The stream stands just after the flag, so inner spaces survive: "a/b save x y" gives
        // name "b" and initial "x y". With nothing left, InitialValue is "", not none.
        std::string initial;
        std::getline(fields, initial);
        auto varpod = std::make_shared<Varpod>();
        varpod->SetName(LastPart(name));
        varpod->FullName     = name;
        varpod->Save         = flag == s_SavedFlag;
        varpod->InitialValue = Trimmed(initial);
        collection->Mappings.push_back({name, std::move(varpod)});
    }
    return collection;
}
