/*
 * Checks the blur and normal-map effects by shading small painted pictures on the real GL context
 * and comparing every pixel with the same formula computed on the CPU. An effect writes its
 * uniforms into its program state, shade() draws the picture through that state into a
 * ShadedPicture, and expectMatches compares the result with a reference function. The references
 * read texels as floats and go back to bytes only at the end, so their rounding happens once.
 * Further tests cover which call sets which uniform, shaders that cannot be loaded, and relinking
 * on a new context. Search paths must be set before an effect is created, because its shader is
 * found through them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "APLib/Effect/EffectBlur.h"
#include "APLib/Effect/EffectNormalMapped.h"
#include "ShaderFixture.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/shader/GLContext.h"
#include "engine/storage/FileUtils.h"

using namespace engine;
using shadertest::makePicture;
using shadertest::shade;

namespace {

// GPU and CPU both work in 32-bit floats here; what is left is rounding to bytes and interpolation.
constexpr int kTolerance = 2;

// Channels as fractions of 255. Weighted sums may pass 1 on the way; toBytes clamps them.
struct Rgba {
    float r, g, b, a;
};

Rgba texel(const Texture2D& t, int x, int y) {
    // Out-of-range coordinates repeat the edge texel. sample() relies on this, as it asks for
    // column -1 or one past the last when it filters near a border.
    x = std::clamp(x, 0, t.getPixelsWide() - 1);
    y = std::clamp(y, 0, t.getPixelsHigh() - 1);
    Color4B c = t.getPixel(x, y);
    return {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f};
}

// Linear filtering with clamped edges, as the GL texture is set up; (u, v) from the top left.
Rgba sample(const Texture2D& t, float u, float v) {
    // Texel centres lie at half positions, hence the shift: in a 41-pixel row u = 20.5/41 gives x
    // = 20 with no fraction, so a centre returns its texel unmixed.
    const float x = u * t.getPixelsWide() - 0.5f, y = v * t.getPixelsHigh() - 0.5f;
    // floor, not a plain cast, because x can be negative: -0.3 must give x0 = -1 and fx = 0.7,
    // where truncation would give 0 and a negative fraction.
    const int x0 = int(std::floor(x)), y0 = int(std::floor(y));
    const float fx = x - x0, fy = y - y0;
    auto lerp = [](Rgba a, Rgba b, float f) {
        return Rgba{a.r + (b.r - a.r) * f, a.g + (b.g - a.g) * f, a.b + (b.b - a.b) * f,
                    a.a + (b.a - a.a) * f};
    };
    return lerp(lerp(texel(t, x0, y0), texel(t, x0 + 1, y0), fx),
                lerp(texel(t, x0, y0 + 1), texel(t, x0 + 1, y0 + 1), fx), fy);
}

Color4B toBytes(Rgba c) {
    // Clamping comes before the cast, since a value above 1 would wrap round in a byte. Halves
    // round up: 0.5 is 127.5 and becomes 128.
    auto b = [](float f) { return uint8_t(std::lround(std::clamp(f, 0.0f, 1.0f) * 255)); };
    return Color4B(b(c.r), b(c.g), b(c.b), b(c.a));
}

// The blur shader's formula.
Color4B blurReference(const Texture2D& t, int px, int py, float radius, float samples) {
    const float w = float(t.getPixelsWide()), h = float(t.getPixelsHigh());
    const float u = (px + 0.5f) / w, v = (py + 0.5f) / h;
    // The sample count is a whole number of steps to each side, at most 8, so 20 behaves as 8. It
    // must be at least 1 here, because the step below divides by it.
    const float n = std::min(std::floor(samples), 8.0f);
    // Spreads n steps over the radius and converts pixels to texture coordinates. Radius 5 with 3
    // samples reads every 1.67 pixels, the outermost exactly 5 pixels away.
    const float stepU = radius / n / w, stepV = radius / n / h;
    Rgba sum{0, 0, 0, 0};
    float total = 0;
    for (int i = -int(n); i <= int(n); ++i) {
        for (int j = -int(n); j <= int(n); ++j) {
            // A tent in each direction: for n = 3 the weights run 1, 2, 3, 4, 3, 2, 1, which sum
            // to 16, so the whole grid totals 256.
            const float weight = (n + 1 - std::abs(float(i))) * (n + 1 - std::abs(float(j)));
            Rgba s = sample(t, u + i * stepU, v + j * stepV);
            sum = {sum.r + s.r * weight, sum.g + s.g * weight, sum.b + s.b * weight, sum.a + s.a * weight};
            total += weight;
        }
    }
    // Dividing by the summed weights leaves an evenly coloured area unchanged, alpha included.
    return toBytes({sum.r / total, sum.g / total, sum.b / total, sum.a / total});
}

// Position in the sprite's own points, y counted up from its bottom edge and z the height above
// the picture.
struct Light {
    float x, y, z;
    Color4F color;
};

// The normal-map shader's formula, for a sprite one point per pixel.
Color4B litReference(const Texture2D& picture, const Texture2D& normals, int px, int py, float kBump,
                     Light l) {
    const Rgba t = texel(picture, px, py), n = texel(normals, px, py);
    // Bytes 0 to 255 map to -1 to 1, so 128 is about 0.004 rather than exactly 0. Only x and y are
    // scaled by the bump factor; scaling all three would cancel out in the normalisation below.
    float nx = (n.r * 2 - 1) * kBump, ny = (n.g * 2 - 1) * kBump, nz = n.b * 2 - 1;
    const float nl = std::sqrt(nx * nx + ny * ny + nz * nz);
    nx /= nl, ny /= nl, nz /= nl;
    const float h = float(picture.getPixelsHigh());
    // Rows count down while the light's y counts up, so the row is flipped: row 0 of a 16-high
    // picture has its centre at y 15.5.
    float dx = l.x - (px + 0.5f), dy = l.y - (h - (py + 0.5f)), dz = l.z;
    const float dl = std::sqrt(dx * dx + dy * dy + dz * dz);
    // The normal already has unit length, so dividing by the light's distance gives the cosine of
    // the angle. A surface turned away from the light gets 0 instead of a negative amount.
    const float diffuse = std::max((nx * dx + ny * dy + nz * dz) / dl, 0.0f);
    // Light scales the colour only. Alpha comes from the picture, and the light's own alpha plays
    // no part.
    return toBytes({t.r * l.color.r * diffuse, t.g * l.color.g * diffuse, t.b * l.color.b * diffuse, t.a});
}

int maxDifference(Color4B a, Color4B b) {
    // Takes the worst single channel, not a sum, so kTolerance applies to each channel separately.
    return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b), std::abs(a.a - b.a)});
}

class EffectTest : public testsupport::RenderTest {
  protected:
    void SetUp() override {
        RenderTest::SetUp();
        ASSERT_TRUE(GLContext::getInstance().isAvailable()) << "no offscreen GL context on this machine";
        // The test's own directory is searched along with the project's assets, which hold the
        // shaders. A test can narrow the paths again to hide them.
        FileUtils::getInstance()->setSearchPaths(
            {dir_.string(), std::string(TILEFALL_SOURCE_DIR) + "/assets/"});
    }

    // Runs `check` on every pixel of the shaded picture against the reference; reports the worst one.
    template <class Reference>
    void expectMatches(Texture2D* shaded, const Texture2D& picture, Reference reference, const char* what) {
        // A failed ASSERT here leaves only this helper, not the calling test, so a caller that
        // goes on to use the shaded picture has to check it again.
        ASSERT_TRUE(shaded) << what;
        ASSERT_EQ(shaded->getPixelsWide(), picture.getPixelsWide());
        ASSERT_EQ(shaded->getPixelsHigh(), picture.getPixelsHigh());
        int worst = 0, wx = 0, wy = 0;
        for (int y = 0; y < picture.getPixelsHigh(); ++y) {
            for (int x = 0; x < picture.getPixelsWide(); ++x) {
                int d = maxDifference(shaded->getPixel(x, y), reference(x, y));
                if (d > worst) worst = d, wx = x, wy = y;
            }
        }
        // One report per picture, naming the worst pixel, instead of a failure for each pixel that
        // is off.
        EXPECT_LE(worst, kTolerance) << what << ": pixel (" << wx << ", " << wy << ") got "
                                     << testsupport::describe(shaded->getPixel(wx, wy)) << " want "
                                     << testsupport::describe(reference(wx, wy));
    }
};

// A one-pixel white line on black spreads over the radius, keeps its light and matches the formula.
TEST_F(EffectTest, BlurSpreadsALineOverTheRadiusAndKeepsItsLight) {
    // The line has 20 black columns on either side, more than the largest radius, so the clamped
    // edges cannot affect how its light spreads.
    constexpr int kW = 41, kH = 9, kLine = 20;
    RefPtr<Texture2D> line = makePicture(
        kW, kH, [](int x, int) { return x == kLine ? Color4B(255, 255, 255, 255) : Color4B(0, 0, 0, 255); });
    // Steps of exactly 1 pixel, of 1.67 pixels (between texels), of half a pixel, and a sample
    // count over the limit of 8.
    struct Case {
        float radius, samples;
    } cases[] = {{6, 6}, {5, 3}, {4, 8}, {3, 20}};
    for (const Case& c : cases) {
        SCOPED_TRACE("radius " + std::to_string(c.radius) + " samples " + std::to_string(c.samples));
        RefPtr<EffectBlur> blur = EffectBlur::create(c.radius, c.samples);
        ASSERT_TRUE(blur);
        RefPtr<Sprite> sprite = Sprite::createWithTexture(line.get());
        // Setting the target is what writes radius and sample count into the state, so it has to
        // come before shading.
        blur->setTarget(sprite.get());
        ShadedPicture cache;
        Texture2D* out = shade(blur->getGLProgramState(), line.get(), cache);
        expectMatches(
            out, *line, [&](int x, int y) { return blurReference(*line, x, y, c.radius, c.samples); },
            "blur");
        ASSERT_TRUE(out);
        const int row = kH / 2;
        int light = 0;
        for (int x = 0; x < kW; ++x) light += out->getPixel(x, row).r;
        // Blurring only moves light between columns, so a row still sums to one white pixel. The
        // 3% margin, about 7 units, covers rounding in each of the columns that receive some.
        EXPECT_NEAR(light, 255, 255 * 0.03) << "total light of the row";
        const int r = int(c.radius);
        // With radius 6 and 6 samples the line's own column keeps 7/49 of 255, about 36.
        EXPECT_LT(out->getPixel(kLine, row).r, 128) << "the line itself is spread out";
        EXPECT_GT(out->getPixel(kLine - r + 1, row).r, 0) << "light within the radius";
        EXPECT_GT(out->getPixel(kLine + r - 1, row).r, 0) << "light within the radius";
        // Two columns past the radius, because a sample at exactly the radius can still mix in a
        // trace of the neighbouring texel.
        EXPECT_EQ(out->getPixel(kLine - r - 2, row).r, 0) << "no light beyond the radius";
        EXPECT_EQ(out->getPixel(kLine + r + 2, row).r, 0) << "no light beyond the radius";
        EXPECT_EQ(out->getPixel(kLine + r + 2, row).a, 255);
    }
}

TEST_F(EffectTest, BlurOfNoRadiusOrNoSamplesLeavesThePicture) {
    RefPtr<Texture2D> picture =
        makePicture(8, 8, [](int x, int y) { return Color4B(x * 30, y * 30, 90, 255); });
    // One parameter is zero at a time, so each has to switch the blur off alone. blurReference
    // would divide by zero samples, so the picture itself is the reference.
    for (auto [radius, samples] : {std::pair{0.0f, 4.0f}, std::pair{5.0f, 0.0f}}) {
        RefPtr<EffectBlur> blur = EffectBlur::create(radius, samples);
        RefPtr<Sprite> sprite = Sprite::createWithTexture(picture.get());
        blur->setTarget(sprite.get());
        ShadedPicture cache;
        expectMatches(
            shade(blur->getGLProgramState(), picture.get(), cache), *picture,
            [&](int x, int y) { return picture->getPixel(x, y); }, "unblurred");
    }
}

class NormalMappedTest : public EffectTest {
  protected:
    void SetUp() override {
        EffectTest::SetUp();
        // The gradients stay within a byte (at most 246 across, at least 100 down) and differ at
        // every pixel, so a shifted or flipped result shows. Blue is constant, which makes it a
        // direct measure of the light.
        picture_ =
            makePicture(32, 16, [](int x, int y) { return Color4B(60 + x * 6, 250 - y * 10, 120, 255); });
        sprite_ = Sprite::createWithTexture(picture_.get());
    }
    // A normal map of one colour, registered in the texture cache under `name`.
    void addNormalMap(const std::string& name, Color4B normal) {
        // The map has the picture's size, so litReference can read both at the same pixel.
        TextureCache::getInstance().addTexture(name, makePicture(32, 16, [&](int, int) { return normal; }));
    }
    // Every call shades into the one cache_, so a pixel needed later must be copied out before the
    // next call.
    Texture2D* lit(EffectNormalMapped& effect, Light light) {
        effect.setTarget(sprite_.get());
        effect.setLightPos(light.x, light.y, light.z);
        effect.setLightColor(light.color);
        return shade(effect.getGLProgramState(), picture_.get(), cache_);
    }

    RefPtr<Texture2D> picture_;
    RefPtr<Sprite> sprite_;
    ShadedPicture cache_;
};

TEST_F(NormalMappedTest, FlatMapLitFromStraightAboveIsTheDiffuseColourTimesTheTexture) {
    addNormalMap("flat", Color4B(128, 128, 255, 255));
    RefPtr<EffectNormalMapped> effect = EffectNormalMapped::create("flat");
    ASSERT_TRUE(effect);
    // So high above the centre that the direction is practically vertical at every pixel. The
    // cosine is then 1 and only the light's colour remains.
    const Light above{16, 8, 100000, Color4F{1.0f, 0.5f, 0.25f, 1.0f}};
    expectMatches(
        lit(*effect, above), *picture_,
        [&](int x, int y) {
            Color4B t = picture_->getPixel(x, y);
            return toBytes({t.r / 255.0f, t.g / 255.0f * 0.5f, t.b / 255.0f * 0.25f, 1});
        },
        "lit from above");
}

TEST_F(NormalMappedTest, LightMovedToOneSideDarkensTheFarSide) {
    addNormalMap("flat", Color4B(128, 128, 255, 255));
    RefPtr<EffectNormalMapped> effect = EffectNormalMapped::create("flat");
    const Light left{0, 8, 6, Color4F{1, 1, 1, 1}};
    Texture2D* out = lit(*effect, left);
    RefPtr<Texture2D> normals = TextureCache::getInstance().getTextureForKey("flat");
    // 2.0 is the effect's default bump factor, which this test leaves alone.
    expectMatches(
        out, *picture_, [&](int x, int y) { return litReference(*picture_, *normals, x, y, 2.0f, left); },
        "lit from the left");
    // Relative to the texture: the column nearest the light keeps most, the far one loses most.
    auto share = [&](int x) { return float(out->getPixel(x, 8).b) / picture_->getPixel(x, 8).b; };
    // At height 6 the cosine is about 6/6.5 = 0.92 for column 2, 0.34 for column 16 and 0.18 for
    // column 31.
    EXPECT_GT(share(2), 0.8f);
    EXPECT_LT(share(31), 0.25f);
    EXPECT_GT(share(2), share(16));
    EXPECT_GT(share(16), share(31));
}

// The map's green leans the surface towards the picture's top: a light above the sprite lights it more
// than one below, and the bump factor scales the lean.
TEST_F(NormalMappedTest, SlopesOfTheMapFollowTheBumpFactorAndFaceUpForGreen) {
    addNormalMap("up", Color4B(128, 170, 230, 255));
    RefPtr<Texture2D> normals = TextureCache::getInstance().getTextureForKey("up");
    RefPtr<EffectNormalMapped> effect = EffectNormalMapped::create("up");
    // Both lights are 32 points from the sprite's middle at y 8, so any difference in brightness
    // comes from the slope of the map.
    const Light over{16, 40, 10, Color4F{1, 1, 1, 1}}, under{16, -24, 10, Color4F{1, 1, 1, 1}};
    // Green 170 is a lean of 0.33 against 0.80 for blue. Factor 2 tilts the surface about 40
    // degrees, so the light below leaves the middle dark; factor 0.5 tilts it about 12 degrees.
    for (float kBump : {2.0f, 0.5f}) {
        effect->setKBump(kBump);
        const Color4B fromOver = lit(*effect, over)->getPixel(16, 8);
        expectMatches(
            cache_.texture.get(), *picture_,
            [&](int x, int y) { return litReference(*picture_, *normals, x, y, kBump, over); }, "over");
        const Color4B fromUnder = lit(*effect, under)->getPixel(16, 8);
        expectMatches(
            cache_.texture.get(), *picture_,
            [&](int x, int y) { return litReference(*picture_, *normals, x, y, kBump, under); }, "under");
        EXPECT_GT(fromOver.b, fromUnder.b + 20) << "kBump " << kBump;
    }
}

TEST_F(EffectTest, EachOperationSetsItsUniforms) {
    RefPtr<Texture2D> atlas = makePicture(64, 32, [](int, int) { return Color4B(0, 0, 0, 255); });
    // A 20x10 frame in a 64x32 texture, so that the two sizes cannot be confused in the checks
    // below.
    RefPtr<Sprite> frame = Sprite::createWithTexture(atlas.get(), Rect(8, 8, 20, 10));
    auto f = [](ShaderProgramState* s, const char* name) { return std::get<float>(*s->getUniform(name)); };

    RefPtr<EffectBlur> blur = EffectBlur::create(7, 3);
    ShaderProgramState* b = blur->getGLProgramState();
    EXPECT_FALSE(b->hasUniform("blurRadius")) << "nothing set before a target";
    blur->setTarget(frame.get());
    EXPECT_EQ(std::get<Vec2>(*b->getUniform("resolution")), Vec2(64, 32))
        << "the texture's size, not the frame's";
    EXPECT_EQ(f(b, "blurRadius"), 7);
    EXPECT_EQ(f(b, "sampleNum"), 3);
    blur->setBlurRadius(2);
    // 9 is passed on unchanged: the limit of 8 belongs to the shader's formula, not to the setter.
    blur->setBlurSampleNum(9);
    EXPECT_EQ(f(b, "blurRadius"), 7) << "stored until the next target";
    blur->setTarget(frame.get());
    EXPECT_EQ(f(b, "blurRadius"), 2);
    EXPECT_EQ(f(b, "sampleNum"), 9);

    RefPtr<EffectNormalMapped> lit = EffectNormalMapped::create();
    ShaderProgramState* n = lit->getGLProgramState();
    EXPECT_EQ(lit->getKBump(), 2.0f);
    lit->setTarget(frame.get());
    EXPECT_EQ(lit->getTarget(), frame.get());
    EXPECT_EQ(f(n, "u_kBump"), 2.0f);
    // Here the size is the frame's, because the light's position is measured in the sprite.
    EXPECT_EQ(std::get<Vec2>(*n->getUniform("u_contentSize")), Vec2(20, 10));
    // Unlike the blur's setters, these reach the state at once, without another setTarget.
    lit->setKBump(0.75f);
    EXPECT_EQ(f(n, "u_kBump"), 0.75f);
    lit->setLightPos(1, 2, 3);
    EXPECT_EQ((std::get<std::array<float, 4>>(*n->getUniform("u_lightPosInLocalSpace"))),
              (std::array<float, 4>{1, 2, 3, 1}));
    lit->setLightColor(Color4F{0.25f, 0.5f, 0.75f, 0.1f});
    EXPECT_EQ((std::get<std::array<float, 3>>(*n->getUniform("u_diffuseL"))),
              (std::array<float, 3>{0.25f, 0.5f, 0.75f}));
    EXPECT_FALSE(lit->initNormalMap("missing-normals.png"));
    EXPECT_FALSE(n->hasUniform("u_normalMap"));
}

TEST_F(EffectTest, EffectWhoseShaderIsMissingOrBrokenIsNotCreated) {
    // Leaves out the assets directory, so neither shader can be found.
    FileUtils::getInstance()->setSearchPaths({dir_.string()});
    EXPECT_EQ(EffectBlur::create(), nullptr);
    EXPECT_EQ(EffectNormalMapped::create(), nullptr);

    std::filesystem::create_directories(dir_ / "Shaders");
    std::ofstream(dir_ / "Shaders/example_Blur.fsh")
        << "precision mediump float;\nvoid main() { gl_FragColor = }\n";
    // Drops what the failed creations above logged, so the single line counted below comes from
    // the compile error.
    clearLog();
    EXPECT_EQ(EffectBlur::create(), nullptr);
    ASSERT_EQ(logLines().size(), 1u);
    // The prefix includes 0:2, the second line of the file written above, where the expression is
    // missing.
    EXPECT_EQ(logLines()[0].rfind("shader: fragment shader does not compile: 0:2", 0), 0u) << logLines()[0];
}

// On a recreated context the effect relinks at once, in place: the sprite's state stays the same
// object and draws the same picture.
TEST_F(EffectTest, EffectRelinksInPlaceWhenTheRendererIsRecreated) {
    RefPtr<Texture2D> line =
        makePicture(21, 5, [](int x, int) { return Color4B(x == 10 ? 255 : 0, 0, 0, 255); });
    RefPtr<EffectBlur> blur = EffectBlur::create(3, 3);
    RefPtr<Sprite> sprite = Sprite::createWithTexture(line.get());
    sprite->setGLProgramState(blur->getGLProgramState());
    blur->setTarget(sprite.get());
    ShaderProgramState* state = blur->getGLProgramState();
    ShadedPicture cache;
    std::vector<Color4B> before;
    Texture2D* out = shade(state, line.get(), cache);
    for (int x = 0; x < 21; ++x) before.push_back(out->getPixel(x, 2));

    // Twice, to show that an effect relinked once still follows the next recreation.
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(GLContext::getInstance().recreate());
        EXPECT_EQ(blur->getGLProgramState(), state);
        EXPECT_TRUE(state->getProgram()->isLinked()) << "relinked when the event came, before any drawing";
        out = shade(state, line.get(), cache);
        ASSERT_TRUE(out);
        std::vector<Color4B> after;
        for (int x = 0; x < 21; ++x) after.push_back(out->getPixel(x, 2));
        // Exact equality, with no tolerance: the same program and picture must give the same
        // bytes.
        EXPECT_EQ(after, before) << "round " << round;
    }
}

}  // namespace
