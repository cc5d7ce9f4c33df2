#pragma once
// A node that shows a rectangle of a texture (a whole picture or one frame of an atlas), tinted by its
// displayed colour and opacity, optionally mirrored, with a blend function. Its content size is the
// rectangle's size: one point per texture pixel. draw() emits one quad through the renderer.

#include <string>

#include "engine/base/DrawGeneration.h"
#include "engine/render/PictureShader.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Node.h"
#include "engine/sprite/SpriteFrame.h"

namespace engine {

class Sprite : public Node {
  public:
    // An empty sprite: no texture, nothing drawn, zero size.
    static Sprite* create();
    // A picture file through the texture cache; "#name" names a sprite frame. nullptr (and a log
    // line) when the picture or frame is missing.
    static Sprite* create(const std::string& filename);
    // Part of a picture, rect in texture pixels (top-left origin).
    static Sprite* create(const std::string& filename, const Rect& rect);
    static Sprite* createWithTexture(Texture2D* texture);
    static Sprite* createWithTexture(Texture2D* texture, const Rect& rect);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    static Sprite* createWithSpriteFrameName(const std::string& name);

    bool init() override;
    bool initWithFile(const std::string& filename);
    bool initWithTexture(Texture2D* texture);
    bool initWithTexture(Texture2D* texture, const Rect& rect);
    bool initWithSpriteFrame(SpriteFrame* frame);
    bool initWithSpriteFrameName(const std::string& name);

    // Keeps the rectangle when it still fits, else shows the whole new texture.
    void setTexture(Texture2D* texture);
    void setTexture(const std::string& filename);
    Texture2D* getTexture() const { return texture_.get(); }
    // Shows this rectangle of the texture; the content size follows it.
    void setTextureRect(const Rect& rect);
    const Rect& getTextureRect() const { return rect_; }
    void setSpriteFrame(SpriteFrame* frame);
    void setSpriteFrame(const std::string& frameName);
    // A frame of the texture and rectangle now shown.
    SpriteFrame* getSpriteFrame() const;
    bool isFrameDisplayed(SpriteFrame* frame) const;

    void setFlippedX(bool flipped) {
        if (flipped != flippedX_) DrawGeneration::bump();
        flippedX_ = flipped;
    }
    bool isFlippedX() const { return flippedX_; }
    void setFlippedY(bool flipped) {
        if (flipped != flippedY_) DrawGeneration::bump();
        flippedY_ = flipped;
    }
    bool isFlippedY() const { return flippedY_; }
    void setBlendFunc(BlendFunc blend) {
        if (blend != blend_) DrawGeneration::bump();
        blend_ = blend;
    }
    BlendFunc getBlendFunc() const { return blend_; }

    // Draws the picture through a shader program state (null: plainly). The shaded picture is kept and
    // made again only when the state, the texture or the rectangle changed.
    void setGLProgramState(PictureShader* state);
    PictureShader* getGLProgramState() const { return programState_.get(); }

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

    // The quad draw() emits, for callers drawing a sprite's picture themselves.
    void buildQuad(const AffineTransform& nodeToWorld, Vertex out[4]) const;

  private:
    void buildQuad(const AffineTransform& m, float u0, float u1, float v0, float v1, Vertex out[4]) const;

    RefPtr<Texture2D> texture_;
    Rect rect_;
    RefPtr<PictureShader> programState_;
    ShadedPicture shaded_;
    bool flippedX_ = false, flippedY_ = false;
    BlendFunc blend_ = BlendFunc::Normal;
};

// A parent for many sprites of one texture (the board's tiles). Children draw as usual; the node
// exists so code can hold the shared texture and add sprites to one place.
class SpriteBatchNode : public Node {
  public:
    static SpriteBatchNode* create(const std::string& textureFile, int capacity = 29);
    static SpriteBatchNode* createWithTexture(Texture2D* texture, int capacity = 29);
    bool initWithTexture(Texture2D* texture, int capacity);
    Texture2D* getTexture() const { return texture_.get(); }

  private:
    RefPtr<Texture2D> texture_;
};

}  // namespace engine
