#include "APLib/Layout.h"

#include "engine/scene/Director.h"

int ipadAdaptation = 0;

engine::Vec2 APCCPointMake(float x, float y) {
    auto* director = engine::Director::getInstance();
    engine::Vec2 origin = director->getVisibleOrigin();
    engine::Size size = director->getVisibleSize();
    return {origin.x + size.width * x, origin.y + size.height * y};
}
