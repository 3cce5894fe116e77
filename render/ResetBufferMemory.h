// The screen matrix and screen data behind cbufReset. Two owners write it at different
// times (the camera its matrix, the in-game menu its data), so each upload repeats the
// part the caller did not pass.
#pragma once
#include "render/ShaderBuffers.h"

class ResetBufferMemory {
public:
    // A non-null argument replaces the remembered value; null keeps it. Both start zero.
    void Remember(const DirectX::XMMATRIX* matrix, const DirectX::XMFLOAT4* data) {
        if (matrix) screenMatrix = *matrix;
        if (data) screenData = *data;
    }
    // The buffer image: the transposed matrix, then the data.
    void Write(CbReset* out) const {
        StoreTransposed(&out->screenMatrix, screenMatrix);
        out->screenData = screenData;
    }

private:
    DirectX::XMMATRIX screenMatrix = DirectX::XMMATRIX(DirectX::XMVectorZero(), DirectX::XMVectorZero(),
                                                       DirectX::XMVectorZero(), DirectX::XMVectorZero());
    DirectX::XMFLOAT4 screenData = DirectX::XMFLOAT4(0.0f, 0.0f, 0.0f, 0.0f);
};
