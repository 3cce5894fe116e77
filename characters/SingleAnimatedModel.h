// One animated instance: where it stands, which way it faces and turns, which clips play
// with which weights and at which frame each clip is. The mesh, skeleton and keys belong
// to an AnimModel; an instance knows only the clip count and each clip's frame count.
#pragma once
#include "characters/BoundBox.h"
#include "platform/wintypes.h"
#include "platform/xmath.h"

#include <vector>

class SingleAnimatedModel {
public:
    SingleAnimatedModel();
    ~SingleAnimatedModel();
    SingleAnimatedModel(const SingleAnimatedModel&) = delete;
    SingleAnimatedModel& operator=(const SingleAnimatedModel&) = delete;

    // Advances clip times at Const::animationFPS, cross-fades, runs a play-once clip and
    // turns towards targetAngle; marks the palette out of date. Always true.
    bool Update(float dT);
    // Makes `clip` the current looping clip; returns its duration in seconds.
    float SetClip(int clip);
    // Plays `clip` once, then hands over to `next`; returns the duration of `clip`.
    float PlayClipOnce(int clip, int next);
    void AllocBones(UINT count);

    void SetTargetAngle(float value) { targetAngle = value; }
    void SetTurnSpeed(float value) { turnSpeed = value; }
    void SetBlendSpeed(float value) { blendSpeed = value; }
    float GetAngle() const { return angle; }

    DirectX::XMFLOAT3 position;
    std::vector<UINT> curFrames;
    std::vector<float> clipTimes;   // in frames
    std::vector<float> clipWeights; // 0 ... 1
    UINT* framesAmount;             // lent by the AnimModel that loaded the file
    UINT clipsAmount;
    int nextClip;
    int curClip;
    float angle;
    DirectX::XMFLOAT4X4 rotationMatrix;
    bool blendFinished;
    bool bonesChanged;
    DirectX::XMFLOAT4X4* boneMatrices; // owned palette
    float hitTimer;
    float maxHealth;
    float health;
    float targetAngle;
    float blendSpeed;
    float turnSpeed;
    bool playOnce;
    float playOnceLeft;

protected:
    // Sizes the three per-clip arrays: every frame and time 0, clip 0 at full weight.
    void ResetClips(UINT amount);

private:
    void AdvanceClip(size_t clip, float dT);
};
