// HLSL translation: what the device layer binds by (vertex inputs, varyings, uniform blocks,
// combined samplers) must agree with the GLSL that is generated, and failures must explain
// themselves.
#include "platform/HlslTranslator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <regex>

using namespace vellgl;

namespace {

// Gathers one translation's success flag, its output and its collected compiler messages.
struct Result {
    bool ok;
    TranslatedShader shader;
    std::string messages;
};

// Always passes "test.fx" as the file name, which the syntax-error case expects to find in the
// messages as "test.fx:3:".
Result Translate(const std::string& source, const std::string& entry, const std::string& profile) {
    Result r;
    r.ok = TranslateHlsl(source, "test.fx", entry, profile, &r.shader, &r.messages);
    return r;
}

// "layout(location = N) <direction> <type> <name>;" declarations of the generated code,
// keyed by name.
struct Declared {
    // The location number and the GLSL type name captured from one declaration.
    uint32_t location;
    std::string type;
};
// Captures 1, 2 and 3 of the pattern are the location, the type and the name. It matches only the
// exact spacing "layout(location = N)". A later declaration with the same name overwrites an
// earlier one in the map.
std::map<std::string, Declared> LocatedDeclarations(const std::string& glsl,
                                                    const std::string& direction) {
    std::map<std::string, Declared> found;
    const std::regex pattern("layout\\(location = (\\d+)\\) " + direction + " (\\w+) (\\w+);");
    for (std::sregex_iterator it(glsl.begin(), glsl.end(), pattern), end; it != end; ++it)
        found[(*it)[3]] = {static_cast<uint32_t>(std::stoul((*it)[1])), (*it)[2]};
    return found;
}

// Declared name of a varying whose HLSL struct member is `member`.
std::map<std::string, uint32_t> VaryingsByMember(const std::string& glsl,
                                                 const std::string& direction,
                                                 const std::string& prefix) {
    std::map<std::string, uint32_t> byMember;
    for (const auto& [name, decl] : LocatedDeclarations(glsl, direction)) {
        // rfind(prefix, 0) == 0 tests whether the name starts with the prefix. The prefix is then
        // stripped, so "_entryPointOutput_uv" becomes "uv" and can be matched across stages.
        if (name.rfind(prefix, 0) == 0) byMember[name.substr(prefix.size())] = decl.location;
    }
    return byMember;
}

// Seven inputs that cover semantic indices 0 and 1, a scalar, an unsigned integer vector and an
// index on an unusual semantic. Every one feeds the result, so none is dropped as unused.
const char* kVertexInputs = R"(
struct VSIn {
    float3 pos : POSITION;
    float3 nor : NORMAL;
    float2 uv0 : TEXCOORD0;
    float2 uv1 : TEXCOORD1;
    float weight : WEIGHTS;
    uint2 bones : BONEINDICES;
    float2 tint : INSTANCECOLOR1;
};
float4 VSMain(VSIn i) : SV_Position
{
    return float4(i.pos + i.nor * i.weight, 1) +
           float4(i.uv0 + i.uv1 + i.tint + float2(i.bones), 0, 0);
}
)";

TEST(HlslTranslator, VertexInputsCarrySemanticIndexLocationAndIntegerKind) {
    Result r = Translate(kVertexInputs, "VSMain", "vs_5_0");
    ASSERT_TRUE(r.ok) << r.messages;
    // A clean program must produce no messages at all, not even warnings.
    EXPECT_EQ(r.messages, "");
    EXPECT_EQ(r.shader.stage, ShaderStage::Vertex);

    const struct {
        const char* semantic;
        uint32_t index;
        bool isUint;
        const char* glslType;
    } expected[] = {{"POSITION", 0, false, "vec3"},  {"NORMAL", 0, false, "vec3"},
                    {"TEXCOORD", 0, false, "vec2"},  {"TEXCOORD", 1, false, "vec2"},
                    {"WEIGHTS", 0, false, "float"},  {"BONEINDICES", 0, true, "uvec2"},
                    {"INSTANCECOLOR", 1, false, "vec2"}};
    // Exactly one recorded input per HLSL input; nothing extra, nothing merged.
    ASSERT_EQ(r.shader.inputs.size(), std::size(expected));

    // Each recorded location must be the one the generated code declares, with the type
    // the semantic was declared with in HLSL.
    std::map<uint32_t, std::string> typeAt;
    // Indexes the generated GLSL input declarations by location, so each recorded location can be
    // checked against what the code really declares.
    for (const auto& [name, decl] : LocatedDeclarations(r.shader.glsl, "in"))
        typeAt[decl.location] = decl.type;
    for (const auto& e : expected) {
        SCOPED_TRACE(std::string(e.semantic) + std::to_string(e.index));
        auto it = std::find_if(r.shader.inputs.begin(), r.shader.inputs.end(),
                               [&](const ShaderInput& in) {
                                   return in.semantic == e.semantic && in.semanticIndex == e.index;
                               });
        ASSERT_NE(it, r.shader.inputs.end());
        EXPECT_EQ(it->isUint, e.isUint);
        // The recorded location must be declared in the GLSL; a location the device binds but the
        // code lacks would feed nothing.
        ASSERT_EQ(typeAt.count(it->location), 1u);
        EXPECT_EQ(typeAt[it->location], e.glslType);
    }
}

// The vertex stage writes six varyings besides SV_Position. PSReordered reads four of them in a
// different member order. PSOther reads the remaining two, TEXCOORD3 and NORMAL, so a location
// scheme based on declaration order would mismatch.
const char* kVaryings = R"(
struct VSOut {
    float4 pos : SV_Position;
    float2 uv : TEXCOORD0;
    float3 nor : NORMAL;
    float4 shadowPos : SHADOWPOS;
    float depth : DEPTH;
    float4 tint : COLOR1;
    float2 detail : TEXCOORD3;
};
VSOut VSMain(float3 p : POSITION)
{
    VSOut o;
    o.pos = float4(p, 1);
    o.uv = p.xy; o.nor = p; o.shadowPos = o.pos; o.depth = p.z; o.tint = o.pos; o.detail = p.yx;
    return o;
}
struct PSInReordered {
    float4 pos : SV_Position;
    float depth : DEPTH;
    float4 tint : COLOR1;
    float4 shadowPos : SHADOWPOS;
    float2 uv : TEXCOORD0;
};
float4 PSReordered(PSInReordered i) : SV_Target
{
    return i.shadowPos * i.depth + i.tint + i.uv.xyxy;
}
struct PSInOther {
    float2 detail : TEXCOORD3;
    float3 nor : NORMAL;
};
float4 PSOther(PSInOther i) : SV_Target
{
    return float4(i.nor, i.detail.x);
}
)";

TEST(HlslTranslator, VaryingLocationsFollowSemanticsNotDeclarationOrder) {
    Result vs = Translate(kVaryings, "VSMain", "vs_5_0");
    ASSERT_TRUE(vs.ok) << vs.messages;
    // The "_entryPointOutput_" and "i_" prefixes are how the generated names look for the vertex
    // return value and for the pixel parameter named i.
    const auto outputs = VaryingsByMember(vs.shader.glsl, "out", "_entryPointOutput_");
    // Six because SV_Position becomes the built-in position, not a located output.
    ASSERT_EQ(outputs.size(), 6u) << vs.shader.glsl;

    std::vector<uint32_t> used;
    for (const auto& [member, location] : outputs) used.push_back(location);
    std::sort(used.begin(), used.end());
    // After sorting, any two equal locations would be adjacent, so adjacent_find finding nothing
    // means all six are distinct.
    EXPECT_EQ(std::adjacent_find(used.begin(), used.end()), used.end()) << "locations collide";

    for (const char* entry : {"PSReordered", "PSOther"}) {
        SCOPED_TRACE(entry);
        Result ps = Translate(kVaryings, entry, "ps_5_0");
        ASSERT_TRUE(ps.ok) << ps.messages;
        const auto inputs = VaryingsByMember(ps.shader.glsl, "in", "i_");
        ASSERT_FALSE(inputs.empty()) << ps.shader.glsl;
        for (const auto& [member, location] : inputs) {
            // Each pixel input must name a vertex output and use the same location, whatever
            // member order the pixel struct has.
            ASSERT_EQ(outputs.count(member), 1u) << member;
            EXPECT_EQ(location, outputs.at(member)) << member;
        }
    }
}

TEST(HlslTranslator, UniformBlocksBindByStageAndRegisterWithMemberOffsets) {
    const char* source = R"(
cbuffer cbFrame : register(b2)
{
    float4x4 viewProj;
    float4 lightDir;
};
cbuffer cbObject : register(b3)
{
    float4 color;
    float4 bones[4];
    float4x4 world;
};
cbuffer cbUnused : register(b5)
{
    float4 never;
};
float4 VSMain(float3 p : POSITION) : SV_Position
{
    return mul(float4(p, 1), viewProj) + lightDir;
}
float4 PSMain(float4 pos : SV_Position) : SV_Target
{
    return color + bones[3] + mul(pos, world);
}
)";
    // cbFrame is 64 bytes of matrix plus 16 of vector: 80 bytes, members at 0 and 64. cbObject is
    // 16 bytes of color, 4 × 16 of bones from 16, and a 64-byte matrix from 80: 144 bytes. Pixel
    // blocks are bound at kPixelBlockBase plus the register.
    const struct {
        const char* entry;
        const char* profile;
        const char* block;
        uint32_t reg, binding, size;
        std::vector<uint32_t> offsets;
    } cases[] = {
        {"VSMain", "vs_5_0", "cbFrame", 2, 2, 80, {0, 64}},
        {"PSMain", "ps_5_0", "cbObject", 3, kPixelBlockBase + 3, 144, {0, 16, 80}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry);
        Result r = Translate(source, c.entry, c.profile);
        ASSERT_TRUE(r.ok) << r.messages;
        // Each stage keeps only the block it reads. cbUnused and the other stage's block are
        // absent from both the list and the GLSL.
        ASSERT_EQ(r.shader.blocks.size(), 1u) << "only the used cbuffer remains";
        const UniformBlock& b = r.shader.blocks[0];
        EXPECT_EQ(b.name, c.block);
        EXPECT_EQ(b.cbufferRegister, c.reg);
        EXPECT_EQ(b.binding, c.binding);
        EXPECT_EQ(b.size, c.size);
        std::vector<uint32_t> offsets;
        for (const UniformBlockMember& m : b.members) offsets.push_back(m.offset);
        EXPECT_EQ(offsets, c.offsets);
        const std::string decl = "layout(binding = " + std::to_string(c.binding) +
                                 ", std140) uniform " + c.block;
        EXPECT_NE(r.shader.glsl.find(decl), std::string::npos) << r.shader.glsl;
    }
    // Pins kPixelBlockBase + 3 at 19, that is, kPixelBlockBase at 16.
    EXPECT_EQ(kPixelBlockBase + 3, 19u);
}

TEST(HlslTranslator, TextureAndSamplerPairsBecomeCombinedSamplersOnOwnUnits) {
    // Shared declarations: two textures, two plain samplers and one comparison sampler, prefixed
    // to each case's entry point.
    const std::string declarations = R"(
Texture2D tex0 : register(t0);
Texture2D shadowMap : register(t1);
SamplerState wrap : register(s0);
SamplerComparisonState shadowCmp : register(s1);
SamplerState clampS : register(s2);
)";
    // Only the texture register, sampler register and comparison flag of the expected rows are
    // compared; units are checked by the consecutive-from-base rule instead.
    const struct {
        const char* name;
        const char* profile;
        const char* body;
        std::vector<CombinedSampler> expected; // sorted by (texture, sampler) register
    } cases[] = {
        {"one texture, one sampler", "ps_5_0",
         "float4 E(float2 uv : TEXCOORD0) : SV_Target { return tex0.Sample(wrap, uv); }",
         {{0, 0, 0, false}}},
        {"comparison sampler", "ps_5_0",
         "float4 E(float3 p : TEXCOORD0) : SV_Target"
         " { return shadowMap.SampleCmpLevelZero(shadowCmp, p.xy, p.z); }",
         {{0, 1, 1, true}}},
        {"one texture, two samplers", "ps_5_0",
         "float4 E(float2 uv : TEXCOORD0) : SV_Target"
         " { return tex0.Sample(wrap, uv) + tex0.Sample(clampS, uv * 2); }",
         {{0, 0, 0, false}, {0, 0, 2, false}}},
        {"plain and comparison sampling", "ps_5_0",
         "float4 E(float3 p : TEXCOORD0) : SV_Target"
         " { return tex0.Sample(wrap, p.xy) * shadowMap.SampleCmpLevelZero(shadowCmp, p.xy, p.z); }",
         {{0, 0, 0, false}, {0, 1, 1, true}}},
        {"fetch without a sampler", "ps_5_0",
         "float4 E(float4 pos : SV_Position) : SV_Target { return tex0.Load(int3(pos.xy, 0)); }",
         {{0, 0, kNoSampler, false}}},
        {"vertex stage", "vs_5_0",
         "float4 E(float2 uv : TEXCOORD0) : SV_Position { return tex0.SampleLevel(wrap, uv, 0); }",
         {{kVertexUnitBase, 0, 0, false}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Result r = Translate(declarations + c.body, "E", c.profile);
        ASSERT_TRUE(r.ok) << r.messages;
        std::vector<CombinedSampler> got = r.shader.samplers;
        ASSERT_EQ(got.size(), c.expected.size()) << r.shader.glsl;

        // Units: distinct, consecutive from the stage's base; each declared with its binding.
        const uint32_t base = std::string(c.profile) == "vs_5_0" ? kVertexUnitBase : 0;
        std::vector<uint32_t> units;
        for (const CombinedSampler& s : got) {
            units.push_back(s.unit);
            // Comparison pairs must be declared as sampler2DShadow and plain ones as sampler2D,
            // each at its own unit.
            const std::string decl = "layout(binding = " + std::to_string(s.unit) +
                                     ") uniform " + (s.comparison ? "sampler2DShadow" : "sampler2D") +
                                     " ";
            EXPECT_NE(r.shader.glsl.find(decl), std::string::npos) << decl << "\n" << r.shader.glsl;
        }
        std::sort(units.begin(), units.end());
        // The units must be exactly base, base + 1, and so on. For example, two pixel pairs must
        // take units 0 and 1, with no gaps or repeats.
        for (size_t i = 0; i < units.size(); ++i) EXPECT_EQ(units[i], base + i);

        // Sorting by registers makes the comparison independent of the order in which the
        // translator lists the pairs.
        std::sort(got.begin(), got.end(), [](const CombinedSampler& a, const CombinedSampler& b) {
            return std::tie(a.textureRegister, a.samplerRegister) <
                   std::tie(b.textureRegister, b.samplerRegister);
        });
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].textureRegister, c.expected[i].textureRegister);
            EXPECT_EQ(got[i].samplerRegister, c.expected[i].samplerRegister);
            EXPECT_EQ(got[i].comparison, c.expected[i].comparison);
        }
    }
}

TEST(HlslTranslator, BothShaderModelsTranslateAlike) {
    const char* ps = "float4 PSMain(float4 c : COLOR0) : SV_Target { return c * 2; }";
    const struct {
        const char* source;
        const char* entry;
        const char* model4;
        const char* model5;
        ShaderStage stage;
    } cases[] = {{kVertexInputs, "VSMain", "vs_4_0", "vs_5_0", ShaderStage::Vertex},
                 {ps, "PSMain", "ps_4_0", "ps_5_0", ShaderStage::Pixel}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry);
        Result four = Translate(c.source, c.entry, c.model4);
        Result five = Translate(c.source, c.entry, c.model5);
        ASSERT_TRUE(four.ok) << four.messages;
        ASSERT_TRUE(five.ok) << five.messages;
        EXPECT_EQ(four.shader.stage, c.stage);
        EXPECT_EQ(five.shader.stage, c.stage);
        // The shader model must not change the output: GLSL from the 4.0 and 5.0 profiles must
        // match character for character.
        EXPECT_EQ(four.shader.glsl, five.shader.glsl);
        EXPECT_NE(four.shader.glsl.find("void main()"), std::string::npos);
    }
}

// A pixel program that samples 17 textures: 17 combined samplers.
std::string SeventeenPairs() {
    // One sampler s0 and textures t0 to t16, each sampled once: 17 distinct texture-sampler pairs.
    std::string source = "SamplerState s : register(s0);\n", sum;
    for (int i = 0; i < 17; ++i) {
        source += "Texture2D t" + std::to_string(i) + " : register(t" + std::to_string(i) + ");\n";
        sum += " + t" + std::to_string(i) + ".Sample(s, uv)";
    }
    // The sum starts from the literal 0, so every term can be added with a leading " + ".
    return source + "float4 PSMain(float2 uv : TEXCOORD0) : SV_Target { return 0" + sum + "; }\n";
}

TEST(HlslTranslator, FailuresExplainThemselves) {
    const std::string good = "float4 VSMain(float3 p : POSITION) : SV_Position { return float4(p, 1); }";
    // Each case must fail with a message containing messagePart. Under HLSL packing, a float3x3
    // takes two full 16-byte rows plus 12 bytes, so s lands at byte 44. Each element of float a[3]
    // starts a 16-byte row, but the last takes only 4 bytes, so s lands at 16 × 2 + 4 = 36. A
    // float4x4 at TEXCOORD1 spans four locations, overlapping TEXCOORD2.
    const struct {
        const char* name;
        std::string source;
        const char* entry;
        const char* profile;
        const char* messagePart;
    } cases[] = {
        {"syntax error names file and line",
         "float4 VSMain(float3 p : POSITION) : SV_Position\n{\n    return float4(p, 1) + oops;\n}\n",
         "VSMain", "vs_5_0", "test.fx:3:"},
        {"missing entry point", good, "VSMissing", "vs_5_0", "VSMissing"},
        {"unsupported profile", good, "VSMain", "gs_5_0", "gs_5_0"},
        {"cbuffer whose packing the translation cannot follow",
         "cbuffer c : register(b0) { float3x3 m; float s; };\n"
         "float4 VSMain(float3 p : POSITION) : SV_Position { return float4(mul(p, m), s); }",
         "VSMain", "vs_5_0", "member s is at byte 44 under HLSL packing"},
        {"scalar array followed by a scalar",
         "cbuffer c : register(b0) { float a[3]; float s; };\n"
         "float4 VSMain(float3 p : POSITION) : SV_Position { return float4(p, a[2] + s); }",
         "VSMain", "vs_5_0", "member s is at byte 36 under HLSL packing"},
        {"overlapping varyings",
         "struct O { float4 pos : SV_Position; float4x4 m : TEXCOORD1; float4 t : TEXCOORD2; };\n"
         "O VSMain(float3 p : POSITION) { O o; o.pos = float4(p, 1);"
         " o.m = float4x4(o.pos, o.pos, o.pos, o.pos); o.t = o.pos; return o; }",
         "VSMain", "vs_5_0", "same interpolator location"},
        {"more texture-sampler pairs than a stage has units", SeventeenPairs(), "PSMain", "ps_5_0",
         "17 texture-sampler pairs"},
        {"cbuffer register beyond the stage's slots",
         "cbuffer c : register(b14) { float4 v; };\n"
         "float4 VSMain(float3 p : POSITION) : SV_Position { return float4(p, 1) + v; }",
         "VSMain", "vs_5_0", "register b14"},
    };
    // Checks both that translation fails and that the expected words appear among the messages.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Result r = Translate(c.source, c.entry, c.profile);
        EXPECT_FALSE(r.ok);
        EXPECT_NE(r.messages.find(c.messagePart), std::string::npos) << r.messages;
    }
}

TEST(HlslTranslator, WarningOnlyProgramSucceedsWithItsWarning) {
    // The unknown attribute should raise only a warning, so translation still succeeds and
    // produces a main function.
    Result r = Translate("[unknownhint] float4 VSMain(float3 p : POSITION) : SV_Position"
                         " { return float4(p, 1); }",
                         "VSMain", "vs_5_0");
    EXPECT_TRUE(r.ok);
    EXPECT_NE(r.messages.find("WARNING"), std::string::npos) << r.messages;
    EXPECT_NE(r.shader.glsl.find("void main()"), std::string::npos);
}

// ---- byte form ----

TranslatedShader RichShader() {
    // Adds a VSRich entry to the vertex-input source that reads a cbuffer, a texture-sampler pair
    // and three inputs. Every list of the translated shader then has entries for the byte form to
    // carry.
    const std::string source = std::string(kVertexInputs) + R"(
cbuffer cbFrame : register(b1) { float4x4 m; float4 v; };
Texture2D tex0 : register(t0);
SamplerState s0 : register(s0);
float4 VSRich(float3 p : POSITION, float2 uv : TEXCOORD0, uint2 b : BONEINDICES) : SV_Position
{
    return mul(float4(p, 1), m) + v + tex0.SampleLevel(s0, uv, 0) + float(b.y);
}
)";
    Result r = Translate(source, "VSRich", "vs_5_0");
    // EXPECT rather than ASSERT, because gtest's ASSERT macros can only be used in functions
    // returning void.
    EXPECT_TRUE(r.ok) << r.messages;
    EXPECT_FALSE(r.shader.inputs.empty());
    EXPECT_FALSE(r.shader.samplers.empty());
    EXPECT_FALSE(r.shader.blocks.empty());
    return r.shader;
}

// Compares field by field and element by element in order, so a round trip must also keep the
// order of every list.
void ExpectSameShader(const TranslatedShader& a, const TranslatedShader& b) {
    EXPECT_EQ(a.stage, b.stage);
    EXPECT_EQ(a.glsl, b.glsl);
    ASSERT_EQ(a.inputs.size(), b.inputs.size());
    for (size_t i = 0; i < a.inputs.size(); ++i) {
        EXPECT_EQ(a.inputs[i].semantic, b.inputs[i].semantic);
        EXPECT_EQ(a.inputs[i].semanticIndex, b.inputs[i].semanticIndex);
        EXPECT_EQ(a.inputs[i].location, b.inputs[i].location);
        EXPECT_EQ(a.inputs[i].isUint, b.inputs[i].isUint);
    }
    ASSERT_EQ(a.samplers.size(), b.samplers.size());
    for (size_t i = 0; i < a.samplers.size(); ++i) {
        EXPECT_EQ(a.samplers[i].unit, b.samplers[i].unit);
        EXPECT_EQ(a.samplers[i].textureRegister, b.samplers[i].textureRegister);
        EXPECT_EQ(a.samplers[i].samplerRegister, b.samplers[i].samplerRegister);
        EXPECT_EQ(a.samplers[i].comparison, b.samplers[i].comparison);
    }
    ASSERT_EQ(a.blocks.size(), b.blocks.size());
    for (size_t i = 0; i < a.blocks.size(); ++i) {
        EXPECT_EQ(a.blocks[i].name, b.blocks[i].name);
        EXPECT_EQ(a.blocks[i].cbufferRegister, b.blocks[i].cbufferRegister);
        EXPECT_EQ(a.blocks[i].binding, b.blocks[i].binding);
        EXPECT_EQ(a.blocks[i].size, b.blocks[i].size);
        ASSERT_EQ(a.blocks[i].members.size(), b.blocks[i].members.size());
        for (size_t m = 0; m < a.blocks[i].members.size(); ++m) {
            EXPECT_EQ(a.blocks[i].members[m].name, b.blocks[i].members[m].name);
            EXPECT_EQ(a.blocks[i].members[m].offset, b.blocks[i].members[m].offset);
        }
    }
}

TEST(ShaderBlobFormat, RoundTripKeepsEveryField) {
    const TranslatedShader original = RichShader();
    const std::vector<uint8_t> bytes = SerializeShader(original);
    TranslatedShader back;
    ASSERT_TRUE(DeserializeShader(bytes.data(), bytes.size(), &back));
    ExpectSameShader(original, back);

    // A shader with empty input, sampler and block lists must round-trip as well.
    TranslatedShader pixel;
    pixel.stage = ShaderStage::Pixel;
    pixel.glsl = "void main() {}";
    const std::vector<uint8_t> pixelBytes = SerializeShader(pixel);
    ASSERT_TRUE(DeserializeShader(pixelBytes.data(), pixelBytes.size(), &back));
    ExpectSameShader(pixel, back);
}

TEST(ShaderBlobFormat, DamagedBlobsAreRejected) {
    const std::vector<uint8_t> bytes = SerializeShader(RichShader());
    TranslatedShader out;
    // A null pointer is rejected even with a nonzero size.
    EXPECT_FALSE(DeserializeShader(nullptr, bytes.size(), &out));
    // Every truncation, from empty up to one byte short, must fail.
    for (size_t size = 0; size < bytes.size(); ++size)
        EXPECT_FALSE(DeserializeShader(bytes.data(), size, &out)) << "truncated to " << size;

    std::vector<uint8_t> longer = bytes;
    // One extra trailing byte must also fail, so the size has to match exactly.
    longer.push_back(0);
    EXPECT_FALSE(DeserializeShader(longer.data(), longer.size(), &out));

    for (size_t at = 0; at < bytes.size(); ++at) {
        std::vector<uint8_t> damaged = bytes;
        // Flipping bit 0x20 of each byte in turn damages the header, the size, the checksum or the
        // payload; every such change must be caught.
        damaged[at] ^= 0x20;
        EXPECT_FALSE(DeserializeShader(damaged.data(), damaged.size(), &out)) << "byte " << at;
    }
}

// Blobs whose checksum is right but whose contents lie about their own lengths: the header
// is "VSH\1", the payload size and the 32-bit FNV-1a checksum of the payload.
std::vector<uint8_t> Wrap(const std::vector<uint8_t>& payload) {
    // FNV-1a over the payload: start from the offset basis, then XOR in each byte and multiply by
    // the prime, wrapping at 32 bits.
    uint32_t hash = 2166136261u;
    for (uint8_t b : payload) hash = (hash ^ b) * 16777619u;
    std::vector<uint8_t> blob = {'V', 'S', 'H', 1};
    // Size, then checksum, each written low byte first. For example, a 20-byte payload has the
    // size bytes 20, 0, 0, 0.
    for (uint32_t v : {static_cast<uint32_t>(payload.size()), hash})
        for (int i = 0; i < 4; ++i) blob.push_back(static_cast<uint8_t>(v >> (8 * i)));
    blob.insert(blob.end(), payload.begin(), payload.end());
    return blob;
}

TEST(ShaderBlobFormat, WellSealedButInconsistentContentsAreRejected) {
    // As the cases read it, the payload starts with 32-bit little-endian fields: the stage, the
    // text length, and the input, sampler and block counts. Twenty zero bytes are therefore a
    // valid vertex shader with no text and empty lists.
    const std::vector<uint8_t> emptyShader = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    const struct {
        const char* name;
        std::vector<uint8_t> payload;
        bool valid;
    } cases[] = {
        {"empty vertex shader", emptyShader, true},
        {"unknown stage", {7, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, false},
        {"text longer than the blob", {0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0x7F, 0, 0, 0, 0, 0, 0, 0, 0}, false},
        {"huge input count", {0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0}, false},
        {"huge sampler count", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x10, 0, 0, 0, 0}, false},
        {"block count without blocks", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0}, false},
        {"missing block count", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, false},
        {"flag other than 0 or 1",
         {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 5,
          0, 0, 0, 0},
         false},
    };
    // Each payload is wrapped with a correct size and checksum, so only the content checks can
    // reject it.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<uint8_t> blob = Wrap(c.payload);
        TranslatedShader out;
        EXPECT_EQ(DeserializeShader(blob.data(), blob.size(), &out), c.valid);
    }
}

// The device indexes its slot tables with these numbers, so a blob that names a unit,
// binding or register outside the binding model is no shader.
TEST(ShaderBlobFormat, NumbersOutsideTheBindingModelAreRejected) {
    const TranslatedShader rich = RichShader();
    const struct {
        const char* name;
        // Captureless lambdas convert to this plain function pointer; each one edits a copy of the
        // translated shader.
        void (*change)(TranslatedShader*);
        bool valid;
    } cases[] = {
        {"as translated", [](TranslatedShader*) {}, true},
        {"last texture unit", [](TranslatedShader* s) { s->samplers[0].unit = kTextureUnits - 1; }, true},
        {"unit past the last", [](TranslatedShader* s) { s->samplers[0].unit = kTextureUnits; }, false},
        {"texture register t128", [](TranslatedShader* s) { s->samplers[0].textureRegister = 128; }, false},
        {"sampler register s16", [](TranslatedShader* s) { s->samplers[0].samplerRegister = 16; }, false},
        {"fetch without a sampler", [](TranslatedShader* s) { s->samplers[0].samplerRegister = kNoSampler; }, true},
        {"cbuffer register b14", [](TranslatedShader* s) { s->blocks[0].cbufferRegister = 14; }, false},
        {"binding past the last", [](TranslatedShader* s) { s->blocks[0].binding = kUniformBindings; }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TranslatedShader changed = rich;
        c.change(&changed);
        // Serialising accepts any numbers, so rejection of out-of-range units, registers or
        // bindings has to happen when reading.
        const std::vector<uint8_t> blob = SerializeShader(changed);
        TranslatedShader out;
        EXPECT_EQ(DeserializeShader(blob.data(), blob.size(), &out), c.valid);
    }
}

} // namespace
