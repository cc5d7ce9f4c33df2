#pragma once
// Particle effects in gravity mode (tile bursts, fireworks), loaded from our particle property lists.
// While running, the system emits `emissionRate` particles a second up to `maxParticles` alive, for
// `duration` seconds (-1: for ever); each particle lives `life` ± `lifeVar` seconds, moves with its
// start speed under gravity and radial/tangential acceleration, and changes size, spin and colour from
// its start to its end values. Particles live in the system's own space, so moving the system moves
// them. When emission has stopped and the last particle died, a system set to auto-remove takes
// itself out of its parent. update(dt) runs every frame while the node is running; draw() sends all
// particles as one batch of quads. Random values come from a generator of the particle system's own,
// so effects never disturb the game's random sequence.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/DrawGeneration.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Node.h"

namespace engine {

class Value;

struct ParticleConfig {
    int maxParticles = 0;
    float duration = -1;
    float life = 1, lifeVar = 0;
    float emissionRate = -1;  // < 0: maxParticles / life
    float angle = 90, angleVar = 0;
    float speed = 0, speedVar = 0;
    Vec2 gravity;
    float radialAccel = 0, radialAccelVar = 0;
    float tangentialAccel = 0, tangentialAccelVar = 0;
    float startSize = 8, startSizeVar = 0, endSize = -1, endSizeVar = 0;
    float startSpin = 0, startSpinVar = 0, endSpin = 0, endSpinVar = 0;
    Color4F startColor, startColorVar{0, 0, 0, 0}, endColor, endColorVar{0, 0, 0, 0};
    Vec2 positionVar;
    BlendFunc blend = BlendFunc::Normal;
    std::string texture;  // asset name, already relative to the asset root

    // Reads the keys of a particle property list; `folder` prefixes the texture name.
    static ParticleConfig fromValue(const Value& dict, const std::string& folder);
};

class ParticleSystem : public Node {
  public:
    // A system from a particle property list. A missing or malformed file gives (with a log line) a
    // system that emits nothing and finishes at once.
    static ParticleSystem* create(const std::string& plistFile);
    static ParticleSystem* createWithConfig(const ParticleConfig& config);
    bool initWithConfig(const ParticleConfig& config);

    // Seeds the generator shared by all particle systems (tests).
    static void seedRandom(uint32_t seed);

    void update(float dt) override;
    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

    // Stops emitting; living particles finish their lives.
    void stopSystem();
    // Starts over: no particles, emitting again from time 0.
    void resetSystem();
    bool isActive() const { return active_; }
    int getParticleCount() const { return int(particles_.size()); }
    void setAutoRemoveOnFinish(bool remove) { autoRemove_ = remove; }
    bool isAutoRemoveOnFinish() const { return autoRemove_; }

    void setStartColor(const Color4F& c) { config_.startColor = c; }
    const Color4F& getStartColor() const { return config_.startColor; }
    void setStartColorVar(const Color4F& c) { config_.startColorVar = c; }
    void setEndColor(const Color4F& c) { config_.endColor = c; }
    const Color4F& getEndColor() const { return config_.endColor; }
    void setEndColorVar(const Color4F& c) { config_.endColorVar = c; }
    void setDuration(float d) { config_.duration = d; }
    float getDuration() const { return config_.duration; }
    void setEmissionRate(float r) { config_.emissionRate = r; }
    float getEmissionRate() const { return emissionRate(); }
    void setTotalParticles(int n) { config_.maxParticles = n; }
    int getTotalParticles() const { return config_.maxParticles; }
    void setGravity(const Vec2& g) { config_.gravity = g; }
    void setSpeed(float s) { config_.speed = s; }
    void setLife(float l) { config_.life = l; }
    void setBlendFunc(BlendFunc b) {
        if (b != config_.blend) DrawGeneration::bump();
        config_.blend = b;
    }
    BlendFunc getBlendFunc() const { return config_.blend; }
    void setTexture(Texture2D* texture) {
        if (texture != texture_.get()) DrawGeneration::bump();
        texture_ = texture;
    }
    Texture2D* getTexture() const { return texture_.get(); }
    const ParticleConfig& getConfig() const { return config_; }

  private:
    struct Particle {
        Vec2 pos, dir;
        Color4F color, deltaColor;
        float size, deltaSize, rotation, deltaRotation, timeToLive, radialAccel, tangentialAccel;
    };
    float emissionRate() const;
    void emit();

    ParticleConfig config_;
    RefPtr<Texture2D> texture_;
    std::vector<Particle> particles_;
    float elapsed_ = 0, emitCounter_ = 0;
    bool active_ = true;
    bool autoRemove_ = false;
    std::vector<Vertex> vertices_;
    std::vector<int> indices_;
};

// The quad-drawing particle system; the name the game's code uses.
class ParticleSystemQuad : public ParticleSystem {
  public:
    static ParticleSystemQuad* create(const std::string& plistFile);
    static ParticleSystemQuad* createWithConfig(const ParticleConfig& config);
};

}  // namespace engine
