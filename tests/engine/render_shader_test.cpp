/*
 * Builds a shader program from a fragment file and checks that values set by name stay in a
 * separate state object, and that a missing file or one holding only a comment gives null.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/shader/ShaderProgram.h"
#include "support/RenderFixtures.h"

using namespace engine;

using ShaderTest = testsupport::RenderTest;

TEST_F(ShaderTest, ShaderStateKeepsNamedUniformsOfAProgramBuiltFromFile) {
    std::filesystem::create_directories(dir_ / "Shaders");
    std::ofstream(dir_ / "Shaders/blur.fsh")
        << "uniform float blurRadius;\nvoid main() { gl_FragColor = vec4(1); }\n";
    std::ofstream(dir_ / "Shaders/empty.fsh") << "// nothing\n";
    RefPtr<ShaderProgram> program = ShaderProgram::createWithFragmentFile("Shaders/blur.fsh");
    ASSERT_TRUE(program);
    EXPECT_TRUE(program->isLinked());
    EXPECT_NE(program->getFragmentSource().find("blurRadius"), std::string::npos);
    ShaderProgramState* state = ShaderProgramState::create(program.get());
    ASSERT_TRUE(state);
    state->setUniformFloat("blurRadius", 3.5f);
    // The source declares only blurRadius, yet this value is kept and read back too; a name that
    // was never set, like sampleNum below, gives null.
    state->setUniformVec2("resolution", {64, 32});
    state->setUniformVec3("u_lightPosInLocalSpace", 1, 2, 3);
    // std::get throws if the stored type differs, so this checks the type as well as the value.
    EXPECT_EQ(std::get<float>(*state->getUniform("blurRadius")), 3.5f);
    EXPECT_EQ(std::get<Vec2>(*state->getUniform("resolution")), Vec2(64, 32));
    EXPECT_EQ(state->getUniform("sampleNum"), nullptr);
    // Relinking in place keeps the same state valid.
    EXPECT_TRUE(program->reset(program->getVertexSource(), program->getFragmentSource()));
    EXPECT_EQ(state->getProgram(), program.get());

    EXPECT_EQ(ShaderProgram::createWithFragmentFile("Shaders/missing.fsh"), nullptr);
    EXPECT_TRUE(logged("shader: cannot read Shaders/missing.fsh"));
    EXPECT_EQ(ShaderProgram::createWithFragmentFile("Shaders/empty.fsh"), nullptr);
}
