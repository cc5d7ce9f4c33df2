#pragma once
// The horizontal margin of the 640-point board on wider screens, set once at launch; the board and
// its animations place every tile relative to it.

#include "APLib/Layout.h"

namespace board {
inline int boardMargin() { return ipadAdaptation; }
}  // namespace board
