#include "characters/SingleAnimatedModel.h"

#include "core/Const.h"

#include <cmath>

using namespace DirectX;

namespace {
const float twoPi = 6.2831855f;
const float pi = 3.1415927f;

// One subtraction or addition of 2π brings an angle that strayed by less than a turn back
// into [0, 2π).
float Normalised(float a) {
    if (a >= twoPi) return a - twoPi;
    if (a < 0.0f) return a + twoPi;
    return a;
}
} // namespace

SingleAnimatedModel::SingleAnimatedModel()
    : position(0.0f, 0.0f, 0.0f), framesAmount(nullptr), clipsAmount(0), nextClip(0), curClip(0), angle(0.0f),
      blendFinished(true), bonesChanged(true), boneMatrices(nullptr), hitTimer(0.0f), maxHealth(15.0f),
      health(15.0f), targetAngle(0.0f), blendSpeed(Const::clipBlendSpeed), turnSpeed(5.0f), playOnce(false),
      playOnceLeft(0.0f) {
    XMStoreFloat4x4(&rotationMatrix, XMMatrixIdentity());
}

SingleAnimatedModel::~SingleAnimatedModel() { delete[] boneMatrices; }

void SingleAnimatedModel::ResetClips(UINT amount) {
    curFrames.assign(amount, 0);
    clipTimes.assign(amount, 0.0f);
    clipWeights.assign(amount, 0.0f);
    if (amount > 0) clipWeights[0] = 1.0f;
}

void SingleAnimatedModel::AllocBones(UINT count) {
    delete[] boneMatrices;
    boneMatrices = new XMFLOAT4X4[count];
    for (UINT k = 0; k < count; ++k) XMStoreFloat4x4(&boneMatrices[k], XMMatrixIdentity());
    bonesChanged = true;
}

void SingleAnimatedModel::AdvanceClip(size_t clip, float dT) {
    const float frames = float(framesAmount[clip]);
    float time = clipTimes[clip] + float(Const::animationFPS) * dT;
    // Clips loop. fmod takes off whole clip lengths exactly as repeated subtraction would,
    // and also after a very long step, where subtracting one length at a time could leave
    // a large float unchanged.
    if (time >= frames) time = std::fmod(time, frames);
    clipTimes[clip] = time;
    curFrames[clip] = UINT(time);
}

bool SingleAnimatedModel::Update(float dT) {
    if (blendFinished) {
        if (UINT(curClip) < clipsAmount) AdvanceClip(size_t(curClip), dT);
    } else {
        const float change = dT * blendSpeed;
        for (size_t n = 0; n < clipsAmount; ++n) {
            float w = clipWeights[n] + (int(n) == curClip ? change : -change);
            clipWeights[n] = w < 0.0f ? 0.0f : (w > 1.0f ? 1.0f : w);
        }
        for (size_t n = 0; n < clipsAmount; ++n) {
            if (clipWeights[n] == 0.0f)
                clipTimes[n] = 0.0f;
            else
                AdvanceClip(n, dT);
        }
        if (playOnce) {
            playOnceLeft -= dT;
            // The hand-over starts one cross-fade before the clip ends, so that the fade
            // completes as the clip runs out.
            if (1.0f / blendSpeed >= playOnceLeft) SetClip(nextClip);
        } else {
            bool settled = true;
            for (size_t n = 0; n < clipsAmount; ++n)
                settled = settled && clipWeights[n] == (int(n) == curClip ? 1.0f : 0.0f);
            blendFinished = settled;
        }
    }

    targetAngle = Normalised(targetAngle);
    angle = Normalised(angle);
    const float step = turnSpeed * dT;
    const float d = std::fabs(targetAngle - angle);
    // Turning the short way: across 0 when the two angles lie more than half a turn apart.
    const float direction = d > pi ? 1.0f : -1.0f;
    if (angle - targetAngle > step)
        angle += direction * step;
    else if (targetAngle - angle > step)
        angle -= direction * step;

    XMStoreFloat4x4(&rotationMatrix, XMMatrixRotationY(angle));
    bonesChanged = true;
    return true;
}

float SingleAnimatedModel::SetClip(int clip) {
    if (clip < 0 || UINT(clip) >= clipsAmount) return 0.0f;
    curClip = clip;
    blendFinished = false;
    playOnce = false;
    playOnceLeft = 0.0f;
    return float(framesAmount[clip]) / float(Const::animationFPS);
}

float SingleAnimatedModel::PlayClipOnce(int clip, int next) {
    if (clip < 0 || UINT(clip) >= clipsAmount || next < 0 || UINT(next) >= clipsAmount) return 0.0f;
    curClip = clip;
    blendFinished = false;
    nextClip = next;
    playOnce = true;
    playOnceLeft = float(framesAmount[clip]) / float(Const::animationFPS);
    return playOnceLeft;
}
