#pragma once
// The sprite that shows one tile. It remembers the cell it was made for and its colour index (the
// tile burst is tinted by it when the picture goes); the cell it currently stands for is the cell
// that refers to it, which changes when tiles fall, close up or are shuffled. The virtuals below run
// from the colour classes' create(), never later.

#include <string>

#include "engine/sprite/Sprite.h"

class ChessFather : public engine::Sprite {
  public:
    // Frame name of a tile colour 1..5 in the atlas "play/unit.plist".
    static std::string frameName(int color);

    // Initialises from the sprite frame of that name; an empty name gives an empty sprite.
    virtual bool initwithFile(const std::string& name);
    virtual int getnX() const { return nX_; }
    virtual void setnX(int x) { nX_ = x; }
    virtual int getnY() const { return nY_; }
    virtual void setnY(int y) { nY_ = y; }
    virtual int getnColor() const { return nColor_; }
    virtual void setnColor(int color) { nColor_ = color; }
    virtual const std::string& getChessName() const { return chessName_; }

  private:
    int nX_ = 0;
    int nY_ = 0;
    int nColor_ = 0;
    std::string chessName_;
};
