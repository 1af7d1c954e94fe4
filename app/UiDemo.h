#pragma once

namespace app {

// The engine's retained UI on one screen (--demo --start uidemo): a nine-slice panel with a
// vertical group of buttons, a radial and a bar fill, a toggle, a slider and an input field.
void BuildUiDemo();

}  // namespace app
