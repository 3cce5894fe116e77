/*
 * Checks the vector and matrix functions of platform/xmath.h against hand-computed results.
 * Vectors are rows multiplied on the left of matrices, so a product a * b applies a first, and the
 * fourth row carries translation. Matrices are held and stored row by row. The helpers copy SSE
 * registers out with unaligned stores into plain float arrays and compare each lane with an
 * absolute tolerance, naming the failing lane, row or column. Tables of cases run under
 * SCOPED_TRACE so that a failure names its case.
 */
#include "platform/xmath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace DirectX;

namespace {

// An absolute bound, not a relative one. It suits results up to about a hundred, so the
// pixel-sized projection results pass a looser 1e-3 instead.
constexpr float kTolerance = 1e-5f;

struct Vec4 {
    float v[4];
};

struct Mat4 {
    float m[4][4];
};

// _mm_storeu_ps is used because Vec4 is only float-aligned, while an aligned store needs 16-byte
// alignment.
Vec4 ToVec4(FXMVECTOR V) {
    Vec4 out;
    _mm_storeu_ps(out.v, V);
    return out;
}

// Register r[i] is row i, so the copy is row-major like the Mat4 initialisers.
Mat4 ToMat4(FXMMATRIX M) {
    Mat4 out;
    for (int i = 0; i < 4; ++i) _mm_storeu_ps(out.m[i], M.r[i]);
    return out;
}

// The 16 floats are read in row order, which works because m[4][4] is contiguous.
XMMATRIX FromMat4(const Mat4& m) { return XMMATRIX(&m.m[0][0]); }

void ExpectVectorNear(FXMVECTOR actual, const Vec4& expected, float tolerance = kTolerance) {
    const Vec4 a = ToVec4(actual);
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(a.v[i], expected.v[i], tolerance) << "lane " << i;
}

// Compares x, y, z only, for results whose w is not part of the contract under test.
void ExpectVector3Near(FXMVECTOR actual, float x, float y, float z, float tolerance = kTolerance) {
    const Vec4 a = ToVec4(actual);
    EXPECT_NEAR(a.v[0], x, tolerance);
    EXPECT_NEAR(a.v[1], y, tolerance);
    EXPECT_NEAR(a.v[2], z, tolerance);
}

void ExpectMatrixNear(FXMMATRIX actual, const Mat4& expected, float tolerance = kTolerance) {
    const Mat4 a = ToMat4(actual);
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            EXPECT_NEAR(a.m[i][j], expected.m[i][j], tolerance) << "row " << i << " column " << j;
}

const Mat4 kIdentity = {{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};
// Each row differs from the one before by (4, 4, 4, 4), so this matrix is singular, which the
// singular-inverse test relies on.
const Mat4 kDense = {{{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}, {13, 14, 15, 16}}};
// Shear x by y, scale z by 2, move x by 3.
const Mat4 kShear = {{{1, 2, 0, 0}, {0, 1, 0, 0}, {0, 0, 2, 0}, {3, 0, 0, 1}}};
// Quarter turn in the xy plane, then move z by 5.
const Mat4 kTurn = {{{0, 1, 0, 0}, {-1, 0, 0, 0}, {0, 0, 1, 0}, {0, 0, 5, 1}}};

// ---------------------------------------------------------------------------------------------
// Matrix algebra
// ---------------------------------------------------------------------------------------------

TEST(XMathMatrix, MultiplyKnownProductsInTheirOrder) {
    // Products follow row vectors. Row 0 of shear x turn is 1 * (0, 1, 0, 0) + 2 * (-1, 0, 0, 0) =
    // (-2, 1, 0, 0). The two orders give different products, so swapped operands show up here.
    struct Case {
        const char* name;
        Mat4 a, b, product;
    };
    const std::vector<Case> cases = {
        {"shear x turn", kShear, kTurn, {{{-2, 1, 0, 0}, {-1, 0, 0, 0}, {0, 0, 2, 0}, {0, 3, 5, 1}}}},
        {"turn x shear", kTurn, kShear, {{{0, 1, 0, 0}, {-1, -2, 0, 0}, {0, 0, 2, 0}, {3, 0, 10, 1}}}},
        {"dense x turn", kDense, kTurn,
         {{{-2, 1, 23, 4}, {-6, 5, 47, 8}, {-10, 9, 71, 12}, {-14, 13, 95, 16}}}},
        {"dense x identity", kDense, kIdentity, kDense},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The function, operator* and operator*= must all give the same product.
        ExpectMatrixNear(XMMatrixMultiply(FromMat4(c.a), FromMat4(c.b)), c.product);
        ExpectMatrixNear(FromMat4(c.a) * FromMat4(c.b), c.product);
        XMMATRIX accumulated = FromMat4(c.a);
        accumulated *= FromMat4(c.b);
        ExpectMatrixNear(accumulated, c.product);
    }
}

TEST(XMathMatrix, TransposeSwapsRowsAndColumns) {
    const Mat4 expected = {{{1, 5, 9, 13}, {2, 6, 10, 14}, {3, 7, 11, 15}, {4, 8, 12, 16}}};
    ExpectMatrixNear(XMMatrixTranspose(FromMat4(kDense)), expected);
    ExpectMatrixNear(XMMatrixTranspose(XMMatrixTranspose(FromMat4(kDense))), kDense);
}

// The determinant comes back replicated in all four lanes and must equal XMMatrixDeterminant. The
// inverse is checked from both sides, and passing nullptr for the determinant must not change it.
TEST(XMathMatrix, InverseUndoesTheMatrixAndReportsTheDeterminant) {
    struct Case {
        const char* name;
        Mat4 m;
        float determinant;
    };
    const std::vector<Case> cases = {
        {"scale and move", {{{2, 0, 0, 0}, {0, 4, 0, 0}, {0, 0, 5, 0}, {1, 2, 3, 1}}}, 40.0f},
        {"dense", {{{2, -1, 1, 3}, {1, 3, -2, 1}, {4, 1, 4, -1}, {1, 2, 1, 5}}}, 217.0f},
        // Zeros on the whole diagonal: an elimination without pivoting would divide by zero.
        {"permutation", {{{0, 2, 0, 0}, {1, 0, 0, 0}, {0, 0, 0, 3}, {0, 0, 4, 0}}}, 24.0f},
        {"shear", kShear, 2.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const XMMATRIX m = FromMat4(c.m);
        XMVECTOR determinant;
        const XMMATRIX inverse = XMMatrixInverse(&determinant, m);
        ExpectVectorNear(determinant, {{c.determinant, c.determinant, c.determinant, c.determinant}});
        ExpectVectorNear(XMMatrixDeterminant(m), ToVec4(determinant));
        ExpectMatrixNear(inverse * m, kIdentity);
        ExpectMatrixNear(m * inverse, kIdentity);
        ExpectMatrixNear(XMMatrixInverse(nullptr, m), ToMat4(inverse));
    }
}

// For scale and move, the translation row inverts to minus the translation divided by the scale:
// -(1/2, 2/4, 3/5) = (-0.5, -0.5, -0.6). The permutation's inverse is its transpose with each
// nonzero entry replaced by its reciprocal.
TEST(XMathMatrix, InverseOfKnownMatrices) {
    struct Case {
        const char* name;
        Mat4 m, inverse;
    };
    const std::vector<Case> cases = {
        {"scale and move",
         {{{2, 0, 0, 0}, {0, 4, 0, 0}, {0, 0, 5, 0}, {1, 2, 3, 1}}},
         {{{0.5f, 0, 0, 0}, {0, 0.25f, 0, 0}, {0, 0, 0.2f, 0}, {-0.5f, -0.5f, -0.6f, 1}}}},
        {"permutation",
         {{{0, 2, 0, 0}, {1, 0, 0, 0}, {0, 0, 0, 3}, {0, 0, 4, 0}}},
         {{{0, 1, 0, 0}, {0.5f, 0, 0, 0}, {0, 0, 0, 0.25f}, {0, 0, 1.0f / 3.0f, 0}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectMatrixNear(XMMatrixInverse(nullptr, FromMat4(c.m)), c.inverse);
    }
}

// Only the determinant is checked here; what the inverse holds for a singular matrix is not part
// of this contract.
TEST(XMathMatrix, SingularMatrixReportsZeroDeterminant) {
    XMVECTOR determinant;
    XMMatrixInverse(&determinant, FromMat4(kDense));
    EXPECT_NEAR(XMVectorGetX(determinant), 0.0f, kTolerance);
}

// _12 is row 1, column 2 and _41 is row 4, column 1, both counted from 1, while m[2][3] counts
// from 0. The 3x3 store keeps the upper-left block, and the load fills the fourth column with
// zeros and the fourth row with (0, 0, 0, 1).
TEST(XMathMatrix, Float4x4StoresRowsInOrder) {
    XMFLOAT4X4 stored;
    XMStoreFloat4x4(&stored, FromMat4(kDense));
    EXPECT_EQ(stored._12, 2.0f);
    EXPECT_EQ(stored._41, 13.0f);
    EXPECT_EQ(stored.m[2][3], 12.0f);
    ExpectMatrixNear(XMLoadFloat4x4(&stored), kDense);

    XMFLOAT3X3 upper;
    XMStoreFloat3x3(&upper, FromMat4(kDense));
    EXPECT_EQ(upper._23, 7.0f);
    ExpectMatrixNear(XMLoadFloat3x3(&upper),
                     {{{1, 2, 3, 0}, {5, 6, 7, 0}, {9, 10, 11, 0}, {0, 0, 0, 1}}});
}

// ---------------------------------------------------------------------------------------------
// Rotations, translation, scaling applied to points
// ---------------------------------------------------------------------------------------------

TEST(XMathTransform, PointsThroughBasicMatrices) {
    // Rotations are left-handed: a positive quarter turn about y takes +x to -z and +z to +x.
    // Order matters: scaling then moving gives (2, 6, 12) + (10, 20, 30) = (12, 26, 42), while
    // moving first gives (11, 22, 33) scaled to (22, 66, 132).
    struct Case {
        const char* name;
        XMMATRIX m;
        XMFLOAT3 point;
        XMFLOAT3 expected;
    };
    const std::vector<Case> cases = {
        {"rotation y, x axis", XMMatrixRotationY(XM_PIDIV2), {1, 0, 0}, {0, 0, -1}},
        {"rotation y, z axis", XMMatrixRotationY(XM_PIDIV2), {0, 0, 1}, {1, 0, 0}},
        {"rotation y, y axis stays", XMMatrixRotationY(XM_PIDIV2), {0, 3, 0}, {0, 3, 0}},
        {"rotation x", XMMatrixRotationX(XM_PIDIV2), {0, 1, 0}, {0, 0, 1}},
        {"rotation z", XMMatrixRotationZ(XM_PIDIV2), {1, 0, 0}, {0, 1, 0}},
        {"rotation y half turn", XMMatrixRotationY(XM_PI), {1, 2, 3}, {-1, 2, -3}},
        {"scaling", XMMatrixScaling(2, 3, 4), {1, 2, 3}, {2, 6, 12}},
        {"translation", XMMatrixTranslation(10, 20, 30), {1, 2, 3}, {11, 22, 33}},
        {"scale then move", XMMatrixScaling(2, 3, 4) * XMMatrixTranslation(10, 20, 30), {1, 2, 3},
         {12, 26, 42}},
        {"move then scale", XMMatrixTranslation(10, 20, 30) * XMMatrixScaling(2, 3, 4), {1, 2, 3},
         {22, 66, 132}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const XMVECTOR p = XMLoadFloat3(&c.point);
        // Every matrix here has (0, 0, 0, 1) as its last column, so w stays 1.
        ExpectVectorNear(XMVector3Transform(p, c.m), {{c.expected.x, c.expected.y, c.expected.z, 1}});
    }
}

// XMVector3Transform returns the plain row product with its w. XMVector3TransformCoord divides
// that product by w: (2, 4, 6) / 2 = (1, 2, 3), with w 1.
TEST(XMathTransform, TransformCoordDividesByWAndTransformDoesNot) {
    // Every point gets w = 2.
    const XMMATRIX halving(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 2);
    const XMVECTOR p = XMVectorSet(2, 4, 6, 1);
    ExpectVectorNear(XMVector3Transform(p, halving), {{2, 4, 6, 2}});
    ExpectVectorNear(XMVector3TransformCoord(p, halving), {{1, 2, 3, 1}});
    // The input w does not matter to either: the point is taken as (x, y, z, 1).
    ExpectVectorNear(XMVector3TransformCoord(XMVectorSetW(p, 7), halving), {{1, 2, 3, 1}});
    // The four-component transform uses the input w.
    ExpectVectorNear(XMVector4Transform(XMVectorSetW(p, 0.5f), halving), {{2, 4, 6, 1}});
}

// A direction uses only the upper 3x3, so the quarter turn sends (1, 0, 0) to (0, 0, -1). The full
// transform also adds the translation row, giving (5, 6, 6).
TEST(XMathTransform, TransformNormalIgnoresTranslation) {
    const XMMATRIX m = XMMatrixRotationY(XM_PIDIV2) * XMMatrixTranslation(5, 6, 7);
    const XMVECTOR v = XMVectorSet(1, 0, 0, 0);
    ExpectVector3Near(XMVector3TransformNormal(v, m), 0, 0, -1);
    ExpectVector3Near(XMVector3Transform(v, m), 5, 6, 6);
}

// The axes (2, 0, 0) and (0, 0, 5) show that the axis need not have unit length. The
// roll-pitch-yaw parameters turn about x, y and z in that order, applied as z, then x, then y. A
// quaternion product applies its first factor first, as the matrix product does.
TEST(XMathTransform, QuaternionRotationsMatchMatrixRotations) {
    struct Case {
        const char* name;
        XMVECTOR quaternion;
        XMMATRIX matrix;
    };
    const std::vector<Case> cases = {
        {"about x", XMQuaternionRotationAxis(XMVectorSet(2, 0, 0, 0), 0.7f), XMMatrixRotationX(0.7f)},
        {"about y", XMQuaternionRotationAxis(XMVectorSet(0, 1, 0, 0), -1.2f), XMMatrixRotationY(-1.2f)},
        {"about z", XMQuaternionRotationAxis(XMVectorSet(0, 0, 5, 0), 2.5f), XMMatrixRotationZ(2.5f)},
        {"roll pitch yaw", XMQuaternionRotationRollPitchYaw(0.3f, 1.1f, -0.8f),
         XMMatrixRotationRollPitchYaw(0.3f, 1.1f, -0.8f)},
        {"roll pitch yaw equals z x y", XMQuaternionRotationRollPitchYaw(-0.5f, 2.0f, 0.9f),
         XMMatrixRotationZ(0.9f) * XMMatrixRotationX(-0.5f) * XMMatrixRotationY(2.0f)},
        {"product applies the first factor first",
         XMQuaternionMultiply(XMQuaternionRotationAxis(XMVectorSet(1, 0, 0, 0), 0.4f),
                              XMQuaternionRotationAxis(XMVectorSet(0, 1, 0, 0), 1.3f)),
         XMMatrixRotationX(0.4f) * XMMatrixRotationY(1.3f)},
        {"identity", XMQuaternionIdentity(), XMMatrixIdentity()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectMatrixNear(XMMatrixRotationQuaternion(c.quaternion), ToMat4(c.matrix));
    }
}

// ---------------------------------------------------------------------------------------------
// View and projection
// ---------------------------------------------------------------------------------------------

TEST(XMathView, LookAtLHKnownRows) {
    struct Case {
        const char* name;
        XMFLOAT3 eye, target, up;
        Mat4 expected;
    };
    const std::vector<Case> cases = {
        {"behind the origin", {0, 0, -5}, {0, 0, 0}, {0, 1, 0},
         {{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 5, 1}}}},
        // Looking down -x: view x is world +z, view z is world -x.
        {"from +x", {3, 0, 0}, {0, 0, 0}, {0, 1, 0},
         {{{0, 0, -1, 0}, {0, 1, 0, 0}, {1, 0, 0, 0}, {0, 0, 3, 1}}}},
        // The up vector need not be perpendicular nor of unit length.
        {"slanted up", {1, 2, -4}, {1, 2, 0}, {0, 3, 1},
         {{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {-1, -2, 4, 1}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const XMVECTOR eye = XMLoadFloat3(&c.eye);
        const XMVECTOR target = XMLoadFloat3(&c.target);
        const XMVECTOR up = XMLoadFloat3(&c.up);
        ExpectMatrixNear(XMMatrixLookAtLH(eye, target, up), c.expected);
        // XMMatrixLookToLH, given the direction target - eye, must build the same matrix.
        ExpectMatrixNear(XMMatrixLookToLH(eye, target - eye, up), c.expected);
    }
}

// Here yScale = 1 / tan(30°) = √3. The third column gives z' = range · (z - zn) and w = z.
// Dividing, z' / w is 0 at z = zn and range · (zf - zn) / zf = 1 at z = zf.
TEST(XMathView, PerspectiveFovLHElements) {
    const float fov = XM_PI / 3.0f, aspect = 16.0f / 9.0f, zn = 0.5f, zf = 100.0f;
    const float yScale = 1.0f / std::tan(fov / 2.0f);
    const float xScale = yScale / aspect;
    const float range = zf / (zf - zn);
    const XMMATRIX p = XMMatrixPerspectiveFovLH(fov, aspect, zn, zf);
    ExpectMatrixNear(p, {{{xScale, 0, 0, 0}, {0, yScale, 0, 0}, {0, 0, range, 1},
                          {0, 0, -zn * range, 0}}});

    // w carries the view depth; depth runs from 0 at the near plane to 1 at the far plane.
    EXPECT_NEAR(XMVectorGetW(XMVector3Transform(XMVectorSet(1, 2, 7, 1), p)), 7.0f, kTolerance);
    EXPECT_NEAR(XMVectorGetZ(XMVector3TransformCoord(XMVectorSet(3, -1, zn, 1), p)), 0.0f, kTolerance);
    EXPECT_NEAR(XMVectorGetZ(XMVector3TransformCoord(XMVectorSet(3, -1, zf, 1), p)), 1.0f, kTolerance);
}

// Passing top 0 and bottom 600 flips y, so row 0 maps to +1 and row 600 to -1. Depth 6, halfway
// between 2 and 10, maps to 0.5. The centred 8 x 6 box reaches ±4 in x and ±3 in y.
TEST(XMathView, OrthographicMapsTheBoxToClipSpace) {
    struct Case {
        const char* name;
        XMMATRIX m;
        XMFLOAT3 point;
        XMFLOAT3 expected;
    };
    // Screen-style box: x 0..800 to the right, y 0 at the top, 600 at the bottom, depth 2..10.
    const XMMATRIX screen = XMMatrixOrthographicOffCenterLH(0, 800, 600, 0, 2, 10);
    const XMMATRIX centred = XMMatrixOrthographicLH(8, 6, 1, 5);
    const std::vector<Case> cases = {
        {"top-left near", screen, {0, 0, 2}, {-1, 1, 0}},
        {"bottom-right far", screen, {800, 600, 10}, {1, -1, 1}},
        {"centre middle", screen, {400, 300, 6}, {0, 0, 0.5f}},
        {"centred corner", centred, {4, 3, 1}, {1, 1, 0}},
        {"centred opposite corner", centred, {-4, -3, 5}, {-1, -1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectVectorNear(XMVector3Transform(XMLoadFloat3(&c.point), c.m),
                         {{c.expected.x, c.expected.y, c.expected.z, 1}});
    }
}

// The 90 degree field gives yScale 1 and xScale 0.75. A point on the origin's plane is 10 units
// deep, hence depthAt10. For (10, 5), pixel x = 400 + 0.75 · 400 = 700 and pixel y = 300 - 0.5 ·
// 300 = 150, since screen y runs down. The viewport origin (100, 50) adds to both, and depth maps
// to minZ + (maxZ - minZ) · depth.
TEST(XMathView, ProjectAndUnprojectThroughAKnownPipeline) {
    // 90 degree vertical view, 4:3, camera 10 units in front of the origin looking at it.
    const XMMATRIX projection = XMMatrixPerspectiveFovLH(XM_PIDIV2, 4.0f / 3.0f, 1.0f, 100.0f);
    const XMMATRIX view =
        XMMatrixLookAtLH(XMVectorSet(0, 0, -10, 1), XMVectorZero(), XMVectorSet(0, 1, 0, 0));
    const XMMATRIX world = XMMatrixIdentity();
    const float depthAt10 = (100.0f / 99.0f) * (1.0f - 1.0f / 10.0f);
    struct Case {
        const char* name;
        XMFLOAT3 point;
        float x, y, w, h, minZ, maxZ;
        XMFLOAT3 expected;
        XMMATRIX world;
    };
    const std::vector<Case> cases = {
        {"origin to the centre", {0, 0, 0}, 0, 0, 800, 600, 0, 1, {400, 300, depthAt10}, world},
        // x: 0.75 * 10 / 10 of the half width right; y: 5 / 10 of the half height up.
        {"right and up", {10, 5, 0}, 0, 0, 800, 600, 0, 1, {700, 150, depthAt10}, world},
        {"viewport offset and depth range", {10, 5, 0}, 100, 50, 800, 600, 0.25f, 0.75f,
         {800, 200, 0.25f + 0.5f * depthAt10}, world},
        {"world matrix moves the point", {0, 0, 0}, 0, 0, 800, 600, 0, 1, {700, 150, depthAt10},
         XMMatrixTranslation(10, 5, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const XMVECTOR projected = XMVector3Project(XMLoadFloat3(&c.point), c.x, c.y, c.w, c.h,
                                                    c.minZ, c.maxZ, projection, view, c.world);
        ExpectVector3Near(projected, c.expected.x, c.expected.y, c.expected.z, 1e-3f);
        const XMVECTOR back = XMVector3Unproject(projected, c.x, c.y, c.w, c.h, c.minZ, c.maxZ,
                                                 projection, view, c.world);
        // Unprojecting the projected point must recover the original within the same 1e-3 bound.
        ExpectVector3Near(back, c.point.x, c.point.y, c.point.z, 1e-3f);
    }
}

// ---------------------------------------------------------------------------------------------
// Vectors, planes, interpolation
// ---------------------------------------------------------------------------------------------

TEST(XMathVector, GeometricOperations) {
    // Dot products are replicated into every lane: 4 - 10 + 18 = 12 over three components, and 12
    // + 9 · 9 = 93 over four. The cross product is (2·6 - 3·(-5), 3·4 - 1·6, 1·(-5) - 2·4) = (27,
    // 6, -13). Lengths ignore lanes beyond their dimension, so (2, 3, 6) has length 7 despite w
    // 100.
    const XMVECTOR a = XMVectorSet(1, 2, 3, 9);
    const XMVECTOR b = XMVectorSet(4, -5, 6, 9);
    ExpectVectorNear(XMVector3Dot(a, b), {{12, 12, 12, 12}});
    ExpectVectorNear(XMVector4Dot(a, b), {{93, 93, 93, 93}});
    // The w of both inputs plays no part in the cross product, and the result's w is 0.
    ExpectVectorNear(XMVector3Cross(a, b), {{27, 6, -13, 0}});
    ExpectVectorNear(XMVector3Cross(XMVectorSet(1, 0, 0, 0), XMVectorSet(0, 1, 0, 0)), {{0, 0, 1, 0}});
    ExpectVectorNear(XMVector3LengthSq(XMVectorSet(2, 3, 6, 100)), {{49, 49, 49, 49}});
    ExpectVectorNear(XMVector3Length(XMVectorSet(2, 3, 6, 100)), {{7, 7, 7, 7}});
    ExpectVectorNear(XMVector2Length(XMVectorSet(3, 4, 100, 100)), {{5, 5, 5, 5}});
}

// XMVector3Normalize divides all four lanes by the length of x, y, z: (3, 0, 4) has length 5, so w
// 10 becomes 2. A zero-length input gives the zero vector, w included. An infinite x gives NaN, as
// ∞/∞ does.
TEST(XMathVector, NormalizeTable) {
    struct Case {
        const char* name;
        XMVECTOR(XM_CALLCONV* normalize)(FXMVECTOR);
        Vec4 input, expected;
    };
    // Taking the functions' addresses gives pointers with the XM_CALLCONV convention the Case
    // field declares.
    const auto normalize3 = &XMVector3Normalize;
    const auto normalize4 = &XMVector4Normalize;
    const std::vector<Case> cases = {
        {"3: length from x y z, all lanes divided", normalize3, {{3, 0, 4, 10}}, {{0.6f, 0, 0.8f, 2}}},
        {"3: zero vector stays zero", normalize3, {{0, 0, 0, 1}}, {{0, 0, 0, 0}}},
        {"4: all four lanes", normalize4, {{1, 1, 1, 1}}, {{0.5f, 0.5f, 0.5f, 0.5f}}},
        {"4: zero vector stays zero", normalize4, {{0, 0, 0, 0}}, {{0, 0, 0, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // _mm_loadu_ps reads the float-aligned Vec4 into a register.
        ExpectVectorNear(c.normalize(_mm_loadu_ps(c.input.v)), c.expected);
    }
    EXPECT_TRUE(std::isnan(XMVectorGetX(XMVector3Normalize(XMVectorSet(INFINITY, 0, 0, 0)))));
}

// XMPlaneNormalize divides all four coefficients by the length of (a, b, c): (0, 2, 0, -4) / 2.
// XMPlaneDotCoord takes the point's w as 1, giving the signed distance n·p + d in every lane: 3 -
// 2 = 1 and 0 - 2 = -2. A zero plane stays zero.
TEST(XMathVector, PlaneNormalizeAndDistance) {
    // The plane y = 2 written with a normal of length 2.
    const XMVECTOR plane = XMPlaneNormalize(XMVectorSet(0, 2, 0, -4));
    ExpectVectorNear(plane, {{0, 1, 0, -2}});
    ExpectVectorNear(XMPlaneDotCoord(plane, XMVectorSet(5, 3, 1, 0)), {{1, 1, 1, 1}});
    ExpectVectorNear(XMPlaneDotCoord(plane, XMVectorSet(-7, 0, 2, 0)), {{-2, -2, -2, -2}});
    ExpectVectorNear(XMPlaneNormalize(XMVectorZero()), {{0, 0, 0, 0}});
}

// Lerp computes from + t · (to - from) per lane and extrapolates outside 0..1. x is 1 + 2 · 4 = 9
// at t 2 and 1 - 2 = -1 at t -0.5. y stays 2 at every t because both ends agree.
TEST(XMathVector, LerpTable) {
    struct Case {
        float t;
        Vec4 expected;
    };
    const XMVECTOR from = XMVectorSet(1, 2, -4, 0);
    const XMVECTOR to = XMVectorSet(5, 2, 4, 8);
    const std::vector<Case> cases = {
        {0.0f, {{1, 2, -4, 0}}},
        {1.0f, {{5, 2, 4, 8}}},
        {0.25f, {{2, 2, -2, 2}}},
        {2.0f, {{9, 2, 12, 16}}},
        {-0.5f, {{-1, 2, -8, -4}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.t);
        ExpectVectorNear(XMVectorLerp(from, to, c.t), c.expected);
    }
}

// The operators must match the named functions lane by lane, and scalar multiplication works from
// either side.
TEST(XMathVector, OperatorsWorkComponentWise) {
    const XMVECTOR a = XMVectorSet(1, 2, 3, 4);
    const XMVECTOR b = XMVectorSet(2, 4, 6, 8);
    ExpectVectorNear(a + b, ToVec4(XMVectorAdd(a, b)));
    ExpectVectorNear(b - a, {{1, 2, 3, 4}});
    ExpectVectorNear(a * b, {{2, 8, 18, 32}});
    ExpectVectorNear(b / a, {{2, 2, 2, 2}});
    ExpectVectorNear(a * 3.0f, ToVec4(XMVectorScale(a, 3.0f)));
    ExpectVectorNear(0.5f * b, {{1, 2, 3, 4}});
    ExpectVectorNear(-a, ToVec4(XMVectorNegate(a)));
}

// Each result must also have unit length, and the midpoint between identity and a quarter turn is
// the eighth turn. With both ends equal, the angle between them is zero and the sine-weighted form
// is 0/0, yet the result must still be that quaternion.
TEST(XMathQuaternion, SlerpEndpointsAndMidpoint) {
    const XMVECTOR identity = XMQuaternionIdentity();
    const XMVECTOR quarterY = XMQuaternionRotationAxis(XMVectorSet(0, 1, 0, 0), XM_PIDIV2);
    const XMVECTOR eighthY = XMQuaternionRotationAxis(XMVectorSet(0, 1, 0, 0), XM_PIDIV4);
    struct Case {
        const char* name;
        XMVECTOR q0, q1;
        float t;
        XMVECTOR expected;
    };
    const std::vector<Case> cases = {
        {"start", identity, quarterY, 0.0f, identity},
        {"end", identity, quarterY, 1.0f, quarterY},
        {"midpoint", identity, quarterY, 0.5f, eighthY},
        // -q is the same rotation; the shorter arc still passes through the eighth turn.
        {"midpoint towards the negated end", identity, -quarterY, 0.5f, eighthY},
        {"nearly equal quaternions", quarterY, quarterY, 0.3f, quarterY},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const XMVECTOR result = XMQuaternionSlerp(c.q0, c.q1, c.t);
        ExpectVectorNear(result, ToVec4(c.expected));
        EXPECT_NEAR(XMVectorGetX(XMVector4Length(result)), 1.0f, kTolerance);
    }
    // A third of the way along a quarter turn about x is a 30 degree turn.
    ExpectVectorNear(
        XMQuaternionSlerp(identity, XMQuaternionRotationAxis(XMVectorSet(1, 0, 0, 0), XM_PIDIV2),
                          1.0f / 3.0f),
        ToVec4(XMQuaternionRotationAxis(XMVectorSet(1, 0, 0, 0), XM_PI / 6.0f)));
}

// The length of (1, 2, 2, 4) is √(1 + 4 + 4 + 16) = 5, so each lane is divided by 5.
TEST(XMathQuaternion, NormalizeGivesUnitLength) {
    const XMVECTOR q = XMQuaternionNormalize(XMVectorSet(1, 2, 2, 4));
    ExpectVectorNear(q, {{0.2f, 0.4f, 0.4f, 0.8f}});
}

}  // namespace
