// Byte layouts of the eight constant buffers the effect file reads. Every matrix is
// stored transposed, because the effect file reads its matrices column-major. Only
// 16-byte vectors and 4x4 matrices are used, so the layouts are identical on every
// shader back end; the Shader checks them against the compiled programs at start-up.
#pragma once
#include "platform/wintypes.h"
#include "platform/xmath.h"

#include <cstddef>

// Vertex b0: the skinned instance's world matrix and its bone palette.
struct CbAnimModel {
    DirectX::XMFLOAT4X4 world;
    DirectX::XMFLOAT4X4 bones[32];
};

// Vertex b1: the screen matrix and the screen data of the in-game menu.
struct CbReset {
    DirectX::XMFLOAT4X4 screenMatrix;
    DirectX::XMFLOAT4 screenData;
};

// Vertex b2.
struct CbObject {
    DirectX::XMFLOAT4X4 objectMatrix;
};

// Pixel b3: direction towards the light, w = 0.
struct CbLightVector {
    DirectX::XMFLOAT4 lightDirection;
};

// Pixel b4: text colour, RGBA.
struct CbFont {
    DirectX::XMFLOAT4 color;
};

// Vertex b5: camera position and focus (w = 1), camera-relative view x projection.
struct CbFrame {
    DirectX::XMFLOAT4 camPosition;
    DirectX::XMFLOAT4 camFocus;
    DirectX::XMFLOAT4X4 viewProj;
};

// Vertex b6: the light's camera-relative view, world view and projection.
struct CbLight {
    DirectX::XMFLOAT4X4 lightViewRelative;
    DirectX::XMFLOAT4X4 lightView;
    DirectX::XMFLOAT4X4 lightProj;
};

// Pixel b7: the shadow map's size in texels.
struct CbOnce {
    DirectX::XMFLOAT4 shadowMapSize;
};

static_assert(sizeof(CbAnimModel) == 2112, "cbufAnimModel is 2112 bytes");
static_assert(sizeof(CbReset) == 80, "cbufReset is 80 bytes");
static_assert(sizeof(CbObject) == 64, "cbufObject is 64 bytes");
static_assert(sizeof(CbLightVector) == 16, "cbufLightVector is 16 bytes");
static_assert(sizeof(CbFont) == 16, "cbufFont is 16 bytes");
static_assert(sizeof(CbFrame) == 96, "cbufFrame is 96 bytes");
static_assert(sizeof(CbLight) == 192, "cbufLight is 192 bytes");
static_assert(sizeof(CbOnce) == 16, "cbufOnce is 16 bytes");

enum class ShaderStageKind { Vertex, Pixel };

// What a compiled program must agree on for one constant buffer: its register, its size
// and the byte offset of each member in declaration order.
struct ConstantBufferLayout {
    const wchar_t* name;
    ShaderStageKind stage;
    UINT slot;
    UINT size;
    UINT memberCount;
    UINT memberOffsets[3];
};

extern const ConstantBufferLayout constantBufferLayouts[8];

// Stores the transpose of m into out.
inline void StoreTransposed(DirectX::XMFLOAT4X4* out, DirectX::FXMMATRIX m) {
    DirectX::XMStoreFloat4x4(out, DirectX::XMMatrixTranspose(m));
}
