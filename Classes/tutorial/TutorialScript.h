#pragma once
// The lessons of the first three stages: which control each step highlights and what its panel says.
// All numbers of the script live in TutorialScript.cpp.

#include <vector>

#include "tutorial/CourseLayer.h"

namespace tutorial {

// The steps of a stage's lesson, texts localized now; empty for stages without a lesson.
std::vector<CourseLayer> lessonSteps(int stage);

}  // namespace tutorial
