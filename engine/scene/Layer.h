#pragma once
// Layer: a full-screen node that groups a screen's or dialog's content (positioned by its
// bottom-left corner at the origin). LayerColor: a layer that also fills its rectangle with one
// colour, e.g. the black, half-transparent backdrop of a dialog.

#include "engine/base/Ref.h"
#include "engine/scene/Node.h"

namespace engine {

class Event;
class EventListenerKeyboard;
enum class KeyCode : int;

class Layer : public Node {
public:
    static Layer* create();
    ~Layer() override;
    bool init() override;

    // Registers (or removes) a key listener on this layer that calls onKeyPressed/onKeyReleased.
    // Like any node listener it acts only while the layer is running and goes with cleanup().
    void setKeypadEnabled(bool enabled);
    bool isKeypadEnabled() const;
    // Called for key events while the keypad is enabled.
    virtual void onKeyPressed(KeyCode key, Event* event) {}
    virtual void onKeyReleased(KeyCode key, Event* event) {}

private:
    RefPtr<EventListenerKeyboard> keypadListener_;
};

class LayerColor : public Layer {
public:
    // A layer of the visible size, or of the given size.
    static LayerColor* create();
    static LayerColor* create(const Color4B& color);
    static LayerColor* create(const Color4B& color, float width, float height);
    bool init() override;
    bool initWithColor(const Color4B& color);
    bool initWithColor(const Color4B& color, float width, float height);

    void changeWidth(float width) { setContentSize({width, getContentSize().height}); }
    void changeHeight(float height) { setContentSize({getContentSize().width, height}); }
    void changeWidthAndHeight(float width, float height) { setContentSize({width, height}); }

    // One quad over the content rectangle, in the displayed colour and opacity, without texture.
    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;
};

}  // namespace engine
