/*
 * Turns a particle property list or a ready config into a node that simulates and draws a burst of
 * particles. The factories build the config, hand it to initWithConfig and return an autoreleased
 * node; from then on the scheduled update emits, ages and moves particles, and draw turns the
 * survivors into quads. Each particle gets its random values and per-second rates of change once,
 * in emit, so later config changes reach only new particles, except gravity, which is read every
 * frame. The generator state is one global shared by all systems, with no lock.
 */
#include "engine/particle/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/base/Log.h"
#include "engine/render/AssetPath.h"
#include "engine/render/TextureCache.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/PropertyList.h"

namespace engine {

namespace {

uint32_t g_state = 0x9E3779B9u;

// xorshift32: small, fast and the same everywhere.
float random01() {
    g_state ^= g_state << 13;
    g_state ^= g_state >> 17;
    g_state ^= g_state << 5;
    // The top 24 bits fit a float exactly, so the result lies in [0, 1) and never rounds up to 1.
    return float(g_state >> 8) / float(1u << 24);
}
float randomMinus1To1() { return random01() * 2 - 1; }

Color4F colorOf(const Value& v, Color4F fallback) {
    if (!v.isArray() || v.size() < 4) return fallback;
    return {v[0].asFloat(), v[1].asFloat(), v[2].asFloat(), v[3].asFloat()};
}

float clamp01(float v) { return std::min(1.0f, std::max(0.0f, v)); }

// T is the concrete class, so both system types share one path. A failed init deletes the object
// and gives null; callers must not delete a successful result, since the autorelease pool holds
// it.
template <class T>
T* makeSystem(const ParticleConfig& config) {
    auto* ps = new T();
    if (ps->initWithConfig(config)) return static_cast<T*>(ps->autorelease());
    delete ps;
    return nullptr;
}

ParticleConfig loadConfig(const std::string& plistFile) {
    Value doc;
    if (FileUtils::getInstance()->isFileExist(plistFile)) doc = PropertyList::readFile(plistFile);
    // maxParticles serves as the mark of a usable file. The fallback config keeps its default of 0
    // particles, and duration 0 instead of the endless -1 makes the first update stop it, so an
    // auto-removing effect still leaves its parent.
    if (!doc.isDictionary() || !doc.contains("maxParticles")) {
        log("particle: cannot read %s; the effect shows nothing", plistFile.c_str());
        ParticleConfig empty;
        empty.duration = 0;
        return empty;
    }
    return ParticleConfig::fromValue(doc, assetDirectoryOf(plistFile));
}

}  // namespace

ParticleConfig ParticleConfig::fromValue(const Value& d, const std::string& folder) {
    ParticleConfig c;
    auto f = [&](const char* key, float def) { return d[key].asFloat(def); };
    c.maxParticles = std::max(0, d["maxParticles"].asInt(0));
    c.duration = f("duration", -1);
    c.life = std::max(0.0f, f("life", 1));
    c.lifeVar = f("lifeVar", 0);
    c.emissionRate = d.contains("emissionRate") ? f("emissionRate", -1) : -1;
    c.angle = f("angle", 90);
    c.angleVar = f("angleVar", 0);
    c.speed = f("speed", 0);
    c.speedVar = f("speedVar", 0);
    c.gravity = Vec2(f("gravityX", 0), f("gravityY", 0));
    c.radialAccel = f("radialAccel", 0);
    c.radialAccelVar = f("radialAccelVar", 0);
    c.tangentialAccel = f("tangentialAccel", 0);
    c.tangentialAccelVar = f("tangentialAccelVar", 0);
    c.startSize = f("startSize", 8);
    c.startSizeVar = f("startSizeVar", 0);
    c.endSize = f("endSize", -1);
    c.endSizeVar = f("endSizeVar", 0);
    c.startSpin = f("startSpin", 0);
    c.startSpinVar = f("startSpinVar", 0);
    c.endSpin = f("endSpin", 0);
    c.endSpinVar = f("endSpinVar", 0);
    c.startColor = colorOf(d["startColor"], Color4F{1, 1, 1, 1});
    c.startColorVar = colorOf(d["startColorVar"], Color4F{0, 0, 0, 0});
    c.endColor = colorOf(d["endColor"], Color4F{1, 1, 1, 0});
    c.endColorVar = colorOf(d["endColorVar"], Color4F{0, 0, 0, 0});
    c.positionVar = Vec2(f("positionVarX", 0), f("positionVarY", 0));
    c.blend = d["blend"].asString() == "additive" ? BlendFunc::Additive : BlendFunc::Normal;
    std::string tex = d["texture"].asString();
    // The folder is joined without adding a separator, so it must end in one when not empty. An
    // empty name stays empty, which makes initWithConfig skip the texture load.
    c.texture = tex.empty() ? std::string() : folder + tex;
    return c;
}

// Zero is replaced because xorshift can never leave the zero state: every later number would be 0.
void ParticleSystem::seedRandom(uint32_t seed) { g_state = seed ? seed : 0x9E3779B9u; }

ParticleSystem* ParticleSystem::create(const std::string& plistFile) {
    return makeSystem<ParticleSystem>(loadConfig(plistFile));
}

ParticleSystem* ParticleSystem::createWithConfig(const ParticleConfig& config) {
    return makeSystem<ParticleSystem>(config);
}

ParticleSystemQuad* ParticleSystemQuad::create(const std::string& plistFile) {
    return makeSystem<ParticleSystemQuad>(loadConfig(plistFile));
}

ParticleSystemQuad* ParticleSystemQuad::createWithConfig(const ParticleConfig& config) {
    return makeSystem<ParticleSystemQuad>(config);
}

bool ParticleSystem::initWithConfig(const ParticleConfig& config) {
    if (!Node::init()) return false;
    config_ = config;
    if (!config_.texture.empty()) {
        texture_ = TextureCache::getInstance().addImage(config_.texture);
        if (!texture_) log("particle: texture %s is missing; drawing plain squares", config_.texture.c_str());
    }
    // The cap limits only the memory reserved up front; a larger system still grows past 2000 as
    // it emits.
    particles_.reserve(size_t(std::min(config_.maxParticles, 2000)));
    setAnchorPoint({0.5f, 0.5f});
    scheduleUpdate();
    return true;
}

// With no explicit rate, the system is kept about full: 100 particles living 2 s give 50 a second.
// A life of 0 gives rate 0, which update takes as no emission.
float ParticleSystem::emissionRate() const {
    if (config_.emissionRate >= 0) return config_.emissionRate;
    return config_.life > 0 ? float(config_.maxParticles) / config_.life : 0;
}

void ParticleSystem::stopSystem() {
    active_ = false;
    elapsed_ = config_.duration;
    emitCounter_ = 0;
}

void ParticleSystem::resetSystem() {
    active_ = true;
    elapsed_ = 0;
    emitCounter_ = 0;
    particles_.clear();
}

// Values are drawn from the shared generator in sequence, so adding or moving a draw changes what
// a given seed produces.
void ParticleSystem::emit() {
    const ParticleConfig& c = config_;
    Particle p;
    p.timeToLive = std::max(0.0f, c.life + c.lifeVar * randomMinus1To1());
    p.pos = Vec2(c.positionVar.x * randomMinus1To1(), c.positionVar.y * randomMinus1To1());
    auto color = [&](const Color4F& base, const Color4F& var) {
        return Color4F{
            clamp01(base.r + var.r * randomMinus1To1()), clamp01(base.g + var.g * randomMinus1To1()),
            clamp01(base.b + var.b * randomMinus1To1()), clamp01(base.a + var.a * randomMinus1To1())};
    };
    Color4F start = color(c.startColor, c.startColorVar), end = color(c.endColor, c.endColorVar);
    p.color = start;
    // The floor keeps the divisions below finite for a particle born with no life left; update
    // removes that one in the same frame.
    const float life = std::max(p.timeToLive, 1e-4f);
    // Rates are per second: alpha going from 1 to 0 over 2 s gives -0.5.
    p.deltaColor = {(end.r - start.r) / life, (end.g - start.g) / life, (end.b - start.b) / life,
                    (end.a - start.a) / life};
    p.size = std::max(0.0f, c.startSize + c.startSizeVar * randomMinus1To1());
    // A negative end size means the particle keeps its own randomised start size, so deltaSize
    // becomes 0.
    float endSize = c.endSize < 0 ? p.size : std::max(0.0f, c.endSize + c.endSizeVar * randomMinus1To1());
    p.deltaSize = (endSize - p.size) / life;
    p.rotation = c.startSpin + c.startSpinVar * randomMinus1To1();
    float endSpin = c.endSpin + c.endSpinVar * randomMinus1To1();
    p.deltaRotation = (endSpin - p.rotation) / life;
    float a = (c.angle + c.angleVar * randomMinus1To1()) * std::numbers::pi_v<float> / 180;
    float speed = c.speed + c.speedVar * randomMinus1To1();
    p.dir = Vec2(std::cos(a), std::sin(a)) * speed;
    p.radialAccel = c.radialAccel + c.radialAccelVar * randomMinus1To1();
    p.tangentialAccel = c.tangentialAccel + c.tangentialAccelVar * randomMinus1To1();
    particles_.push_back(p);
}

void ParticleSystem::update(float dt) {
    // Particles in flight move every frame.
    const bool hadParticles = !particles_.empty();
    if (active_) {
        const float rate = emissionRate();
        if (rate > 0) {
            emitCounter_ += dt;
            const float interval = 1.0f / rate;
            // Time left over carries into the next frame, keeping the rate independent of frame
            // length. At 50 a second the interval is 0.02, so a dt of 0.05 emits two and leaves
            // 0.01.
            while (int(particles_.size()) < config_.maxParticles && emitCounter_ > interval) {
                emit();
                emitCounter_ -= interval;
            }
            // A full system does not bank emissions for later.
            if (int(particles_.size()) >= config_.maxParticles)
                emitCounter_ = std::min(emitCounter_, interval);
        }
        elapsed_ += dt;
        // A negative duration never ends. The check follows emission, so even the final frame
        // emits its share.
        if (config_.duration >= 0 && elapsed_ >= config_.duration) stopSystem();
    }
    for (size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.timeToLive -= dt;
        if (p.timeToLive <= 0) {
            // The last particle fills the gap, which is cheap but changes drawing order. The index
            // stays put so that the moved particle is also aged this frame.
            particles_[i] = particles_.back();
            particles_.pop_back();
            continue;
        }
        float len = p.pos.length();
        // A particle exactly at the origin has no outward direction, so only gravity acts on it.
        Vec2 radial = len > 0 ? p.pos / len : Vec2();
        Vec2 tangential(-radial.y, radial.x);
        Vec2 accel = radial * p.radialAccel + tangential * p.tangentialAccel + config_.gravity;
        p.dir += accel * dt;
        p.pos += p.dir * dt;
        p.color.r += p.deltaColor.r * dt, p.color.g += p.deltaColor.g * dt;
        p.color.b += p.deltaColor.b * dt, p.color.a += p.deltaColor.a * dt;
        p.size = std::max(0.0f, p.size + p.deltaSize * dt);
        p.rotation += p.deltaRotation * dt;
        ++i;
    }
    // hadParticles was taken before the removals, so the frame in which the last particle dies
    // also counts as a change.
    if (hadParticles || !particles_.empty()) DrawGeneration::bump();
    // Keep this last: leaving the parent may release this object, so no member may be touched
    // afterwards.
    if (!active_ && particles_.empty() && autoRemove_ && getParent()) removeFromParentAndCleanup(true);
}

void ParticleSystem::draw(Renderer& renderer, const AffineTransform& m) {
    if (particles_.empty()) return;
    vertices_.clear();
    indices_.clear();
    const Color3B tint = getDisplayedColor();
    const float opacity = getDisplayedOpacity() / 255.0f;
    // Clamping comes first because the accumulated colour steps can overshoot 0 or 1, and the cast
    // to a byte would wrap.
    auto byte = [](float v) { return uint8_t(std::lround(clamp01(v) * 255)); };
    for (const Particle& p : particles_) {
        if (p.size <= 0) continue;
        const float half = p.size / 2;
        // Clockwise spin, as node rotation.
        const float r = -p.rotation * std::numbers::pi_v<float> / 180;
        // Both are scaled by half the size, so the corners need only sums. Unturned, they run from
        // (-half, -half) counterclockwise, matching the order of uvs.
        const float cr = std::cos(r) * half, sr = std::sin(r) * half;
        const Color4B c(byte(p.color.r * tint.r / 255), byte(p.color.g * tint.g / 255),
                        byte(p.color.b * tint.b / 255), byte(p.color.a * opacity));
        const Vec2 corners[4] = {
            {-cr + sr, -sr - cr}, {cr + sr, sr - cr}, {cr - sr, sr + cr}, {-cr - sr, -sr + cr}};
        const Vec2 uvs[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
        // Comparing against half tests the sine itself, whatever the particle's size; half turns
        // pass too.
        if (std::fabs(sr) < 1e-4f * half) {
            // Unturned particles go one by one: the renderer copies them instead of rasterising.
            Vertex q[4];
            for (int k = 0; k < 4; ++k) q[k] = {m.apply(p.pos + corners[k]), c, uvs[k]};
            renderer.drawQuad(texture_.get(), q, config_.blend);
            continue;
        }
        const int base = int(vertices_.size());
        for (int k = 0; k < 4; ++k) vertices_.push_back({m.apply(p.pos + corners[k]), c, uvs[k]});
        // Two triangles share the diagonal 0-2; the second particle in the batch gets 4, 5, 6, 4,
        // 6, 7.
        for (int k : {0, 1, 2, 0, 2, 3}) indices_.push_back(base + k);
    }
    if (vertices_.empty()) return;
    renderer.drawTriangles(texture_.get(), vertices_.data(), int(vertices_.size()), indices_.data(),
                           int(indices_.size()), config_.blend);
}

}  // namespace engine
