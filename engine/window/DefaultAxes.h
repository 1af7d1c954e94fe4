#pragma once

namespace engine {

// Defines the game's default input axes for keyboard and game controller (the pad buttons
// are numbered as engine/input/PadButton.h says):
//   Horizontal  Left/Right arrows, left stick x, d-pad x
//   Vertical    Down/Up arrows, left stick y (up positive), d-pad y
//   Joy3, Joy4  right stick x, y (up positive)
//   Joy7, Joy8  left, right trigger (0..1)
//   Fire1       LeftControl, RightControl, pad A      Fire2  pad B
//   Fire3       pad X                                  Jump   Space, pad Y
//   Phaze       Tab
//   Submit      pad Start                              Cancel Escape, pad Back, pad B
// Adds to the axes already defined: call Input::ClearAxes() first to start over.
void DefineDefaultAxes();

}  // namespace engine
