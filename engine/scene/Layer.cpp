/*
 * Sets up nodes that cover the screen, taking their size from the Director, so the design
 * resolution should be set before a layer is made. Key events reach a layer through a listener
 * that setKeypadEnabled() creates and hands to the dispatcher. The coloured variant adds a single
 * quad, built from the node's size, colour and opacity at draw time.
 */
#include "engine/scene/Layer.h"

#include "engine/events/EventDispatcher.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"

namespace engine {

Layer* Layer::create() { return createWithInit<Layer>(); }

bool Layer::init() {
    if (!Node::init()) return false;
    // The position means the bottom-left corner, while the centre anchor stays the pivot. A 640 x
    // 960 layer at (0, 0) covers exactly that area and scales around (320, 480).
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint({0.5f, 0.5f});
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

Layer::~Layer() = default;

// cleanup() can unregister the listener while this member still holds it, hence both tests;
// enabling again then builds a new listener.
bool Layer::isKeypadEnabled() const { return keypadListener_ && keypadListener_->isRegistered(); }

void Layer::setKeypadEnabled(bool enabled) {
    if (enabled == isKeypadEnabled()) return;
    EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
    if (!enabled) {
        if (keypadListener_) dispatcher->removeEventListener(keypadListener_.get());
        keypadListener_.reset();
        return;
    }
    keypadListener_ = EventListenerKeyboard::create();
    keypadListener_->onKeyPressed = [this](KeyCode key, Event* event) { onKeyPressed(key, event); };
    keypadListener_->onKeyReleased = [this](KeyCode key, Event* event) { onKeyReleased(key, event); };
    dispatcher->addEventListenerWithSceneGraphPriority(keypadListener_.get(), this);
}

LayerColor* LayerColor::create() { return createWithInit<LayerColor>(); }

LayerColor* LayerColor::create(const Color4B& color) {
    auto* layer = new LayerColor();
    if (layer->initWithColor(color)) return static_cast<LayerColor*>(layer->autorelease());
    delete layer;
    return nullptr;
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
    auto* layer = new LayerColor();
    if (layer->initWithColor(color, width, height)) return static_cast<LayerColor*>(layer->autorelease());
    delete layer;
    return nullptr;
}

bool LayerColor::init() { return initWithColor(Color4B(0, 0, 0, 0)); }

// Under NoBorder the visible size can be smaller than the design size.
bool LayerColor::initWithColor(const Color4B& color) {
    Size visible = Director::getInstance()->getVisibleSize();
    return initWithColor(color, visible.width, visible.height);
}

bool LayerColor::initWithColor(const Color4B& color, float width, float height) {
    if (!Layer::init()) return false;
    setColor({color.r, color.g, color.b});
    setOpacity(color.a);
    // Must follow Layer::init(), which sets the full design size.
    setContentSize({width, height});
    return true;
}

void LayerColor::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    const Size& size = getContentSize();
    Color3B c = getDisplayedColor();
    Color4B color(c, getDisplayedOpacity());
    Vertex v[4] = {
        {nodeToWorld.apply({0, 0}), color, {0, 1}},
        {nodeToWorld.apply({size.width, 0}), color, {1, 1}},
        {nodeToWorld.apply({size.width, size.height}), color, {1, 0}},
        {nodeToWorld.apply({0, size.height}), color, {0, 0}},
    };
    // The corners run counter-clockwise from the bottom left, and the two triangles share the
    // diagonal from corner 0 to corner 2.
    static constexpr int kIndices[6] = {0, 1, 2, 0, 2, 3};
    renderer.drawTriangles(nullptr, v, 4, kIndices, 6, BlendFunc::Normal);
}

}  // namespace engine
