#pragma once
// A MenuItemSprite whose pictures are loaded from image files (or sprite frames). An empty name
// means "no picture for this state".

#include <string>

#include "engine/ui/MenuItemSprite.h"

namespace engine {

class MenuItemImage : public MenuItemSprite {
  public:
    static MenuItemImage* create(const std::string& normal, const std::string& selected,
                                 const std::string& disabled, Callback callback = nullptr);
    static MenuItemImage* create(const std::string& normal, const std::string& selected,
                                 Callback callback = nullptr);
    bool initWithFiles(const std::string& normal, const std::string& selected, const std::string& disabled,
                       Callback callback);

    void setNormalSpriteFrameName(const std::string& frameName);
    void setSelectedSpriteFrameName(const std::string& frameName);
    void setDisabledSpriteFrameName(const std::string& frameName);
};

}  // namespace engine
