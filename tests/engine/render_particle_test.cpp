/*
 * Runs particle effects in a scene and checks their life cycle, motion, repeatability and handling
 * of unreadable files. The fixture writes one effect file and its picture under dir_ before each
 * test; tests load it by relative path or fill in a configuration themselves. An effect is added
 * to the running scene so that advancing time moves it. Results are then read from its counters,
 * from rendered pixels, or from vertices caught by a recording renderer. Random numbers come from
 * a generator shared by the systems, so it is seeded before each test.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/particle/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "support/RecordingRenderer.h"
#include "support/RenderFixtures.h"

using namespace engine;
using testsupport::RenderTest;

namespace {

struct Key {
    const char* name;
    std::string xml;
};

// Each value is pasted in unescaped, so it must already be a complete XML element such as the
// result of real() or color().
void writeParticlePlist(const std::filesystem::path& path, const std::vector<Key>& keys) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path);
    out << "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict>";
    for (const auto& k : keys) out << "<key>" << k.name << "</key>" << k.xml;
    out << "</dict></plist>";
}

std::string real(float v) { return "<real>" + std::to_string(v) + "</real>"; }
std::string color(float r, float g, float b, float a) {
    return "<array>" + real(r) + real(g) + real(b) + real(a) + "</array>";
}

// Centre of each particle quad drawn by a recording renderer.
std::vector<Vec2> centres(const engine::testing::RecordingRenderer& r) {
    std::vector<Vec2> out;
    // Four vertices make a quad, and 0 and 2 are opposite corners, so half their sum is the
    // centre: (10, 10) and (20, 30) give (15, 20).
    for (const auto& call : r.calls())
        for (size_t i = 0; i + 3 < call.vertices.size(); i += 4)
            out.push_back((call.vertices[i].position + call.vertices[i + 2].position) / 2);
    return out;
}

}  // namespace

class ParticleTest : public RenderTest {
  protected:
    void SetUp() override {
        RenderTest::SetUp();
        ParticleSystem::seedRandom(7);
        testsupport::writeSolidPng(dir_ / "particle", "dot.png", 8, 8, {255, 255, 255, 255});
        // The numbers fit together: 100 particles a second for 0.2 s makes about 20, the maximum,
        // and lives of 0.4 to 0.6 s mean the last one dies by about 0.8 s.
        writeParticlePlist(dir_ / "particle/burst.plist", {{"maxParticles", "<integer>20</integer>"},
                                                           {"duration", real(0.2f)},
                                                           {"life", real(0.5f)},
                                                           {"lifeVar", real(0.1f)},
                                                           {"emissionRate", real(100)},
                                                           {"angle", real(90)},
                                                           {"angleVar", real(20)},
                                                           {"speed", real(200)},
                                                           {"speedVar", real(20)},
                                                           {"startSize", real(12)},
                                                           {"endSize", real(-1)},
                                                           {"startColor", color(1, 1, 1, 1)},
                                                           {"endColor", color(1, 1, 1, 1)},
                                                           {"blend", "<string>additive</string>"},
                                                           {"texture", "<string>dot.png</string>"}});
    }
};

// Emits up to its maximum while its duration lasts, lets every particle die, then leaves its parent.
TEST_F(ParticleTest, BurstEmitsDiesOutAndRemovesItself) {
    Scene* scene = runScene();
    // Held by a RefPtr because the effect leaves its parent during the test and is still queried
    // afterwards.
    RefPtr<ParticleSystemQuad> ps = ParticleSystemQuad::create("particle/burst.plist");
    ASSERT_TRUE(ps);
    EXPECT_EQ(ps->getBlendFunc(), BlendFunc::Additive);
    ASSERT_TRUE(ps->getTexture());
    ps->setStartColor({1, 0, 0, 1});
    ps->setEndColor({1, 0, 0, 1});
    ps->setPosition(320, 300);
    ps->setAutoRemoveOnFinish(true);
    scene->addChild(ps.get());
    // At 100 a second, 0.1 s gives about 10 particles, well inside both bounds.
    advance(0.1);
    EXPECT_GT(ps->getParticleCount(), 5);
    EXPECT_LE(ps->getParticleCount(), 20);
    EXPECT_TRUE(ps->isActive());
    // Drawn above the emitter (angle 90 = up), red, additive over the black frame.
    renderScene();
    int red = 0;
    for (int y = 300; y < 360; ++y)
        for (int x = 290; x < 350; ++x) {
            Color4B p = pixelAt(float(x), float(y));
            red += p.r > 200 && p.g < 30;
        }
    EXPECT_GT(red, 50);
    EXPECT_COLOR_NEAR(pixelAt(320, 250), (Color4B{0, 0, 0, 255}), 0);

    // Now at 0.25 s: emission ended at 0.2 s, but even the oldest particle lives 0.4 s, so the
    // effect must still be attached.
    advance(0.15);
    EXPECT_FALSE(ps->isActive());
    EXPECT_GT(ps->getParticleCount(), 0);
    EXPECT_EQ(ps->getParent(), scene);
    // Now at 0.85 s, past the 0.8 s by which the last particle has died.
    advance(0.6);
    EXPECT_EQ(ps->getParticleCount(), 0);
    EXPECT_EQ(ps->getParent(), nullptr);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

TEST_F(ParticleTest, FinishedSystemsStayWithoutAutoRemoveAndEndlessOnesKeepEmitting) {
    Scene* scene = runScene();
    auto* once = ParticleSystemQuad::create("particle/burst.plist");
    ParticleConfig endless = once->getConfig();
    // A duration of -1 means no end: the copy is still emitting after 3 s, fifteen times the
    // duration in the file.
    endless.duration = -1;
    auto* forever = ParticleSystemQuad::createWithConfig(endless);
    scene->addChild(once);
    scene->addChild(forever);
    advance(3);
    EXPECT_EQ(once->getParent(), scene);
    EXPECT_EQ(once->getParticleCount(), 0);
    EXPECT_TRUE(forever->isActive());
    EXPECT_GT(forever->getParticleCount(), 10);
    forever->stopSystem();
    // Stopping ends emission only; one second outlasts the longest life of 0.6 s, so the particles
    // have run out by then.
    advance(1);
    EXPECT_EQ(forever->getParticleCount(), 0);
    forever->resetSystem();
    advance(0.1);
    EXPECT_GT(forever->getParticleCount(), 0);
}

// One particle, thrown sideways under gravity, follows the parabola; spin, size and colour move
// from start to end over its life.
TEST_F(ParticleTest, ParticleFollowsGravityAndInterpolatesToItsEndValues) {
    ParticleConfig c;
    c.maxParticles = 1;
    // One particle is due every millisecond, so the only one allowed appears in the first frame
    // and its age is known.
    c.emissionRate = 1000;
    c.life = 2;
    c.angle = 0;
    c.speed = 50;
    c.gravity = {0, -100};
    c.startSize = 10;
    c.endSize = 30;
    c.startColor = {1, 0, 0, 1};
    c.endColor = {0, 0, 1, 1};
    Scene* scene = runScene();
    auto* ps = ParticleSystem::createWithConfig(c);
    ps->setPosition(100, 500);
    scene->addChild(ps);
    step();  // emitted during the first frame
    advance(1);
    engine::testing::RecordingRenderer r;
    ps->visit(r, AffineTransform::identity());
    ASSERT_EQ(centres(r).size(), 1u);
    Vec2 p = centres(r)[0];
    // Angle 0 gives no vertical speed, so after 1 s x is 100 + 50 = 150 and y is 500 - 50 = 450.
    // The tolerances absorb a frame of timing difference.
    EXPECT_NEAR(p.x, 100 + 50 * 1.0f, 2);
    EXPECT_NEAR(p.y, 500 - 0.5f * 100 * 1.0f, 3);
    const auto& v = r[0].vertices;
    EXPECT_NEAR(v[1].position.x - v[0].position.x, 20, 1);  // halfway from 10 to 30
    EXPECT_NEAR(v[0].color.r, 128, 3);
    EXPECT_NEAR(v[0].color.b, 128, 3);
}

TEST_F(ParticleTest, SameSeedSameEffect) {
    // Seeding and resetting the director give both runs the same start; skipping either could let
    // the first run influence the second.
    auto run = [&] {
        ParticleSystem::seedRandom(99);
        resetDirector();
        Scene* scene = runScene();
        auto* ps = ParticleSystemQuad::create("particle/burst.plist");
        scene->addChild(ps);
        advance(0.15);
        engine::testing::RecordingRenderer r;
        ps->visit(r, AffineTransform::identity());
        return centres(r);
    };
    std::vector<Vec2> a = run(), b = run();
    // Two empty lists would compare equal, so this keeps the comparison meaningful.
    ASSERT_FALSE(a.empty());
    EXPECT_EQ(a, b);
}

TEST_F(ParticleTest, UnreadableFileGivesAnEffectThatShowsNothingAndFinishes) {
    // Cut off inside a key, so the XML cannot be parsed. The temporary stream closes at the end of
    // the statement, before the file is loaded.
    std::ofstream(dir_ / "particle/broken.plist") << "<plist><dict><key>maxParticles";
    Scene* scene = runScene();
    for (const char* file : {"particle/missing.plist", "particle/broken.plist"}) {
        auto* ps = ParticleSystemQuad::create(file);
        ASSERT_TRUE(ps);
        ps->setAutoRemoveOnFinish(true);
        scene->addChild(ps);
        EXPECT_TRUE(logged(std::string("particle: cannot read ") + file + "; the effect shows nothing"));
    }
    step(2);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}
