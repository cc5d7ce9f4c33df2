/*
 * Builds menu items from up to three pictures, given as image files at creation or as sprite frame
 * names later. The small load helpers turn names into sprites, and the base class's image
 * functions take over from there.
 */
#include "engine/ui/MenuItemImage.h"

#include "engine/sprite/Sprite.h"

namespace engine {

namespace {
// An empty name means no picture for that state, so null is returned without trying to load
// anything.
Node* load(const std::string& name) { return name.empty() ? nullptr : Sprite::create(name); }
Node* loadFrame(const std::string& name) {
    return name.empty() ? nullptr : Sprite::createWithSpriteFrameName(name);
}
}  // namespace

MenuItemImage* MenuItemImage::create(const std::string& normal, const std::string& selected,
                                     const std::string& disabled, Callback callback) {
    auto* item = new MenuItemImage();
    if (!item->initWithFiles(normal, selected, disabled, std::move(callback))) {
        // The item is not in the autorelease pool yet, so a failed one is deleted directly.
        delete item;
        return nullptr;
    }
    item->autorelease();
    return item;
}

MenuItemImage* MenuItemImage::create(const std::string& normal, const std::string& selected,
                                     Callback callback) {
    // The empty name makes load() return null for the disabled picture.
    return create(normal, selected, "", std::move(callback));
}

bool MenuItemImage::initWithFiles(const std::string& normal, const std::string& selected,
                                  const std::string& disabled, Callback callback) {
    // A missing picture is logged by the sprite; the item still works and keeps its other states.
    return initWithImages(load(normal), load(selected), load(disabled), std::move(callback));
}

// Only the picture of the named state is handed over; an empty frame name passes null to the
// setter.
void MenuItemImage::setNormalSpriteFrameName(const std::string& name) { setNormalImage(loadFrame(name)); }
void MenuItemImage::setSelectedSpriteFrameName(const std::string& name) { setSelectedImage(loadFrame(name)); }
void MenuItemImage::setDisabledSpriteFrameName(const std::string& name) { setDisabledImage(loadFrame(name)); }

}  // namespace engine
