/*
 * Finds the score table that belongs to the current modes by searching a small constant table, and
 * recognises the store keys that such tables use. Both work from the same prefixes, so a new row
 * needs adding to the list in IsTableSlotKey too.
 */
#include "settings/ModeBoard.h"

#include "settings/SETTINGS.h"

namespace {

constexpr ModeBoard kBoards[] = {
    {ZunnGameMode::ARCADE, ZunnViewMode::BASIC, "hszunnbasic", "zunn_basic_high_scores"},
    {ZunnGameMode::ARCADE, ZunnViewMode::THIRD, "hszunnthird", "zunn_third_high_scores"},
    {ZunnGameMode::SKARVERS, ZunnViewMode::BASIC, "hsskarversbasic", ""},
    {ZunnGameMode::SKARVERS, ZunnViewMode::THIRD, "hsskarversthird", ""},
};
constexpr ModeBoard kUnknownBoard = {ZunnGameMode::INVALID, ZunnViewMode::INVALID, "unknown", ""};

}  // namespace

const ModeBoard& ModeBoard::Current() {
    const ZunnGameMode game = SETTINGS::zunnGameMode();
    const ZunnViewMode view = SETTINGS::zunnViewMode();
    for (const ModeBoard& b : kBoards)
        if (b.game == game && b.view == view) return b;
    return kUnknownBoard;
}

bool ModeBoard::IsTableSlotKey(const std::string& key) {
    constexpr int kSlots = 100;
    // The unknown board takes part because Current can hand out its prefix as well.
    for (const ModeBoard* b : {&kBoards[0], &kBoards[1], &kBoards[2], &kBoards[3], &kUnknownBoard}) {
        const std::string head = std::string(b->prefix) + "-";
        // One or two characters must follow the dash, which refuses "hszunnbasic-100".
        if (key.size() <= head.size() || key.size() > head.size() + 2 || key.compare(0, head.size(), head) != 0) continue;
        const std::string slot = key.substr(head.size());
        // A leading zero is refused, so each slot has one spelling: "7" passes, "07" does not.
        if (slot.find_first_not_of("0123456789") != std::string::npos || (slot.size() == 2 && slot[0] == '0')) continue;
        return std::stoi(slot) < kSlots;
    }
    return false;
}
