/*
 * Finds where an eye ray meets the noise ground by sliding a point along the ray until the point's
 * height matches the ground's.
 */
#include "characters/GroundRay.h"

#include "world/SuperFunct.h"

#include <cmath>

using namespace DirectX;

GroundHit MarchToGround(const SuperFunct& ground, XMFLOAT3 origin, XMFLOAT3 direction, float distance) {
    const XMVECTOR d = XMLoadFloat3(&direction);
    XMVECTOR p = XMVectorAdd(XMLoadFloat3(&origin), XMVectorScale(d, distance));
    GroundHit hit = {XMFLOAT3(), 0, false};
    for (;;) {
        XMStoreFloat3(&hit.point, p);
        const float diff = ground.GetHeight(hit.point.x, hit.point.z) - hit.point.y;
        if (std::fabs(diff) < 0.1f) {
            hit.settled = true;
            return hit;
        }
        if (hit.steps == maxGroundSteps) return hit;
        // Moves back along the ray by the gap. For a straight-down ray at y 2 over ground at 3,
        // diff is 1 and the point rises to 3.
        p = XMVectorSubtract(p, XMVectorScale(d, diff));
        ++hit.steps;
    }
}
