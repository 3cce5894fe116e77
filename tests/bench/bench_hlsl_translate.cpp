// Start-up cost of shader translation: one textured, lit, shadowed program pair of the kind
// the effect file holds, translated per stage.
#include "platform/HlslTranslator.h"

#include <benchmark/benchmark.h>

namespace {

// The pixel stage takes nine shadow-map comparisons on a 3 x 3 grid spaced 1/2048 apart and
// divides their sum by 9. The vertex stage uses two constant buffers.
const char* kProgram = R"(
cbuffer cbufObject : register(b2) { float4x4 world; float4x4 worldViewProj; };
cbuffer cbufLight : register(b6) { float4x4 lightViewProj; float4 lightDir; float4 ambient; };
Texture2D objTexture : register(t0);
Texture2D shadowMap : register(t1);
SamplerState texSampler : register(s0);
SamplerComparisonState shadowSampler : register(s1);
struct VertexIn { float3 pos : POSITION; float3 nor : NORMAL; float2 uv : TEXCOORD0; };
struct PixelIn {
    float4 pos : SV_Position;
    float3 nor : NORMAL;
    float2 uv : TEXCOORD0;
    float4 shadowPos : TEXCOORD1;
};
PixelIn VSMain(VertexIn v)
{
    PixelIn o;
    o.pos = mul(float4(v.pos, 1), worldViewProj);
    o.nor = mul(v.nor, (float3x3)world);
    o.uv = v.uv;
    o.shadowPos = mul(mul(float4(v.pos, 1), world), lightViewProj);
    return o;
}
float4 PSMain(PixelIn i) : SV_Target
{
    float3 p = i.shadowPos.xyz / i.shadowPos.w;
    float2 uv = p.xy * float2(0.5, -0.5) + 0.5;
    float lit = 0;
    for (int y = -1; y <= 1; ++y)
        for (int x = -1; x <= 1; ++x)
            lit += shadowMap.SampleCmpLevelZero(shadowSampler, uv + float2(x, y) / 2048.0, p.z);
    float diffuse = saturate(dot(normalize(i.nor), -lightDir.xyz)) * lit / 9;
    return objTexture.Sample(texSampler, i.uv) * (ambient + diffuse);
}
)";

// Each iteration translates the whole source for one entry point and profile, reusing the same
// output and message objects. On failure the translator's messages become the skip reason and the
// loop stops.
void BM_TranslateStage(benchmark::State& state, const char* entry, const char* profile) {
    vellgl::TranslatedShader shader;
    std::string messages;
    for (auto _ : state) {
        if (!vellgl::TranslateHlsl(kProgram, "bench.fx", entry, profile, &shader, &messages)) {
            state.SkipWithError(messages.c_str());
            break;
        }
        // Keeps the generated GLSL live, so the translation cannot be optimised away.
        benchmark::DoNotOptimize(shader.glsl.data());
    }
}
// The second argument names the variant, so the two runs show up as vertex and pixel.
BENCHMARK_CAPTURE(BM_TranslateStage, vertex, "VSMain", "vs_5_0")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_TranslateStage, pixel, "PSMain", "ps_5_0")->Unit(benchmark::kMillisecond);

} // namespace
