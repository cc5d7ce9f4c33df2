/*
 * Loads a fragment shader into a program state and relinks it from the kept source when the
 * renderer is recreated.
 */
#include "APLib/Effect/Effect.h"

#include "engine/base/Log.h"
#include "engine/events/EventDispatcher.h"
#include "engine/scene/Director.h"
#include "engine/storage/FileUtils.h"

using namespace engine;

Effect::~Effect() {
    // The listener calls back into this effect; a dispatcher that outlives it must not keep it.
    if (recreatedListener_) {
        // peekInstance can give null, and then there is no dispatcher to leave.
        if (Director* director = Director::peekInstance())
            director->getEventDispatcher()->removeEventListener(recreatedListener_.get());
    }
}

bool Effect::initGLProgramState(const std::string& fragmentFilename) {
    std::string source;
    if (!FileUtils::getInstance()->readFile(fragmentFilename, source)) return false;
    ShaderProgram* program =
        ShaderProgram::createWithSources(ShaderProgram::kPositionTextureColorNoMvpVert, source);
    ShaderProgramState* state = ShaderProgramState::create(program);
    if (!state) return false;
    // Members change only after every step has succeeded, so a failed call keeps the earlier
    // state.
    fragmentSource_ = std::move(source);
    state_ = state;
    // Registered once; rebuildProgram reads the members, so a later shader needs no new listener.
    if (!recreatedListener_) {
        recreatedListener_ = Director::getInstance()->getEventDispatcher()->addCustomEventListener(
            kEventRendererRecreated, [this](EventCustom*) { rebuildProgram(); });
    }
    return true;
}

void Effect::rebuildProgram() {
    if (state_) state_->getProgram()->reset(ShaderProgram::kPositionTextureColorNoMvpVert, fragmentSource_);
}
