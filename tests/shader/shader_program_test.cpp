/*
 * Tests the program and its state through sprites drawn in a scene, with a fragment shader that
 * swaps red and blue so that shaded and plain pixels cannot be mistaken for each other. The
 * fixture links the program and sets its gain, showSprite hangs a tiny enlarged picture on the
 * state, and quarters() renders a frame and reads one pixel from each texel. The state's render
 * count shows when the offscreen pass really ran. The failure tests expect a log line and, where a
 * sprite is involved, a plain drawing of it; the one without a GL driver needs a process of its
 * own.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "ShaderFixture.h"
#include "engine/events/EventDispatcher.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/shader/GLContext.h"
#include "engine/shader/ShaderProgram.h"
#include "engine/shader/ShaderProgramState.h"
#include "engine/sprite/Sprite.h"

using namespace engine;
using shadertest::makePicture;

namespace {

// Swaps red and blue and scales them by u_gain: every channel's path through the pass shows.
const char* const kSwapFrag = R"(
precision mediump float;
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
uniform sampler2D u_texture;
uniform float u_gain;
void main()
{
    vec4 c = texture2D(u_texture, v_texCoord);
    gl_FragColor = vec4(c.b * u_gain, c.g, c.r * u_gain, c.a) * v_fragmentColor;
}
)";

// Left column red, right column green; the top row half transparent, so flips and alpha show.
Texture2D* fourPixels() {
    // Each channel has its own value, so a swapped channel or a mirrored picture changes the
    // expected colours.
    return makePicture(2, 2, [](int x, int y) {
        return Color4B(x == 0 ? 200 : 0, x == 0 ? 0 : 180, 40, y == 0 ? 128 : 255);
    });
}

class ShaderProgramTest : public testsupport::RenderTest {
  protected:
    void SetUp() override {
        RenderTest::SetUp();
        ASSERT_TRUE(GLContext::getInstance().isAvailable()) << "no offscreen GL context on this machine";
        program_ = ShaderProgram::createWithSources(ShaderProgram::kPositionTextureColorNoMvpVert, kSwapFrag);
        ASSERT_TRUE(program_);
        state_ = ShaderProgramState::create(program_.get());
        // A uniform that is not set reads 0, which would blank red and blue, so tests start from a
        // gain of 1.
        state_->setUniformFloat("u_gain", 1.0f);
    }

    // A 2x2 sprite at 10x scale in the middle of the frame.
    Sprite* showSprite(Texture2D* picture) {
        Scene* scene = runScene();
        Sprite* s = Sprite::createWithTexture(picture);
        // Nearest-texel filtering keeps each enlarged texel a flat 10x10 square, so any point
        // inside it gives the exact colour.
        s->getTexture()->setAliasTexParameters();
        s->setScale(10);
        s->setPosition({320, 480});
        s->setGLProgramState(state_.get());
        scene->addChild(s);
        return s;
    }
    // Pixels of the sprite's four quarters: top-left, top-right, bottom-left, bottom-right.
    std::array<Color4B, 4> quarters() {
        // Every call draws a new frame, which matters to tests that also count renders. The sprite
        // covers 310 to 330 by 470 to 490 with y up, and the four points are the centres of its
        // texels.
        renderScene();
        return {pixelAt(315, 485), pixelAt(325, 485), pixelAt(315, 475), pixelAt(325, 475)};
    }

    RefPtr<ShaderProgram> program_;
    RefPtr<ShaderProgramState> state_;
};

TEST_F(ShaderProgramTest, SpriteWithAStateIsDrawnThroughItsProgram) {
    showSprite(fourPixels());
    auto q = quarters();
    // Blended over black: the top row at half alpha.
    EXPECT_COLOR_NEAR(q[0], Color4B(20, 0, 100, 255), 3);
    // The texel (0, 180, 40) becomes (40, 180, 0) after the swap, and alpha 128 over black halves
    // it to (20, 90, 0). The top row has a wider tolerance because blending rounds once more.
    EXPECT_COLOR_NEAR(q[1], Color4B(20, 90, 0, 255), 3);
    EXPECT_COLOR_NEAR(q[2], Color4B(40, 0, 200, 255), 2);
    EXPECT_COLOR_NEAR(q[3], Color4B(40, 180, 0, 255), 2);
}

TEST_F(ShaderProgramTest, PictureIsRenderedAgainOnlyWhenWhatItDependsOnChanges) {
    Texture2D* picture = fourPixels();
    Sprite* sprite = showSprite(picture);
    struct Step {
        const char* what;
        std::function<void()> change;
        int rendersAfter;
    };
    // The steps build on one another and the counts are running totals, so their order matters.
    // Each change may cost one render, and an unchanged frame none.
    const Step steps[] = {
        {"first frame", [] {}, 1},
        {"still frames", [] {}, 1},
        {"a uniform", [&] { state_->setUniformFloat("u_gain", 0.5f); }, 2},
        {"the picture's pixels", [&] { picture->markDirty(); }, 3},
        {"the rectangle", [&] { sprite->setTextureRect(Rect(0, 0, 1, 2)); }, 4},
        {"another texture", [&] { sprite->setTexture(fourPixels()); }, 5},
        {"the program relinked", [&] { program_->link(); }, 6},
    };
    for (const Step& s : steps) {
        s.change();
        // Three frames per step: the first may render again, while the other two must reuse the
        // result.
        for (int frame = 0; frame < 3; ++frame) renderScene();
        EXPECT_EQ(state_->getRenderCount(), s.rendersAfter) << s.what;
    }
    // x 318 is in the left column both at the full width and after the rectangle was narrowed to
    // one texel. The texel (200, 0, 40) at half gain becomes (20, 0, 100).
    EXPECT_COLOR_NEAR(pixelAt(318, 475), Color4B(20, 0, 100, 255), 2) << "gain 0.5 drawn";

    sprite->setGLProgramState(nullptr);
    renderScene();
    EXPECT_COLOR_NEAR(pixelAt(318, 475), Color4B(200, 0, 40, 255), 2) << "without a state: the plain picture";
}

TEST_F(ShaderProgramTest, SourcesTheCompilerRejectsAreRefusedWithItsMessageOnOneLine) {
    const std::string vert = ShaderProgram::kPositionTextureColorNoMvpVert;
    struct Case {
        const char* what;
        std::string vertex, fragment;
        const char* prefix;
    } cases[] = {
        {"fragment syntax error", vert,
         "precision mediump float;\nvoid main()\n{\n  gl_FragColor = vec4(1.0)\n}\n",
         "shader: fragment shader does not compile: "},
        {"vertex type error", "attribute vec4 a_position;\nvoid main() { gl_Position = 1; }\n",
         "void main() { gl_FragColor = vec4(1.0); }", "shader: vertex shader does not compile: "},
        {"varying the vertex shader never writes", vert,
         "precision mediump float;\nvarying vec3 v_missing;\nvoid main() { gl_FragColor = vec4(v_missing, "
         "1.0); }",
         "shader: program does not link: "},
    };
    for (const Case& c : cases) {
        clearLog();
        EXPECT_EQ(ShaderProgram::createWithSources(c.vertex, c.fragment), nullptr) << c.what;
        // Exactly one line per failure, so a message of several lines has to be joined before it
        // is logged.
        ASSERT_EQ(logLines().size(), 1u) << c.what;
        const std::string& line = logLines()[0];
        EXPECT_EQ(line.rfind(c.prefix, 0), 0u) << line;
        // The line must be at least 9 characters longer than the prefix, so a bare prefix without
        // the compiler's text fails.
        EXPECT_GT(line.size(), std::string(c.prefix).size() + 8)
            << "the compiler's message is in the line: " << line;
        EXPECT_EQ(line.find('\n'), std::string::npos) << line;
    }
    // The compiler's own words, not ours.
    clearLog();
    ShaderProgram::createWithSources(vert,
                                     "precision mediump float;\nvoid main() { gl_FragColor = vec4(1.0) }");
    // at(0) throws if nothing was logged, where an index would read past the end.
    EXPECT_NE(logLines().at(0).find("syntax error"), std::string::npos) << logLines()[0];

    EXPECT_EQ(ShaderProgramState::create(nullptr), nullptr);
    EXPECT_EQ(ShaderProgram::createWithFragmentFile("Shaders/missing.fsh"), nullptr);
    EXPECT_TRUE(logged("shader: cannot read Shaders/missing.fsh"));
}

// Wider than any GL texture: the sprite is drawn as it is, reported once, not tried again every frame.
TEST_F(ShaderProgramTest, PictureTooLargeForTheContextDrawsUnshadedAndIsReportedOnce) {
    Sprite* sprite = showSprite(makePicture(40000, 2, [](int x, int) { return Color4B(200, 0, 40, 255); }));
    sprite->setScale(1);
    // Must follow setScale, which sets both axes. The sprite stays 40000 wide but becomes 20 high,
    // so y 478 falls inside it.
    sprite->setScaleY(10);
    for (int frame = 0; frame < 3; ++frame) renderScene();
    EXPECT_EQ(logCount("shader: a 40000x2 picture is larger than the GL context takes; drawn unshaded"), 1u);
    // No offscreen render took place, and the colour below still has its red and blue unswapped.
    EXPECT_EQ(state_->getRenderCount(), 0);
    EXPECT_COLOR_NEAR(pixelAt(320, 478), Color4B(200, 0, 40, 255), 2);
}

TEST_F(ShaderProgramTest, UniformOfTheWrongTypeIsReportedOnceAndLeftUnset) {
    // Replaces the float set in SetUp, so the gain of 1 is gone and does not serve as a fallback.
    state_->setUniformVec2("u_gain", {2, 2});
    showSprite(fourPixels());
    renderScene();
    renderScene();
    // Two frames were drawn, but the complaint appears once.
    EXPECT_EQ(logCount("shader: uniform u_gain is not a vec2; left unset"), 1u);
    // Unset, u_gain reads 0: red and blue vanish.
    EXPECT_COLOR_NEAR(pixelAt(315, 475), Color4B(0, 0, 0, 255), 2);
}

TEST_F(ShaderProgramTest, ProgramAndStateSurviveARecreatedContext) {
    showSprite(fourPixels());
    // Reading the quarters draws a frame, which is the first of the two renders counted at the
    // end.
    const auto before = quarters();
    int heard = 0;
    director()->getEventDispatcher()->addCustomEventListener(kEventRendererRecreated,
                                                             [&](EventCustom*) { ++heard; });
    const uint64_t generation = GLContext::getInstance().getGeneration();

    ASSERT_TRUE(GLContext::getInstance().recreate());
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(GLContext::getInstance().getGeneration(), generation + 1);
    // Unlike an effect, a bare program does not relink when the event arrives. It waits for the
    // next draw, which the call to quarters() below brings about.
    EXPECT_EQ(program_->getStatus(), ShaderProgram::Status::Pending)
        << "its GL program went with the old context";

    EXPECT_EQ(quarters(), before);
    EXPECT_TRUE(program_->isLinked());
    EXPECT_EQ(state_->getRenderCount(), 2) << "drawn anew in the new context";
}

// A machine without any EGL driver: glvnd is pointed at no vendor, in a process of its own.
void drawWithoutAnEglDriver() {
    // Has to run before anything opens a GL context, since the driver is looked up then.
    setenv("__EGL_VENDOR_LIBRARY_FILENAMES", "/nonexistent/no-vendor.json", 1);
    std::vector<std::string> lines;
    setLogSink([&](const std::string& line) { lines.push_back(line); });
    Director* d = Director::getInstance();
    d->setFrameSize({64, 64});
    d->setDesignResolutionSize(64, 64, ResolutionPolicy::ShowAll);
    RefPtr<ShaderProgram> program =
        ShaderProgram::createWithSources(ShaderProgram::kPositionTextureColorNoMvpVert, kSwapFrag);
    // Without a context a program can be neither compiled nor refused, so it is created and stays
    // pending. Each exit code in this function marks a different failed check.
    if (!program || program->getStatus() != ShaderProgram::Status::Pending) std::exit(2);
    RefPtr<ShaderProgramState> state = ShaderProgramState::create(program.get());
    if (!state) std::exit(3);
    Scene* scene = Scene::create();
    d->runWithScene(scene);
    Sprite* s = Sprite::createWithTexture(fourPixels());
    // Ten times enlarged and centred in 64x64, the sprite covers 22 to 42 both ways. Frame rows
    // count down, so the point (28, 36) read at the end lies in its bottom-left texel.
    s->setScale(10);
    s->setPosition({32, 32});
    s->setGLProgramState(state.get());
    scene->addChild(s);
    auto frame = SdlRenderer::createHeadless(64, 64);
    // Several frames, so a message repeated on every draw would be counted more than once.
    for (int i = 0; i < 3; ++i) {
        frame->beginFrame({0, 0, 0, 255});
        d->drawScene(*frame);
    }
    int noted = 0;
    for (const std::string& l : lines) noted += l.rfind("shader: no EGL display", 0) == 0;
    if (noted != 1) std::exit(4);
    // Unshaded: the bottom-left pixel keeps its red.
    if (!testsupport::closeTo(frame->readPixel(28, 36), Color4B(200, 0, 40, 255), 3)) std::exit(5);
    std::exit(0);
}

TEST(ShaderWithoutGl, SpritesDrawUnshadedAndTheMissingDisplayIsLoggedOnce) {
    // This style starts the test binary afresh for the child, so no GL context or director from
    // earlier tests is carried into it.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(drawWithoutAnEglDriver(), ::testing::ExitedWithCode(0), "");
}

}  // namespace
