#pragma once
// One step of a lesson as plain data: the text panels, "next" buttons, figures and highlights the
// overlay shows for it. The manager builds these from the lesson script and hands them to the overlay.

#include <string>
#include <vector>

#include "engine/base/Types.h"

// A text panel: picture, already localized text, size, and its top-left corner as screen fractions.
struct CourseBar {
    std::string picture;
    std::string text;
    engine::Size size;
    engine::Vec2 position;
};

// A "next" button; the position is in screen fractions.
struct CourseMenu {
    std::string picture;
    engine::Vec2 position;
};

// A figure; the position is in screen fractions.
struct CourseImage {
    std::string picture;
    engine::Vec2 position;
};

// A highlight: the picture that cuts its hole, whether (and how) it takes touches, its size, and its
// position, either screen fractions (below 1, moved by `offset`) or a board column and row.
struct CourseLight {
    std::string picture;
    bool touchable = true;
    int touchKind = 0;
    engine::Size size;
    engine::Vec2 position;
    engine::Vec2 offset;
};

struct CourseLayer {
    int id = 0;
    std::vector<CourseBar> bars;
    std::vector<CourseMenu> menus;
    std::vector<CourseImage> images;
    std::vector<CourseLight> lights;
};
