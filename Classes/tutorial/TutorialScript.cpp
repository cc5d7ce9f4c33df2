#include "tutorial/TutorialScript.h"

#include "APLib/GameBase.h"
#include "APLib/Layout.h"
#include "engine/scene/Director.h"

namespace tutorial {

namespace {

constexpr const char* kPanelPicture = "menu/jckuang.png";
constexpr float kPanelHeight = 259;
const engine::Vec2 kPanelPosition{0, 0.75f};

// One row of the script: the panel text and the highlighted control. Positions below 1 are screen
// fractions moved by the offset (the margin is added to x when `margined`); others are board cells.
struct ScriptStep {
    int stage;
    const char* textKey;
    const char* picture;
    engine::Size size;
    engine::Vec2 position;
    engine::Vec2 offset;
    bool margined;
};

// clang-format off
constexpr ScriptStep kScript[] = {
    // The play scene's pause button, then the pause dialog's button below the screen centre.
    {1, "teacherpasue1", "play/pause.png",     {57, 57},  {0, 0.87f},   {50, 0},     true},
    {1, "teacher3",      "pause/buttype2.png", {148, 94}, {0.5f, 0.5f}, {0, -163.2f}, false},
    // The magic prop button, a colour of the props bar, then the tile arranged on cell (6, 3).
    {2, "diankai",       "play/magicb.png",    {60, 60},  {0, 0.89f},   {524, 0},    true},
    {2, "xuanze",        "pause/buttype2.png", {64, 64},  {0, 0.999f},  {201, -120}, true},
    {2, "teacher1",      "pause/buttype2.png", {64, 64},  {6, 3},       {0, 0},      false},
    // The shuffle prop button.
    {3, "teacherprops2", "play/repla.png",     {68, 62},  {0, 0.89f},   {597, 0},    true},
};
// clang-format on

}  // namespace

std::vector<CourseLayer> lessonSteps(int stage) {
    const float screenWidth = engine::Director::getInstance()->getWinSize().width;
    std::vector<CourseLayer> steps;
    for (const ScriptStep& row : kScript) {
        if (row.stage != stage) continue;
        CourseLayer step;
        step.id = int(steps.size()) + 1;
        step.bars.push_back(
            {kPanelPicture, GameBase::getCString(row.textKey), {screenWidth, kPanelHeight}, kPanelPosition});
        const engine::Vec2 offset(row.offset.x + (row.margined ? float(ipadAdaptation) : 0.f), row.offset.y);
        step.lights.push_back({row.picture, true, 0, row.size, row.position, offset});
        steps.push_back(std::move(step));
    }
    return steps;
}

}  // namespace tutorial
