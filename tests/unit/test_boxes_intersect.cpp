// Ground circles collide only when both are solid and they overlap by more than a touch.
#include "characters/BoundBox.h"
#include "core/Mediator.h"

#include <gtest/gtest.h>

namespace {

// Sets `solid` after Set, because Set turns it back on (see the second test).
BoundBox Box(float x, float z, float radius, bool solid = true) {
    BoundBox box;
    box.Set(x, z, radius);
    box.solid = solid;
    return box;
}

// The radii sum to 0.7, so a distance of exactly 0.7 (touching) does not overlap, while 0.69 and
// 0.6999 do. In the diagonal case, 0.5586 times the square root of 2 is about 0.79, below 0.8. A
// non-solid box never overlaps, even when the centres match.
TEST(BoxesIntersect, SolidCirclesOverlapOnlyWhenCloserThanTheirRadii) {
    const struct {
        const char* name;
        BoundBox a, b;
        bool overlap;
    } cases[] = {
        {"hero and creature just touching", Box(0, 0, 0.3f), Box(0.7f, 0, 0.4f), false},
        {"hero and creature 0.69 apart", Box(0, 0, 0.3f), Box(0.69f, 0, 0.4f), true},
        {"hero and creature 0.6999 apart", Box(0, 0, 0.3f), Box(0, 0.6999f, 0.4f), true},
        {"hero and creature 0.7001 apart", Box(0, 0, 0.3f), Box(0, 0.7001f, 0.4f), false},
        {"two creatures 0.79 apart diagonally", Box(1, 1, 0.4f), Box(1 + 0.5586f, 1 + 0.5586f, 0.4f), true},
        {"two creatures 0.8 apart", Box(-2, 5, 0.4f), Box(-2, 5.8f, 0.4f), false},
        {"same centre", Box(3, 3, 0.4f), Box(3, 3, 0.4f), true},
        {"first not solid", Box(3, 3, 0.4f, false), Box(3, 3, 0.4f), false},
        {"second not solid", Box(3, 3, 0.4f), Box(3.1f, 3, 0.4f, false), false},
        {"neither solid", Box(3, 3, 0.4f, false), Box(3, 3, 0.4f, false), false},
    };
    // Each case is checked in both argument orders, so the result must not depend on which box
    // comes first.
    for (const auto& c : cases) {
        EXPECT_EQ(Mediator::BoxesIntersect(c.a, c.b), c.overlap) << c.name;
        EXPECT_EQ(Mediator::BoxesIntersect(c.b, c.a), c.overlap) << c.name << " (swapped)";
    }
}

// A default box is solid with radius 0. Set restores solidity after it was cleared.
TEST(BoxesIntersect, ABoxSetFromCentreAndRadiusIsSolid) {
    BoundBox box;
    EXPECT_TRUE(box.solid);
    EXPECT_EQ(box.radius, 0.0f);
    box.solid = false;
    box.Set(1, 2, 0.4f);
    EXPECT_TRUE(box.solid);
    EXPECT_EQ(box.x, 1.0f);
    EXPECT_EQ(box.z, 2.0f);
}

} // namespace
