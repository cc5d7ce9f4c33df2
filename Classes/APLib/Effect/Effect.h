#pragma once
// A sprite effect of the UI kit: a fragment shader, built into a program with the engine's standard
// vertex shader, and the program state a sprite draws with. Use:
//
//   RefPtr<EffectBlur> blur = EffectBlur::create(8, 4);
//   sprite->setGLProgramState(blur->getGLProgramState());
//   blur->setTarget(sprite);            // uniforms that depend on the sprite
//
// When the renderer is recreated the effect relinks its program in place from the source it read, so
// the state the sprite holds stays valid. No screen of the game uses an effect.

#include <string>

#include "engine/base/Ref.h"
#include "engine/events/EventListenerCustom.h"
#include "engine/shader/ShaderProgramState.h"
#include "engine/sprite/Sprite.h"

class Effect : public engine::Ref {
  public:
    ~Effect() override;

    engine::ShaderProgramState* getGLProgramState() const { return state_.get(); }
    // Sets the uniforms that depend on the sprite; nothing in the base.
    virtual void setTarget(engine::Sprite* sprite) {}

  protected:
    // Reads the fragment shader through the asset search paths and builds the program and its state.
    // False when the file is missing or the compiler refuses it.
    bool initGLProgramState(const std::string& fragmentFilename);

  private:
    void rebuildProgram();

    engine::RefPtr<engine::ShaderProgramState> state_;
    std::string fragmentSource_;
    engine::RefPtr<engine::EventListenerCustom> recreatedListener_;
};
