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
