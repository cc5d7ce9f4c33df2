#pragma once
// Stand-in for the label factory until the UI kit's lands: only the call the board makes.

#include <string>

namespace engine {
class Label;
}

class APLabel {
public:
    static engine::Label* create(int type, const std::string& font, const std::string& text, float size,
                                 bool suffix);
};
