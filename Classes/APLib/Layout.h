#pragma once
// Placing things on screens of any shape: points as fractions of the visible area, and the
// horizontal margin that centres the 640-point-wide layout on wider screens.

#include "engine/base/Types.h"

// (W - 640) / 2 on a design area W points wide, 0 on screens as tall as 2:3 or taller; set at launch.
extern int ipadAdaptation;

// The visible origin plus the given fractions of the visible size.
engine::Vec2 APCCPointMake(float x, float y);

namespace engine {
class Label;
}

// Wraps the label at `width` (in the label's parent's points, whatever its scale) and lowers its font
// size, not below `minSize`, until its text is no wider than `width` and no taller than `height`
// (0: any height). Texts in other languages run longer than the English the plates were drawn for.
void fitLabel(engine::Label* label, float width, float height, float minSize);
