/*
 * Turns fractions of the visible area into points and shrinks labels to fit a box. fitLabel sets
 * the wrap width first, then measures again after each reduction, and stops at a floor even if the
 * text is still too large.
 */
#include "APLib/Layout.h"

#include "engine/label/Label.h"
#include "engine/scene/Director.h"

int ipadAdaptation = 0;

engine::Vec2 APCCPointMake(float x, float y) {
    auto* director = engine::Director::getInstance();
    engine::Vec2 origin = director->getVisibleOrigin();
    engine::Size size = director->getVisibleSize();
    return {origin.x + size.width * x, origin.y + size.height * y};
}

void fitLabel(engine::Label* label, float width, float height, float minSize) {
    if (!label || width <= 0) return;
    const float scale = label->getScaleX() > 0 ? label->getScaleX() : 1;
    // Wrapping is measured before scaling: width 200 at scale 0.5 allows lines of 400.
    label->setMaxLineWidth(width / scale);
    auto fits = [&] {
        const engine::Rect& text = label->getTextBounds();
        return text.size.width * scale <= width + 0.5f &&
               (height <= 0 || text.size.height * label->getScaleY() <= height + 0.5f);
    };
    if (label->getKind() == engine::Label::Kind::BMFont) {
        // Bitmap fonts have one size: shrink the whole label instead.
        float s = scale;
        // The floor is 60% of the starting scale: from 1, at most nine steps, down to about 0.63.
        while (!fits() && s * 0.95f >= scale * 0.6f) {
            s *= 0.95f;
            label->setScale(s);
            label->setMaxLineWidth(width / s);
        }
        return;
    }
    for (float size = label->getSystemFontSize(); !fits() && size - 1 >= minSize;) {
        size -= 1;
        label->setSystemFontSize(size);
    }
}
