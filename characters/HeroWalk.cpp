/*
 * Turns the held walking keys into a ground step in world space, turned by the camera's yaw, and
 * tests the terrain content cell under a point.
 */
#include "characters/HeroWalk.h"

#include "core/Mediator.h"
#include "platform/xmath.h"
#include "world/DynamicRegion.h"

#include <cmath>

using namespace DirectX;

namespace {
// 0.71 is close to 1/√2, so a diagonal step is about as long as a straight one: 0.71·√2 ≈ 1.004.
const float diagonalShare = 0.71f;
// π/2.
const float quarterTurn = 1.5707964f;
} // namespace

WalkStep ComputeWalkStep(const KeyboardState& keys, float camAngle, float distance) {
    float forward = float(keys.up) - float(keys.down);
    float left = float(keys.left) - float(keys.right);
    const float held = std::fabs(forward) + std::fabs(left);
    // The sum is 2 only when both axes are nonzero. Opposite keys cancel, so up with down leaves
    // forward at 0.
    if (held == 2.0f) {
        forward *= diagonalShare;
        left *= diagonalShare;
    }
    forward *= distance;
    left *= distance;
    // The camera looks along its yaw; a quarter turn more takes the x axis there.
    XMFLOAT3 step;
    // Forward is put on local x and left on local z before the rotation.
    XMStoreFloat3(&step, XMVector3Transform(XMVectorSet(forward, 0.0f, left, 0.0f),
                                            XMMatrixRotationY(camAngle + quarterTurn)));
    return WalkStep{step.x, step.z, held != 0.0f};
}

bool CellBlocksWalking(float x, float z) {
    // With no region field, every point blocks.
    if (!Mediator::regions) return true;
    const NumXY<int> slot = Mediator::ShownRegion(x, z);
    // A negative x marks a point outside the shown field.
    if (slot.x < 0) return true;
    const DynamicRegion* region = Mediator::regions[slot.x][slot.y];
    if (!region) return true;
    const NumXY<int> cell = Mediator::CellInRegion(x, z);
    return region->content[size_t(cell.x)][size_t(cell.y)].solid;
}
