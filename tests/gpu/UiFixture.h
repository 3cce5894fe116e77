// The screen UI on a real device: a window-sized target (800 × 600 unless resized), the
// Shader with the screen matrix for that size and blending on, as the game draws its 2-D
// layers, and read-back of the whole frame at once.
#pragma once
#include "core/Const.h"
#include "tests/gpu/ShaderFixture.h"

#include <functional>
#include <string>
#include <vector>

class UiFixture : public ShaderFixture {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(ShaderFixture::SetUp());
        SetWindow(800, 600);
    }

    // A new window size: targets of that size, the screen matrix and viewport for it. The
    // caller resets its objects as the application would.
    void SetWindow(UINT w, UINT h) {
        winDimentions = NumXY<UINT>(w, h);
        MakeTargets(w, h);
        context->OMSetRenderTargets(1, &colorView, depthView);
        D3D11_VIEWPORT viewport = {0, 0, float(w), float(h), 0, 1};
        context->RSSetViewports(1, &viewport);
        const DirectX::XMMATRIX screen =
            DirectX::XMMatrixOrthographicOffCenterLH(0.0f, float(w), float(h), 0.0f, 0.01f, 100.0f);
        ASSERT_TRUE(shader->SetResetBuffer(&screen, NULL));
        ASSERT_TRUE(shader->SetAlphaBlending(true));
        Clear(0, 0, 0, 1);
    }

    // The whole frame, row 0 at the top.
    void ReadFrame() {
        context->CopyResource(readback, colorTexture);
        D3D11_MAPPED_SUBRESOURCE mapped;
        ASSERT_TRUE(SUCCEEDED(context->Map(readback, 0, D3D11_MAP_READ, 0, &mapped)));
        frame.assign(size_t(winDimentions.x) * winDimentions.y, Rgba8{0, 0, 0, 0});
        for (UINT y = 0; y < winDimentions.y; ++y) {
            const uint8_t* row = static_cast<const uint8_t*>(mapped.pData) + y * mapped.RowPitch;
            for (UINT x = 0; x < winDimentions.x; ++x)
                frame[size_t(y) * winDimentions.x + x] = Rgba8{row[4 * x], row[4 * x + 1], row[4 * x + 2], row[4 * x + 3]};
        }
        context->Unmap(readback, 0);
    }

    const Rgba8& At(int x, int y) const { return frame[size_t(y) * winDimentions.x + x]; }

    // Pixels of the last frame read inside [x0, x1) × [y0, y1) that satisfy `test`.
    int Count(int x0, int y0, int x1, int y1, const std::function<bool(const Rgba8&)>& test) const {
        int n = 0;
        for (int y = std::max(y0, 0); y < std::min(y1, int(winDimentions.y)); ++y)
            for (int x = std::max(x0, 0); x < std::min(x1, int(winDimentions.x)); ++x)
                if (test(At(x, y))) ++n;
        return n;
    }

    std::vector<Rgba8> frame;
};
