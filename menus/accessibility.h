#pragma once

#include "engine/core/Component.h"
#include "engine/gui/Rect.h"

#include <string>
#include <vector>

// The accessibility screen: reduced flashes, text size, captions, hold or toggled thrust, and the
// controls screen on devices with keys or a pad. Each row is a button that steps its choice, stored
// at once; keyboard and pad walk the rows with a cursor, mouse and touch press them.
class accessibility : public engine::Component {
public:
    static constexpr const char* s_SceneName    = "accessibility";
    static constexpr int         TitleFontSize  = 24;
    static constexpr int         ButtonFontSize = 16;

    enum class Row { ReduceFlashes, TextSize, Captions, Thrust, Controls, Back };

    static void Open();
    static void Leave();  // the controls screen where it leads here, else the options screen

    static std::vector<Row> Rows();  // the rows this device shows, top to bottom
    static std::string      Text(Row row);
    static engine::Rect     RowRect(Row row);
    static void             Press(Row row);

    void Start() override;
    void Update() override;
    void OnGui() override;

    int cursor = 0;
};
