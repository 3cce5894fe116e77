// One bone palette of a 32-bone skeleton, as a drawn instance needs it once per update:
// from one frame of one clip, and blended from two and three clips in a cross-fade.
#include "characters/AnimModel.h"

#include <benchmark/benchmark.h>

#include <cmath>

using namespace DirectX;

namespace {

// A chain of 32 bones (each the child of the one before, listed in reverse so the order
// has work to do) with three clips of 24 frames of turning keys.
class PaletteModel : public AnimModel {
public:
    PaletteModel() {
        const UINT bones = 32, frames = 24, clipCount = 3;
        bonesAmount = bones;
        parents.resize(bones);
        for (UINT b = 0; b < bones; ++b) parents[b] = b + 1 < bones ? int(b + 1) : -1;
        offsetMatrices.resize(bones);
        for (UINT b = 0; b < bones; ++b) XMStoreFloat4x4(&offsetMatrices[b], XMMatrixTranslation(0, -0.1f * b, 0));
        BuildOrder();
        for (UINT n = 0; n < clipCount; ++n) {
            Clip clip;
            clip.translations = new XMFLOAT3[frames * bones];
            clip.rotations = new XMFLOAT4[frames * bones];
            for (UINT k = 0; k < frames * bones; ++k) {
                clip.translations[k] = XMFLOAT3(0.0f, 0.1f, 0.01f * n);
                XMStoreFloat4(&clip.rotations[k],
                              XMQuaternionRotationAxis(XMVectorSet(float(n), 1.0f, 0.5f, 0.0f), 0.02f * k));
            }
            clips.push_back(std::move(clip));
        }
    }
};

void BM_BuildBones(benchmark::State& state) {
    PaletteModel model;
    XMFLOAT4X4 bones[32];
    UINT frame = 0;
    for (auto _ : state) {
        model.BuildBones(1, frame, bones);
        frame = (frame + 1) % 24;
        benchmark::DoNotOptimize(bones);
    }
}
BENCHMARK(BM_BuildBones);

void BM_BuildBlendedBones(benchmark::State& state) {
    PaletteModel model;
    XMFLOAT4X4 bones[32];
    const UINT frames[3] = {3, 11, 17};
    // Two clips in a cross-fade, or three when a play-once clip starts during one.
    const float weights[2][3] = {{0.3f, 0.7f, 0.0f}, {0.2f, 0.5f, 0.3f}};
    const float* w = weights[state.range(0) - 2];
    for (auto _ : state) {
        model.BuildBlendedBones(frames, w, bones);
        benchmark::DoNotOptimize(bones);
    }
}
BENCHMARK(BM_BuildBlendedBones)->Arg(2)->Arg(3)->ArgName("clips");

} // namespace
