// Vector and matrix math for the game: left-handed coordinates, row vectors (v x M, so in A x B the
// transform A applies first), angles in radians. Register values are SSE vectors; storage types are
// plain structs of floats for members, files and constant buffers.
//
// Arithmetic operators on XMVECTOR (+, -, *, / with vectors and scalars, unary -, +=, ...) are the
// compiler's own vector operators: they work component by component.
#pragma once
#include <cmath>
#include <emmintrin.h>
#include <xmmintrin.h>

#define XM_CALLCONV

namespace DirectX {

constexpr float XM_PI = 3.141592654f;
constexpr float XM_2PI = 6.283185307f;
constexpr float XM_1DIVPI = 0.318309886f;
constexpr float XM_1DIV2PI = 0.159154943f;
constexpr float XM_PIDIV2 = 1.570796327f;
constexpr float XM_PIDIV4 = 0.785398163f;

// ---------------------------------------------------------------------------------------------
// Register types
// ---------------------------------------------------------------------------------------------

typedef __m128 XMVECTOR;
typedef const XMVECTOR FXMVECTOR;
typedef const XMVECTOR GXMVECTOR;
typedef const XMVECTOR& HXMVECTOR;
typedef const XMVECTOR& CXMVECTOR;

struct XMMATRIX;
typedef const XMMATRIX& FXMMATRIX;
typedef const XMMATRIX& CXMMATRIX;

inline XMMATRIX XM_CALLCONV XMMatrixMultiply(FXMMATRIX M1, CXMMATRIX M2);

struct alignas(16) XMMATRIX {
    XMVECTOR r[4];

    XMMATRIX() = default;
    XMMATRIX(FXMVECTOR R0, FXMVECTOR R1, FXMVECTOR R2, CXMVECTOR R3) : r{R0, R1, R2, R3} {}
    XMMATRIX(float m00, float m01, float m02, float m03,
             float m10, float m11, float m12, float m13,
             float m20, float m21, float m22, float m23,
             float m30, float m31, float m32, float m33)
        : r{_mm_set_ps(m03, m02, m01, m00), _mm_set_ps(m13, m12, m11, m10),
            _mm_set_ps(m23, m22, m21, m20), _mm_set_ps(m33, m32, m31, m30)} {}
    // Reads 16 floats, row after row.
    explicit XMMATRIX(const float* pArray)
        : r{_mm_loadu_ps(pArray), _mm_loadu_ps(pArray + 4), _mm_loadu_ps(pArray + 8),
            _mm_loadu_ps(pArray + 12)} {}

    XMMATRIX operator+() const { return *this; }
    XMMATRIX operator-() const { return XMMATRIX(-r[0], -r[1], -r[2], -r[3]); }

    XMMATRIX& operator+=(FXMMATRIX M) {
        for (int i = 0; i < 4; ++i) r[i] += M.r[i];
        return *this;
    }
    XMMATRIX& operator-=(FXMMATRIX M) {
        for (int i = 0; i < 4; ++i) r[i] -= M.r[i];
        return *this;
    }
    XMMATRIX& operator*=(FXMMATRIX M) {
        *this = XMMatrixMultiply(*this, M);
        return *this;
    }
    XMMATRIX& operator*=(float S) {
        for (int i = 0; i < 4; ++i) r[i] *= S;
        return *this;
    }
    XMMATRIX& operator/=(float S) {
        for (int i = 0; i < 4; ++i) r[i] /= S;
        return *this;
    }

    XMMATRIX operator+(FXMMATRIX M) const { return XMMATRIX(*this) += M; }
    XMMATRIX operator-(FXMMATRIX M) const { return XMMATRIX(*this) -= M; }
    XMMATRIX operator*(FXMMATRIX M) const { return XMMatrixMultiply(*this, M); }
    XMMATRIX operator*(float S) const { return XMMATRIX(*this) *= S; }
    XMMATRIX operator/(float S) const { return XMMATRIX(*this) /= S; }
    friend XMMATRIX operator*(float S, FXMMATRIX M) { return M * S; }
};

// ---------------------------------------------------------------------------------------------
// Storage types
// ---------------------------------------------------------------------------------------------

struct XMFLOAT2 {
    float x;
    float y;

    XMFLOAT2() = default;
    constexpr XMFLOAT2(float _x, float _y) : x(_x), y(_y) {}
    explicit XMFLOAT2(const float* pArray) : x(pArray[0]), y(pArray[1]) {}
};

struct XMFLOAT3 {
    float x;
    float y;
    float z;

    XMFLOAT3() = default;
    constexpr XMFLOAT3(float _x, float _y, float _z) : x(_x), y(_y), z(_z) {}
    explicit XMFLOAT3(const float* pArray) : x(pArray[0]), y(pArray[1]), z(pArray[2]) {}
};

struct XMFLOAT4 {
    float x;
    float y;
    float z;
    float w;

    XMFLOAT4() = default;
    constexpr XMFLOAT4(float _x, float _y, float _z, float _w) : x(_x), y(_y), z(_z), w(_w) {}
    explicit XMFLOAT4(const float* pArray)
        : x(pArray[0]), y(pArray[1]), z(pArray[2]), w(pArray[3]) {}
};

struct XMFLOAT3X3 {
    union {
        struct {
            float _11, _12, _13;
            float _21, _22, _23;
            float _31, _32, _33;
        };
        float m[3][3];
    };

    XMFLOAT3X3() = default;
    constexpr XMFLOAT3X3(float m00, float m01, float m02,
                         float m10, float m11, float m12,
                         float m20, float m21, float m22)
        : _11(m00), _12(m01), _13(m02),
          _21(m10), _22(m11), _23(m12),
          _31(m20), _32(m21), _33(m22) {}

    float operator()(size_t Row, size_t Column) const { return m[Row][Column]; }
    float& operator()(size_t Row, size_t Column) { return m[Row][Column]; }
};

struct XMFLOAT4X4 {
    union {
        struct {
            float _11, _12, _13, _14;
            float _21, _22, _23, _24;
            float _31, _32, _33, _34;
            float _41, _42, _43, _44;
        };
        float m[4][4];
    };

    XMFLOAT4X4() = default;
    constexpr XMFLOAT4X4(float m00, float m01, float m02, float m03,
                         float m10, float m11, float m12, float m13,
                         float m20, float m21, float m22, float m23,
                         float m30, float m31, float m32, float m33)
        : _11(m00), _12(m01), _13(m02), _14(m03),
          _21(m10), _22(m11), _23(m12), _24(m13),
          _31(m20), _32(m21), _33(m22), _34(m23),
          _41(m30), _42(m31), _43(m32), _44(m33) {}

    float operator()(size_t Row, size_t Column) const { return m[Row][Column]; }
    float& operator()(size_t Row, size_t Column) { return m[Row][Column]; }
};

// ---------------------------------------------------------------------------------------------
// CPU check
// ---------------------------------------------------------------------------------------------

// True when the processor runs the SSE and SSE2 instructions this library is built on.
inline bool XMVerifyCPUSupport() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("sse") && __builtin_cpu_supports("sse2");
}

// ---------------------------------------------------------------------------------------------
// Scalars
// ---------------------------------------------------------------------------------------------

constexpr float XMConvertToRadians(float fDegrees) { return fDegrees * (XM_PI / 180.0f); }
constexpr float XMConvertToDegrees(float fRadians) { return fRadians * (180.0f / XM_PI); }

inline float XMScalarSin(float Value) { return std::sin(Value); }
inline float XMScalarCos(float Value) { return std::cos(Value); }
inline void XMScalarSinCos(float* pSin, float* pCos, float Value) {
    *pSin = std::sin(Value);
    *pCos = std::cos(Value);
}

// ---------------------------------------------------------------------------------------------
// Construction, access, load and store
// ---------------------------------------------------------------------------------------------

inline XMVECTOR XM_CALLCONV XMVectorSet(float x, float y, float z, float w) {
    return _mm_set_ps(w, z, y, x);
}
inline XMVECTOR XM_CALLCONV XMVectorZero() { return _mm_setzero_ps(); }
inline XMVECTOR XM_CALLCONV XMVectorReplicate(float Value) { return _mm_set1_ps(Value); }

inline XMVECTOR XM_CALLCONV XMVectorSplatX(FXMVECTOR V) {
    return _mm_shuffle_ps(V, V, _MM_SHUFFLE(0, 0, 0, 0));
}
inline XMVECTOR XM_CALLCONV XMVectorSplatY(FXMVECTOR V) {
    return _mm_shuffle_ps(V, V, _MM_SHUFFLE(1, 1, 1, 1));
}
inline XMVECTOR XM_CALLCONV XMVectorSplatZ(FXMVECTOR V) {
    return _mm_shuffle_ps(V, V, _MM_SHUFFLE(2, 2, 2, 2));
}
inline XMVECTOR XM_CALLCONV XMVectorSplatW(FXMVECTOR V) {
    return _mm_shuffle_ps(V, V, _MM_SHUFFLE(3, 3, 3, 3));
}

inline float XM_CALLCONV XMVectorGetX(FXMVECTOR V) { return _mm_cvtss_f32(V); }
inline float XM_CALLCONV XMVectorGetY(FXMVECTOR V) { return _mm_cvtss_f32(XMVectorSplatY(V)); }
inline float XM_CALLCONV XMVectorGetZ(FXMVECTOR V) { return _mm_cvtss_f32(XMVectorSplatZ(V)); }
inline float XM_CALLCONV XMVectorGetW(FXMVECTOR V) { return _mm_cvtss_f32(XMVectorSplatW(V)); }

namespace detail {
// Returns V with lane Index replaced by Value.
inline XMVECTOR XM_CALLCONV SetLane(FXMVECTOR V, int Index, float Value) {
    alignas(16) float f[4];
    _mm_store_ps(f, V);
    f[Index] = Value;
    return _mm_load_ps(f);
}
}  // namespace detail

inline XMVECTOR XM_CALLCONV XMVectorSetX(FXMVECTOR V, float x) { return detail::SetLane(V, 0, x); }
inline XMVECTOR XM_CALLCONV XMVectorSetY(FXMVECTOR V, float y) { return detail::SetLane(V, 1, y); }
inline XMVECTOR XM_CALLCONV XMVectorSetZ(FXMVECTOR V, float z) { return detail::SetLane(V, 2, z); }
inline XMVECTOR XM_CALLCONV XMVectorSetW(FXMVECTOR V, float w) { return detail::SetLane(V, 3, w); }

inline XMVECTOR XM_CALLCONV XMLoadFloat2(const XMFLOAT2* pSource) {
    return _mm_set_ps(0.0f, 0.0f, pSource->y, pSource->x);
}
inline XMVECTOR XM_CALLCONV XMLoadFloat3(const XMFLOAT3* pSource) {
    return _mm_set_ps(0.0f, pSource->z, pSource->y, pSource->x);
}
inline XMVECTOR XM_CALLCONV XMLoadFloat4(const XMFLOAT4* pSource) {
    return _mm_loadu_ps(&pSource->x);
}
inline void XM_CALLCONV XMStoreFloat2(XMFLOAT2* pDestination, FXMVECTOR V) {
    pDestination->x = XMVectorGetX(V);
    pDestination->y = XMVectorGetY(V);
}
inline void XM_CALLCONV XMStoreFloat3(XMFLOAT3* pDestination, FXMVECTOR V) {
    pDestination->x = XMVectorGetX(V);
    pDestination->y = XMVectorGetY(V);
    pDestination->z = XMVectorGetZ(V);
}
inline void XM_CALLCONV XMStoreFloat4(XMFLOAT4* pDestination, FXMVECTOR V) {
    _mm_storeu_ps(&pDestination->x, V);
}

inline XMMATRIX XM_CALLCONV XMLoadFloat3x3(const XMFLOAT3X3* pSource) {
    const float(*m)[3] = pSource->m;
    return XMMATRIX(m[0][0], m[0][1], m[0][2], 0.0f,
                    m[1][0], m[1][1], m[1][2], 0.0f,
                    m[2][0], m[2][1], m[2][2], 0.0f,
                    0.0f, 0.0f, 0.0f, 1.0f);
}
inline void XM_CALLCONV XMStoreFloat3x3(XMFLOAT3X3* pDestination, FXMMATRIX M) {
    for (int i = 0; i < 3; ++i) {
        alignas(16) float row[4];
        _mm_store_ps(row, M.r[i]);
        for (int j = 0; j < 3; ++j) pDestination->m[i][j] = row[j];
    }
}
inline XMMATRIX XM_CALLCONV XMLoadFloat4x4(const XMFLOAT4X4* pSource) {
    return XMMATRIX(&pSource->m[0][0]);
}
inline void XM_CALLCONV XMStoreFloat4x4(XMFLOAT4X4* pDestination, FXMMATRIX M) {
    for (int i = 0; i < 4; ++i) _mm_storeu_ps(pDestination->m[i], M.r[i]);
}

// ---------------------------------------------------------------------------------------------
// Component-wise vector operations
// ---------------------------------------------------------------------------------------------

inline XMVECTOR XM_CALLCONV XMVectorAdd(FXMVECTOR V1, FXMVECTOR V2) { return _mm_add_ps(V1, V2); }
inline XMVECTOR XM_CALLCONV XMVectorSubtract(FXMVECTOR V1, FXMVECTOR V2) {
    return _mm_sub_ps(V1, V2);
}
inline XMVECTOR XM_CALLCONV XMVectorMultiply(FXMVECTOR V1, FXMVECTOR V2) {
    return _mm_mul_ps(V1, V2);
}
inline XMVECTOR XM_CALLCONV XMVectorDivide(FXMVECTOR V1, FXMVECTOR V2) {
    return _mm_div_ps(V1, V2);
}
// V1 * V2 + V3.
inline XMVECTOR XM_CALLCONV XMVectorMultiplyAdd(FXMVECTOR V1, FXMVECTOR V2, FXMVECTOR V3) {
    return _mm_add_ps(_mm_mul_ps(V1, V2), V3);
}
inline XMVECTOR XM_CALLCONV XMVectorScale(FXMVECTOR V, float ScaleFactor) {
    return _mm_mul_ps(V, _mm_set1_ps(ScaleFactor));
}
inline XMVECTOR XM_CALLCONV XMVectorNegate(FXMVECTOR V) { return _mm_sub_ps(_mm_setzero_ps(), V); }
// V0 + t (V1 - V0); t outside 0..1 extrapolates.
inline XMVECTOR XM_CALLCONV XMVectorLerp(FXMVECTOR V0, FXMVECTOR V1, float t) {
    return XMVectorMultiplyAdd(_mm_sub_ps(V1, V0), _mm_set1_ps(t), V0);
}

// ---------------------------------------------------------------------------------------------
// Geometric vector operations. Dots and lengths come back replicated into all four lanes.
// ---------------------------------------------------------------------------------------------

inline XMVECTOR XM_CALLCONV XMVector2Dot(FXMVECTOR V1, FXMVECTOR V2) {
    XMVECTOR p = _mm_mul_ps(V1, V2);
    return _mm_add_ps(XMVectorSplatX(p), XMVectorSplatY(p));
}
inline XMVECTOR XM_CALLCONV XMVector3Dot(FXMVECTOR V1, FXMVECTOR V2) {
    XMVECTOR p = _mm_mul_ps(V1, V2);
    return _mm_add_ps(_mm_add_ps(XMVectorSplatX(p), XMVectorSplatY(p)), XMVectorSplatZ(p));
}
inline XMVECTOR XM_CALLCONV XMVector4Dot(FXMVECTOR V1, FXMVECTOR V2) {
    XMVECTOR p = _mm_mul_ps(V1, V2);
    XMVECTOR pairs = _mm_add_ps(p, _mm_shuffle_ps(p, p, _MM_SHUFFLE(2, 3, 0, 1)));
    return _mm_add_ps(pairs, _mm_shuffle_ps(pairs, pairs, _MM_SHUFFLE(1, 0, 3, 2)));
}

inline XMVECTOR XM_CALLCONV XMVector2Length(FXMVECTOR V) { return _mm_sqrt_ps(XMVector2Dot(V, V)); }
inline XMVECTOR XM_CALLCONV XMVector3LengthSq(FXMVECTOR V) { return XMVector3Dot(V, V); }
inline XMVECTOR XM_CALLCONV XMVector3Length(FXMVECTOR V) { return _mm_sqrt_ps(XMVector3Dot(V, V)); }
inline XMVECTOR XM_CALLCONV XMVector4Length(FXMVECTOR V) { return _mm_sqrt_ps(XMVector4Dot(V, V)); }

// x, y, z of the cross product; w is 0.
inline XMVECTOR XM_CALLCONV XMVector3Cross(FXMVECTOR V1, FXMVECTOR V2) {
    XMVECTOR a_yzx = _mm_shuffle_ps(V1, V1, _MM_SHUFFLE(3, 0, 2, 1));
    XMVECTOR b_zxy = _mm_shuffle_ps(V2, V2, _MM_SHUFFLE(3, 1, 0, 2));
    XMVECTOR a_zxy = _mm_shuffle_ps(V1, V1, _MM_SHUFFLE(3, 1, 0, 2));
    XMVECTOR b_yzx = _mm_shuffle_ps(V2, V2, _MM_SHUFFLE(3, 0, 2, 1));
    XMVECTOR cross = _mm_sub_ps(_mm_mul_ps(a_yzx, b_zxy), _mm_mul_ps(a_zxy, b_yzx));
    const XMVECTOR maskXYZ = _mm_castsi128_ps(_mm_set_epi32(0, -1, -1, -1));
    return _mm_and_ps(cross, maskXYZ);
}

namespace detail {
// Divides all four lanes of V by the square root of LengthSq (replicated). A zero length gives
// the zero vector; an infinite length gives quiet NaNs.
inline XMVECTOR XM_CALLCONV DivideByLength(FXMVECTOR V, FXMVECTOR LengthSq) {
    XMVECTOR length = _mm_sqrt_ps(LengthSq);
    XMVECTOR result = _mm_and_ps(_mm_div_ps(V, length), _mm_cmpneq_ps(length, _mm_setzero_ps()));
    XMVECTOR finite = _mm_cmpneq_ps(LengthSq, _mm_set1_ps(INFINITY));
    return _mm_or_ps(_mm_and_ps(finite, result), _mm_andnot_ps(finite, _mm_set1_ps(NAN)));
}
}  // namespace detail

// Divides all four components by the length of x, y, z.
inline XMVECTOR XM_CALLCONV XMVector3Normalize(FXMVECTOR V) {
    return detail::DivideByLength(V, XMVector3Dot(V, V));
}
inline XMVECTOR XM_CALLCONV XMVector4Normalize(FXMVECTOR V) {
    return detail::DivideByLength(V, XMVector4Dot(V, V));
}

// ---------------------------------------------------------------------------------------------
// Transforming vectors by matrices (row vector on the left)
// ---------------------------------------------------------------------------------------------

// (x, y, z, w) x M.
inline XMVECTOR XM_CALLCONV XMVector4Transform(FXMVECTOR V, FXMMATRIX M) {
    XMVECTOR result = _mm_mul_ps(XMVectorSplatX(V), M.r[0]);
    result = XMVectorMultiplyAdd(XMVectorSplatY(V), M.r[1], result);
    result = XMVectorMultiplyAdd(XMVectorSplatZ(V), M.r[2], result);
    return XMVectorMultiplyAdd(XMVectorSplatW(V), M.r[3], result);
}
// (x, y, z, 1) x M, without the division by w.
inline XMVECTOR XM_CALLCONV XMVector3Transform(FXMVECTOR V, FXMMATRIX M) {
    XMVECTOR result = XMVectorMultiplyAdd(XMVectorSplatX(V), M.r[0], M.r[3]);
    result = XMVectorMultiplyAdd(XMVectorSplatY(V), M.r[1], result);
    return XMVectorMultiplyAdd(XMVectorSplatZ(V), M.r[2], result);
}
// (x, y, z, 1) x M divided by its w; the result's w is 1.
inline XMVECTOR XM_CALLCONV XMVector3TransformCoord(FXMVECTOR V, FXMMATRIX M) {
    XMVECTOR result = XMVector3Transform(V, M);
    return _mm_div_ps(result, XMVectorSplatW(result));
}
// (x, y, z, 0) x M: directions, untouched by the translation row.
inline XMVECTOR XM_CALLCONV XMVector3TransformNormal(FXMVECTOR V, FXMMATRIX M) {
    XMVECTOR result = _mm_mul_ps(XMVectorSplatX(V), M.r[0]);
    result = XMVectorMultiplyAdd(XMVectorSplatY(V), M.r[1], result);
    return XMVectorMultiplyAdd(XMVectorSplatZ(V), M.r[2], result);
}

// ---------------------------------------------------------------------------------------------
// Matrices
// ---------------------------------------------------------------------------------------------

inline XMMATRIX XM_CALLCONV XMMatrixIdentity() {
    return XMMATRIX(1.0f, 0.0f, 0.0f, 0.0f,
                    0.0f, 1.0f, 0.0f, 0.0f,
                    0.0f, 0.0f, 1.0f, 0.0f,
                    0.0f, 0.0f, 0.0f, 1.0f);
}

// M1 x M2: M1 applies first.
inline XMMATRIX XM_CALLCONV XMMatrixMultiply(FXMMATRIX M1, CXMMATRIX M2) {
    return XMMATRIX(XMVector4Transform(M1.r[0], M2), XMVector4Transform(M1.r[1], M2),
                    XMVector4Transform(M1.r[2], M2), XMVector4Transform(M1.r[3], M2));
}

inline XMMATRIX XM_CALLCONV XMMatrixTranspose(FXMMATRIX M) {
    XMVECTOR r0 = M.r[0], r1 = M.r[1], r2 = M.r[2], r3 = M.r[3];
    _MM_TRANSPOSE4_PS(r0, r1, r2, r3);
    return XMMATRIX(r0, r1, r2, r3);
}

namespace detail {
// The 2x2 minors of the top two and bottom two rows, from which both the determinant and the
// adjugate of a 4x4 matrix follow.
struct Minors {
    float a[4][4];
    float s[6];
    float c[6];
    float det;

    explicit Minors(FXMMATRIX M) {
        for (int i = 0; i < 4; ++i) _mm_storeu_ps(a[i], M.r[i]);
        s[0] = a[0][0] * a[1][1] - a[1][0] * a[0][1];
        s[1] = a[0][0] * a[1][2] - a[1][0] * a[0][2];
        s[2] = a[0][0] * a[1][3] - a[1][0] * a[0][3];
        s[3] = a[0][1] * a[1][2] - a[1][1] * a[0][2];
        s[4] = a[0][1] * a[1][3] - a[1][1] * a[0][3];
        s[5] = a[0][2] * a[1][3] - a[1][2] * a[0][3];
        c[0] = a[2][0] * a[3][1] - a[3][0] * a[2][1];
        c[1] = a[2][0] * a[3][2] - a[3][0] * a[2][2];
        c[2] = a[2][0] * a[3][3] - a[3][0] * a[2][3];
        c[3] = a[2][1] * a[3][2] - a[3][1] * a[2][2];
        c[4] = a[2][1] * a[3][3] - a[3][1] * a[2][3];
        c[5] = a[2][2] * a[3][3] - a[3][2] * a[2][3];
        det = s[0] * c[5] - s[1] * c[4] + s[2] * c[3] + s[3] * c[2] - s[4] * c[1] + s[5] * c[0];
    }
};
}  // namespace detail

// The determinant, replicated into all four lanes.
inline XMVECTOR XM_CALLCONV XMMatrixDeterminant(FXMMATRIX M) {
    return _mm_set1_ps(detail::Minors(M).det);
}

// The inverse of M; the determinant goes to *pDeterminant (replicated) when it is not null. A
// singular matrix has no inverse: its determinant is 0 and the result is infinite or NaN.
inline XMMATRIX XM_CALLCONV XMMatrixInverse(XMVECTOR* pDeterminant, FXMMATRIX M) {
    const detail::Minors n(M);
    const float(&a)[4][4] = n.a;
    const float* s = n.s;
    const float* c = n.c;
    if (pDeterminant) *pDeterminant = _mm_set1_ps(n.det);
    XMMATRIX adjugate(
        a[1][1] * c[5] - a[1][2] * c[4] + a[1][3] * c[3],
        -a[0][1] * c[5] + a[0][2] * c[4] - a[0][3] * c[3],
        a[3][1] * s[5] - a[3][2] * s[4] + a[3][3] * s[3],
        -a[2][1] * s[5] + a[2][2] * s[4] - a[2][3] * s[3],

        -a[1][0] * c[5] + a[1][2] * c[2] - a[1][3] * c[1],
        a[0][0] * c[5] - a[0][2] * c[2] + a[0][3] * c[1],
        -a[3][0] * s[5] + a[3][2] * s[2] - a[3][3] * s[1],
        a[2][0] * s[5] - a[2][2] * s[2] + a[2][3] * s[1],

        a[1][0] * c[4] - a[1][1] * c[2] + a[1][3] * c[0],
        -a[0][0] * c[4] + a[0][1] * c[2] - a[0][3] * c[0],
        a[3][0] * s[4] - a[3][1] * s[2] + a[3][3] * s[0],
        -a[2][0] * s[4] + a[2][1] * s[2] - a[2][3] * s[0],

        -a[1][0] * c[3] + a[1][1] * c[1] - a[1][2] * c[0],
        a[0][0] * c[3] - a[0][1] * c[1] + a[0][2] * c[0],
        -a[3][0] * s[3] + a[3][1] * s[1] - a[3][2] * s[0],
        a[2][0] * s[3] - a[2][1] * s[1] + a[2][2] * s[0]);
    return adjugate * (1.0f / n.det);
}

inline XMMATRIX XM_CALLCONV XMMatrixScaling(float ScaleX, float ScaleY, float ScaleZ) {
    return XMMATRIX(ScaleX, 0.0f, 0.0f, 0.0f,
                    0.0f, ScaleY, 0.0f, 0.0f,
                    0.0f, 0.0f, ScaleZ, 0.0f,
                    0.0f, 0.0f, 0.0f, 1.0f);
}

inline XMMATRIX XM_CALLCONV XMMatrixTranslation(float OffsetX, float OffsetY, float OffsetZ) {
    return XMMATRIX(1.0f, 0.0f, 0.0f, 0.0f,
                    0.0f, 1.0f, 0.0f, 0.0f,
                    0.0f, 0.0f, 1.0f, 0.0f,
                    OffsetX, OffsetY, OffsetZ, 1.0f);
}

// Rotations turn clockwise when looking along the axis towards the origin.
inline XMMATRIX XM_CALLCONV XMMatrixRotationX(float Angle) {
    const float s = std::sin(Angle), c = std::cos(Angle);
    return XMMATRIX(1.0f, 0.0f, 0.0f, 0.0f,
                    0.0f, c, s, 0.0f,
                    0.0f, -s, c, 0.0f,
                    0.0f, 0.0f, 0.0f, 1.0f);
}
inline XMMATRIX XM_CALLCONV XMMatrixRotationY(float Angle) {
    const float s = std::sin(Angle), c = std::cos(Angle);
    return XMMATRIX(c, 0.0f, -s, 0.0f,
                    0.0f, 1.0f, 0.0f, 0.0f,
                    s, 0.0f, c, 0.0f,
                    0.0f, 0.0f, 0.0f, 1.0f);
}
inline XMMATRIX XM_CALLCONV XMMatrixRotationZ(float Angle) {
    const float s = std::sin(Angle), c = std::cos(Angle);
    return XMMATRIX(c, s, 0.0f, 0.0f,
                    -s, c, 0.0f, 0.0f,
                    0.0f, 0.0f, 1.0f, 0.0f,
                    0.0f, 0.0f, 0.0f, 1.0f);
}
// Roll about z first, then pitch about x, then yaw about y.
inline XMMATRIX XM_CALLCONV XMMatrixRotationRollPitchYaw(float Pitch, float Yaw, float Roll) {
    return XMMatrixRotationZ(Roll) * XMMatrixRotationX(Pitch) * XMMatrixRotationY(Yaw);
}

// The rotation of a unit quaternion (x, y, z, w).
inline XMMATRIX XM_CALLCONV XMMatrixRotationQuaternion(FXMVECTOR Quaternion) {
    alignas(16) float q[4];
    _mm_store_ps(q, Quaternion);
    const float x = q[0], y = q[1], z = q[2], w = q[3];
    return XMMATRIX(1.0f - 2.0f * (y * y + z * z), 2.0f * (x * y + z * w), 2.0f * (x * z - y * w), 0.0f,
                    2.0f * (x * y - z * w), 1.0f - 2.0f * (x * x + z * z), 2.0f * (y * z + x * w), 0.0f,
                    2.0f * (x * z + y * w), 2.0f * (y * z - x * w), 1.0f - 2.0f * (x * x + y * y), 0.0f,
                    0.0f, 0.0f, 0.0f, 1.0f);
}

// View matrix of an eye at EyePosition looking along EyeDirection, with UpDirection roughly up.
inline XMMATRIX XM_CALLCONV XMMatrixLookToLH(FXMVECTOR EyePosition, FXMVECTOR EyeDirection,
                                             FXMVECTOR UpDirection) {
    const XMVECTOR axisZ = XMVector3Normalize(EyeDirection);
    const XMVECTOR axisX = XMVector3Normalize(XMVector3Cross(UpDirection, axisZ));
    const XMVECTOR axisY = XMVector3Cross(axisZ, axisX);
    const XMVECTOR negEye = XMVectorNegate(EyePosition);
    const float dx = XMVectorGetX(XMVector3Dot(axisX, negEye));
    const float dy = XMVectorGetX(XMVector3Dot(axisY, negEye));
    const float dz = XMVectorGetX(XMVector3Dot(axisZ, negEye));
    const XMMATRIX rows(XMVectorSetW(axisX, dx), XMVectorSetW(axisY, dy), XMVectorSetW(axisZ, dz),
                        XMVectorSet(0.0f, 0.0f, 0.0f, 1.0f));
    return XMMatrixTranspose(rows);
}
inline XMMATRIX XM_CALLCONV XMMatrixLookAtLH(FXMVECTOR EyePosition, FXMVECTOR FocusPosition,
                                             FXMVECTOR UpDirection) {
    return XMMatrixLookToLH(EyePosition, _mm_sub_ps(FocusPosition, EyePosition), UpDirection);
}

// Perspective projection to depth 0 (NearZ) .. 1 (FarZ); the view-space z ends up in w.
inline XMMATRIX XM_CALLCONV XMMatrixPerspectiveFovLH(float FovAngleY, float AspectRatio,
                                                     float NearZ, float FarZ) {
    const float height = std::cos(0.5f * FovAngleY) / std::sin(0.5f * FovAngleY);
    const float width = height / AspectRatio;
    const float range = FarZ / (FarZ - NearZ);
    return XMMATRIX(width, 0.0f, 0.0f, 0.0f,
                    0.0f, height, 0.0f, 0.0f,
                    0.0f, 0.0f, range, 1.0f,
                    0.0f, 0.0f, -range * NearZ, 0.0f);
}

// Maps the box ViewLeft..ViewRight, ViewBottom..ViewTop, NearZ..FarZ to x, y in -1..1, z in 0..1.
inline XMMATRIX XM_CALLCONV XMMatrixOrthographicOffCenterLH(float ViewLeft, float ViewRight,
                                                            float ViewBottom, float ViewTop,
                                                            float NearZ, float FarZ) {
    const float rw = 1.0f / (ViewRight - ViewLeft);
    const float rh = 1.0f / (ViewTop - ViewBottom);
    const float range = 1.0f / (FarZ - NearZ);
    return XMMATRIX(2.0f * rw, 0.0f, 0.0f, 0.0f,
                    0.0f, 2.0f * rh, 0.0f, 0.0f,
                    0.0f, 0.0f, range, 0.0f,
                    -(ViewLeft + ViewRight) * rw, -(ViewTop + ViewBottom) * rh, -range * NearZ, 1.0f);
}
// The centred box of the given width and height.
inline XMMATRIX XM_CALLCONV XMMatrixOrthographicLH(float ViewWidth, float ViewHeight, float NearZ,
                                                   float FarZ) {
    const float range = 1.0f / (FarZ - NearZ);
    return XMMATRIX(2.0f / ViewWidth, 0.0f, 0.0f, 0.0f,
                    0.0f, 2.0f / ViewHeight, 0.0f, 0.0f,
                    0.0f, 0.0f, range, 0.0f,
                    0.0f, 0.0f, -range * NearZ, 1.0f);
}

// ---------------------------------------------------------------------------------------------
// Projection to and from the screen
// ---------------------------------------------------------------------------------------------

// The point V (object space) through World x View x Projection and the viewport: x, y in pixels
// from the viewport's top-left, z in MinZ..MaxZ.
inline XMVECTOR XM_CALLCONV XMVector3Project(FXMVECTOR V, float ViewportX, float ViewportY,
                                             float ViewportWidth, float ViewportHeight,
                                             float ViewportMinZ, float ViewportMaxZ,
                                             FXMMATRIX Projection, CXMMATRIX View,
                                             CXMMATRIX World) {
    const float halfWidth = ViewportWidth * 0.5f;
    const float halfHeight = ViewportHeight * 0.5f;
    const XMVECTOR scale = XMVectorSet(halfWidth, -halfHeight, ViewportMaxZ - ViewportMinZ, 0.0f);
    const XMVECTOR offset =
        XMVectorSet(ViewportX + halfWidth, ViewportY + halfHeight, ViewportMinZ, 0.0f);
    const XMMATRIX transform = World * View * Projection;
    return XMVectorMultiplyAdd(XMVector3TransformCoord(V, transform), scale, offset);
}

// The inverse of XMVector3Project: a screen point (pixels, depth) back into object space.
inline XMVECTOR XM_CALLCONV XMVector3Unproject(FXMVECTOR V, float ViewportX, float ViewportY,
                                               float ViewportWidth, float ViewportHeight,
                                               float ViewportMinZ, float ViewportMaxZ,
                                               FXMMATRIX Projection, CXMMATRIX View,
                                               CXMMATRIX World) {
    const float halfWidth = ViewportWidth * 0.5f;
    const float halfHeight = ViewportHeight * 0.5f;
    const XMVECTOR ndc = XMVectorSet((XMVectorGetX(V) - ViewportX) / halfWidth - 1.0f,
                                     1.0f - (XMVectorGetY(V) - ViewportY) / halfHeight,
                                     (XMVectorGetZ(V) - ViewportMinZ) / (ViewportMaxZ - ViewportMinZ),
                                     0.0f);
    const XMMATRIX transform = XMMatrixInverse(nullptr, World * View * Projection);
    return XMVector3TransformCoord(ndc, transform);
}

// ---------------------------------------------------------------------------------------------
// Planes (a, b, c, d): a x + b y + c z + d = 0
// ---------------------------------------------------------------------------------------------

// Scales the plane so that (a, b, c) has unit length; a plane with a zero normal stays zero.
inline XMVECTOR XM_CALLCONV XMPlaneNormalize(FXMVECTOR P) {
    const float length = std::sqrt(XMVectorGetX(XMVector3Dot(P, P)));
    return XMVectorScale(P, length > 0.0f ? 1.0f / length : 0.0f);
}
// a x + b y + c z + d, replicated: the signed distance of V from a normalised plane.
inline XMVECTOR XM_CALLCONV XMPlaneDotCoord(FXMVECTOR P, FXMVECTOR V) {
    return XMVector4Dot(P, XMVectorSetW(V, 1.0f));
}

// ---------------------------------------------------------------------------------------------
// Quaternions (x, y, z, w), w the scalar part
// ---------------------------------------------------------------------------------------------

inline XMVECTOR XM_CALLCONV XMQuaternionIdentity() { return _mm_set_ps(1.0f, 0.0f, 0.0f, 0.0f); }

inline XMVECTOR XM_CALLCONV XMQuaternionNormalize(FXMVECTOR Q) { return XMVector4Normalize(Q); }

// The rotation Q1 followed by the rotation Q2 (the product Q2 Q1).
inline XMVECTOR XM_CALLCONV XMQuaternionMultiply(FXMVECTOR Q1, FXMVECTOR Q2) {
    alignas(16) float a[4], b[4];
    _mm_store_ps(a, Q1);
    _mm_store_ps(b, Q2);
    return XMVectorSet(b[3] * a[0] + b[0] * a[3] + b[1] * a[2] - b[2] * a[1],
                       b[3] * a[1] - b[0] * a[2] + b[1] * a[3] + b[2] * a[0],
                       b[3] * a[2] + b[0] * a[1] - b[1] * a[0] + b[2] * a[3],
                       b[3] * a[3] - b[0] * a[0] - b[1] * a[1] - b[2] * a[2]);
}

// Rotation by Angle about Axis (any length but zero).
inline XMVECTOR XM_CALLCONV XMQuaternionRotationAxis(FXMVECTOR Axis, float Angle) {
    const float s = std::sin(0.5f * Angle), c = std::cos(0.5f * Angle);
    return XMVectorSetW(XMVectorScale(XMVector3Normalize(Axis), s), c);
}

// Roll about z first, then pitch about x, then yaw about y, as XMMatrixRotationRollPitchYaw.
inline XMVECTOR XM_CALLCONV XMQuaternionRotationRollPitchYaw(float Pitch, float Yaw, float Roll) {
    const XMVECTOR roll = XMQuaternionRotationAxis(XMVectorSet(0.0f, 0.0f, 1.0f, 0.0f), Roll);
    const XMVECTOR pitch = XMQuaternionRotationAxis(XMVectorSet(1.0f, 0.0f, 0.0f, 0.0f), Pitch);
    const XMVECTOR yaw = XMQuaternionRotationAxis(XMVectorSet(0.0f, 1.0f, 0.0f, 0.0f), Yaw);
    return XMQuaternionMultiply(XMQuaternionMultiply(roll, pitch), yaw);
}

// Spherical interpolation from Q0 (t = 0) to Q1 (t = 1) along the shorter arc. Nearly equal
// quaternions are interpolated linearly.
inline XMVECTOR XM_CALLCONV XMQuaternionSlerp(FXMVECTOR Q0, FXMVECTOR Q1, float t) {
    const float oneMinusEpsilon = 1.0f - 0.00001f;
    float cosOmega = XMVectorGetX(XMVector4Dot(Q0, Q1));
    float sign = 1.0f;
    if (cosOmega < 0.0f) {
        cosOmega = -cosOmega;
        sign = -1.0f;
    }
    float scale0 = 1.0f - t;
    float scale1 = t;
    if (cosOmega < oneMinusEpsilon) {
        const float sinOmega = std::sqrt(1.0f - cosOmega * cosOmega);
        const float omega = std::atan2(sinOmega, cosOmega);
        scale0 = std::sin((1.0f - t) * omega) / sinOmega;
        scale1 = std::sin(t * omega) / sinOmega;
    }
    return XMVectorMultiplyAdd(Q1, _mm_set1_ps(sign * scale1), XMVectorScale(Q0, scale0));
}

}  // namespace DirectX

// The angle constants are also reachable without the namespace, as plain names.
using DirectX::XM_1DIV2PI;
using DirectX::XM_1DIVPI;
using DirectX::XM_2PI;
using DirectX::XM_PI;
using DirectX::XM_PIDIV2;
using DirectX::XM_PIDIV4;
