// The translated code on a real GL 4.5 core context: it must compile as separable programs,
// and a pipeline bound the way the binding tables say must read the values it was given.
#include "platform/HlslTranslator.h"

#include <SDL.h>
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

using namespace vellgl;

namespace {

// One hidden GL 4.5 core window and context serve every test in the suite; each test builds its
// own framebuffer, VAO and program pipeline and deletes the programs it built.
class HlslOnGl : public ::testing::Test {
protected:
    // The context attributes must be set before the window and context are created;
    // SDL_GL_CreateContext also makes the context current.
    static void SetUpTestSuite() {
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 4);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 5);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        window = SDL_CreateWindow("hlsl", 0, 0, kSize, kSize, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        ASSERT_NE(window, nullptr) << SDL_GetError();
        context = SDL_GL_CreateContext(window);
        ASSERT_NE(context, nullptr) << SDL_GetError();
    }
    // Null checks let teardown run after a failed setup.
    static void TearDownTestSuite() {
        if (context) SDL_GL_DeleteContext(context);
        if (window) SDL_DestroyWindow(window);
        context = nullptr;
        window = nullptr;
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    void SetUp() override {
        ASSERT_NE(context, nullptr);
        // The direct-state-access calls used here need GL 4.5.
        glCreateFramebuffers(1, &fbo);
        glCreateRenderbuffers(1, &color);
        // A 16 by 16 RGBA8 colour target, read back with glReadPixels.
        glNamedRenderbufferStorage(color, GL_RGBA8, kSize, kSize);
        glNamedFramebufferRenderbuffer(fbo, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glViewport(0, 0, kSize, kSize);
        // A core profile needs a bound VAO to draw; this one stays empty because the vertices come
        // from SV_VertexID.
        glCreateVertexArrays(1, &vao);
        glBindVertexArray(vao);
        // Separable programs run through this pipeline, not through glUseProgram.
        glCreateProgramPipelines(1, &pipeline);
        glBindProgramPipeline(pipeline);
    }
    void TearDown() override {
        glBindProgramPipeline(0);
        // Deletes every program Build kept.
        for (GLuint program : programs) glDeleteProgram(program);
        glDeleteProgramPipelines(1, &pipeline);
        glDeleteVertexArrays(1, &vao);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDeleteRenderbuffers(1, &color);
        glDeleteFramebuffers(1, &fbo);
    }

    // Translates and builds one separable program; returns 0 (with a test failure) if either
    // step fails.
    GLuint Build(const std::string& source, const std::string& entry, const std::string& profile,
                 TranslatedShader* shader) {
        std::string messages;
        // If translation fails, the translator's messages go into the test failure.
        if (!TranslateHlsl(source, "gpu.fx", entry, profile, shader, &messages)) {
            ADD_FAILURE() << entry << ": " << messages;
            return 0;
        }
        const char* text = shader->glsl.c_str();
        const GLenum type =
            shader->stage == ShaderStage::Vertex ? GL_VERTEX_SHADER : GL_FRAGMENT_SHADER;
        // Compiles and links a separable program in one call, so compile errors show up in the
        // link status and log.
        GLuint program = glCreateShaderProgramv(type, 1, &text);
        GLint linked = GL_FALSE;
        glGetProgramiv(program, GL_LINK_STATUS, &linked);
        if (!linked) {
            // The log is cut at 2048 characters.
            char log[2048] = {};
            glGetProgramInfoLog(program, sizeof(log), nullptr, log);
            // The generated GLSL is printed with the log.
            ADD_FAILURE() << entry << ": " << log << "\n" << shader->glsl;
            glDeleteProgram(program);
            return 0;
        }
        // Kept for TearDown, so built programs are deleted even when a test fails later.
        programs.push_back(program);
        return program;
    }

    void Use(GLuint vs, GLuint ps) {
        glUseProgramStages(pipeline, GL_VERTEX_SHADER_BIT, vs);
        glUseProgramStages(pipeline, GL_FRAGMENT_SHADER_BIT, ps);
        // Validation checks that the two stages fit together; a failure here is non-fatal.
        glValidateProgramPipeline(pipeline);
        GLint valid = GL_FALSE;
        glGetProgramPipelineiv(pipeline, GL_VALIDATE_STATUS, &valid);
        EXPECT_EQ(valid, GL_TRUE);
    }

    // Centre pixel of a full-screen triangle, as 0..255 channels.
    void DrawAndRead(uint8_t rgba[4]) {
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
        // Three vertices and no buffers: IDs 0, 1, 2 give corners (0,0), (2,0), (0,2), which map
        // to clip (-1,-1), (3,-1), (-1,3), a triangle covering the viewport.
        glDrawArrays(GL_TRIANGLES, 0, 3);
        // Reads the pixel at (8, 8).
        glReadPixels(kSize / 2, kSize / 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
        // Catches a GL error from the draw or the read.
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }

    static constexpr int kSize = 16;
    static SDL_Window* window;
    static SDL_GLContext context;
    GLuint fbo = 0, color = 0, vao = 0, pipeline = 0;
    std::vector<GLuint> programs;
};
SDL_Window* HlslOnGl::window = nullptr;
SDL_GLContext HlslOnGl::context = nullptr;

void ExpectColor(const uint8_t got[4], int r, int g, int b, int a) {
    const int want[4] = {r, g, b, a};
    // A tolerance of 2 per channel allows for 8-bit rounding.
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(got[i], want[i], 2) << "channel " << i;
}

TEST_F(HlslOnGl, EveryProgramOfTheEffectFileBuilds) {
    // Read from the working directory.
    std::ifstream file("resources/sh11.fx", std::ios::binary);
    ASSERT_TRUE(file) << "resources/sh11.fx missing from the working directory";
    std::stringstream text;
    text << file.rdbuf();
    const char* vertex[] = {"VSPos",      "VSPosTex",         "VSSpriteInstance", "VSPosNor",
                            "VSPosNorTex", "VSTerrain",       "VSPosNorTexWBone", "VSShadow",
                            "VSInstance", "VSShadowInstance", "VSPosCol"};
    const char* pixel[] = {"PSPos",      "PSPosTex",   "PSFont",   "PSSolid",
                           "PSPosNor",   "PSPosNorTex", "PSClipping", "PSTerrain",
                           "PSTerrainNoShadow", "PSEmpty", "PSPosCol"};
    TranslatedShader shader;
    // Every entry is built under both the version 5 and version 4 profiles; the shader struct is
    // overwritten each time.
    for (const char* profile : {"vs_5_0", "vs_4_0"}) {
        for (const char* entry : vertex) EXPECT_NE(Build(text.str(), entry, profile, &shader), 0u);
    }
    for (const char* profile : {"ps_5_0", "ps_4_0"}) {
        for (const char* entry : pixel) EXPECT_NE(Build(text.str(), entry, profile, &shader), 0u);
    }
}

// The pixel program declares a subset of the vertex outputs in another order; each value
// must still arrive where the semantic says.
TEST_F(HlslOnGl, PixelProgramReadingReorderedSubsetGetsTheRightValues) {
    const char* source = R"(
struct VSOut {
    float4 pos : SV_Position;
    float4 a : TEXCOORD0;
    float4 b : NORMAL;
    float c : DEPTH;
    float4 d : SHADOWPOS;
    float2 e : TEXCOORD2;
};
VSOut VSMain(uint id : SV_VertexID)
{
    VSOut o;
    float2 corner = float2((id << 1) & 2, id & 2);
    o.pos = float4(corner * 2 - 1, 0, 1);
    o.a = float4(0.1, 0.1, 0.1, 0.1);
    o.b = float4(0.2, 0.2, 0.2, 0.2);
    o.c = 0.6;
    o.d = float4(0.8, 0.8, 0.8, 0.8);
    o.e = float2(0.4, 0.4);
    return o;
}
struct PSIn {
    float4 pos : SV_Position;
    float4 d : SHADOWPOS;
    float2 e : TEXCOORD2;
    float c : DEPTH;
};
float4 PSMain(PSIn i) : SV_Target
{
    return float4(i.d.x, i.e.y, i.c, 1);
}
)";
    TranslatedShader vs, ps;
    GLuint vertex = Build(source, "VSMain", "vs_5_0", &vs);
    GLuint pixel = Build(source, "PSMain", "ps_5_0", &ps);
    ASSERT_TRUE(vertex && pixel);
    Use(vertex, pixel);
    uint8_t rgba[4];
    DrawAndRead(rgba);
    // 0.8, 0.4 and 0.6 times 255 round to 204, 102 and 153; a value read from the wrong output
    // would give another level, such as 51 for 0.2.
    ExpectColor(rgba, 204, 102, 153, 255);
}

// Uniform blocks and textures bound exactly as the recorded tables say: vertex cbuffer b2,
// pixel cbuffer b3, object texture t0 with sampler s0, depth texture t1 compared through s1.
TEST_F(HlslOnGl, BindingTablesDriveUniformBlocksTexturesAndComparisonSamplers) {
    const char* source = R"(
cbuffer cbPlace : register(b2) { float4 scale; };
cbuffer cbLook : register(b3) { float4 tint; float4 reference; };
Texture2D objTexture : register(t0);
Texture2D shadowMap : register(t1);
SamplerState texSampler : register(s0);
SamplerComparisonState shadowSampler : register(s1);
struct VSOut { float4 pos : SV_Position; float2 uv : TEXCOORD0; };
VSOut VSMain(uint id : SV_VertexID)
{
    VSOut o;
    float2 corner = float2((id << 1) & 2, id & 2);
    o.pos = float4((corner * 2 - 1) * scale.xy, 0, 1);
    o.uv = corner * 0.5;
    return o;
}
float4 PSMain(VSOut i) : SV_Target
{
    float4 t = objTexture.Sample(texSampler, i.uv);
    float lit = shadowMap.SampleCmpLevelZero(shadowSampler, i.uv, reference.x);
    return float4(t.r * tint.r, t.g, lit, 1);
}
)";
    TranslatedShader vs, ps;
    GLuint vertex = Build(source, "VSMain", "vs_5_0", &vs);
    GLuint pixel = Build(source, "PSMain", "ps_5_0", &ps);
    ASSERT_TRUE(vertex && pixel);
    Use(vertex, pixel);

    // Register-indexed resources, as the device would hold them.
    GLuint textures[2], samplers[2], buffers[2];
    // Index i of textures, samplers and buffers stands for register t i, s i and the i-th cbuffer.
    glCreateTextures(GL_TEXTURE_2D, 2, textures);
    const uint8_t texel[4] = {255, 128, 0, 255};
    glTextureStorage2D(textures[0], 1, GL_RGBA8, 1, 1);
    glTextureSubImage2D(textures[0], 0, 0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, texel);
    const float depth = 0.5f;
    // A one-texel depth texture holding 0.5.
    glTextureStorage2D(textures[1], 1, GL_DEPTH_COMPONENT32F, 1, 1);
    glTextureSubImage2D(textures[1], 0, 0, 0, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &depth);
    glCreateSamplers(2, samplers);
    for (GLuint s : samplers) {
        glSamplerParameteri(s, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glSamplerParameteri(s, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    }
    // Sampler 1 compares: the result is 1 where the reference is at most the stored depth.
    glSamplerParameteri(samplers[1], GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glSamplerParameteri(samplers[1], GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glCreateBuffers(2, buffers);
    // A scale of (1, 1) keeps the triangle full-screen.
    const float scale[4] = {1, 1, 0, 0};
    glNamedBufferData(buffers[0], sizeof(scale), scale, GL_STATIC_DRAW);
    // 32 bytes hold two float4 values, tint then reference; each case writes them below.
    glNamedBufferData(buffers[1], 32, nullptr, GL_DYNAMIC_DRAW);

    ASSERT_EQ(vs.blocks.size(), 1u);
    ASSERT_EQ(ps.blocks.size(), 1u);
    // Buffers go to the bindings the translator recorded, not to the register numbers.
    glBindBufferBase(GL_UNIFORM_BUFFER, vs.blocks[0].binding, buffers[0]);
    glBindBufferBase(GL_UNIFORM_BUFFER, ps.blocks[0].binding, buffers[1]);
    ASSERT_EQ(ps.samplers.size(), 2u);
    // Each combined sampler pairs a texture register and a sampler register on one GL unit.
    for (const CombinedSampler& s : ps.samplers) {
        ASSERT_LT(s.textureRegister, 2u);
        ASSERT_LT(s.samplerRegister, 2u);
        glBindTextureUnit(s.unit, textures[s.textureRegister]);
        glBindSampler(s.unit, samplers[s.samplerRegister]);
    }

    // A reference of 0.25 ≤ 0.5 passes, so lit is 255; 0.75 fails, so lit is 0.
    const struct {
        float reference;
        int lit;
    } cases[] = {{0.25f, 255}, {0.75f, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reference);
        // tint.r is 0.5, and reference.x sits at float index 4, 16 bytes into the block.
        const float look[8] = {0.5f, 0, 0, 0, c.reference, 0, 0, 0};
        glNamedBufferSubData(buffers[1], 0, sizeof(look), look);
        uint8_t rgba[4];
        DrawAndRead(rgba);
        // Red is 255 × 0.5 = 127.5, within 2 of 128; green is the texel's 128 passed through.
        ExpectColor(rgba, 128, 128, c.lit, 255);
    }

    // Clears the units, because the context, and its bindings, outlive this test.
    for (const CombinedSampler& s : ps.samplers) {
        glBindTextureUnit(s.unit, 0);
        glBindSampler(s.unit, 0);
    }
    glDeleteBuffers(2, buffers);
    glDeleteSamplers(2, samplers);
    glDeleteTextures(2, textures);
}

} // namespace
