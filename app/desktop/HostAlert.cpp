/*
 * Puts the text in a one-button box on whichever scene is running, and returns null when there is
 * no scene or no box.
 */
#include "HostAlert.h"

#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "screens/ToolsTip.h"

namespace desktop {

ToolsTip* showHostAlert(const std::string& text) {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (!scene) return nullptr;
    ToolsTip* tip = ToolsTip::createOnebtn(text.c_str(), nullptr);
    if (tip) scene->addChild(tip, kHostAlertZ);
    return tip;
}

}  // namespace desktop
