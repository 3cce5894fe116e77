// The game's camera looking at a point of the world from close by, on a square target of a
// chosen size: where world points land on the screen, whether a pixel is covered, and
// whether what was drawn fills the silhouette of a convex shape and nothing beside it.
#pragma once
#include "characters/Helper.h"
#include "tests/gpu/ShaderFixture.h"

#include <algorithm>
#include <cmath>
#include <vector>

class WorldViewFixture : public ShaderFixture {
protected:
    // A window of size × size pixels and the camera at its closest zoom around `focus`.
    void LookAt(DirectX::XMFLOAT3 target, UINT size) {
        focus = target;
        viewSize = size;
        winDimentions = NumXY<UINT>(size, size);
        MakeTargets(size, size);
        BindView();
        bool result = false;
        if (!camera) {
            camera = new Camera(&result);
            ASSERT_TRUE(result);
        }
        ASSERT_TRUE(camera->Reset());
        mouse.wheel = 30000; // one long turn of the wheel: the closest zoom
        ASSERT_TRUE(camera->Update(0.0f, focus));
        mouse.wheel = 0;
        ASSERT_TRUE(shader->Update());
    }

    void BindView() {
        context->OMSetRenderTargets(1, &colorView, depthView);
        D3D11_VIEWPORT viewport = {0, 0, float(viewSize), float(viewSize), 0, 1};
        context->RSSetViewports(1, &viewport);
        Clear(0, 0, 0, 1);
    }

    // The whole target, row 0 at the top.
    std::vector<Rgba8> Frame() {
        context->CopyResource(readback, colorTexture);
        D3D11_MAPPED_SUBRESOURCE mapped;
        std::vector<Rgba8> pixels;
        if (FAILED(context->Map(readback, 0, D3D11_MAP_READ, 0, &mapped))) return pixels;
        for (UINT y = 0; y < viewSize; ++y) {
            const uint8_t* row = static_cast<const uint8_t*>(mapped.pData) + y * mapped.RowPitch;
            for (UINT x = 0; x < viewSize; ++x)
                pixels.push_back(Rgba8{row[4 * x], row[4 * x + 1], row[4 * x + 2], row[4 * x + 3]});
        }
        context->Unmap(readback, 0);
        return pixels;
    }

    static bool Lit(const Rgba8& c) { return c.r + c.g + c.b > 30; }

    bool Covered(DirectX::XMFLOAT3 p) {
        const DirectX::XMFLOAT2 s = Helper::Project(p);
        EXPECT_TRUE(s.x >= 0 && s.y >= 0 && s.x < viewSize && s.y < viewSize) << "off screen: " << s.x << ", " << s.y;
        return Lit(Pixel(UINT(s.x), UINT(s.y)));
    }

    struct Mismatch {
        int uncoveredInside = 0; // pixels well inside the silhouette left empty
        int coveredOutside = 0;  // pixels well outside it drawn
    };

    // Compares the drawn pixels with the convex hull of the projected points, ignoring a
    // band of `margin` pixels along the hull's edges.
    Mismatch CompareSilhouette(const std::vector<DirectX::XMFLOAT3>& points, float margin = 1.5f) {
        std::vector<bool> lit;
        for (const Rgba8& c : Frame()) lit.push_back(Lit(c));
        return CompareSilhouette(points, lit, margin);
    }

    // The same for a picture of marked pixels, row 0 at the top.
    Mismatch CompareSilhouette(const std::vector<DirectX::XMFLOAT3>& points, const std::vector<bool>& marked,
                               float margin = 1.5f) {
        std::vector<DirectX::XMFLOAT2> projected;
        for (const DirectX::XMFLOAT3& p : points) projected.push_back(Helper::Project(p));
        const std::vector<DirectX::XMFLOAT2> hull = ConvexHull(projected);
        Mismatch mismatch;
        for (UINT y = 0; y < viewSize; ++y)
            for (UINT x = 0; x < viewSize; ++x) {
                const float inside = hull.empty() ? -1e9f : InsideBy(hull, float(x) + 0.5f, float(y) + 0.5f);
                const bool on = marked[size_t(y) * viewSize + x];
                if (inside > margin && !on) ++mismatch.uncoveredInside;
                if (inside < -margin && on) ++mismatch.coveredOutside;
            }
        return mismatch;
    }

    // The corners of an upright box or the rim of an upright prism, for silhouettes.
    static std::vector<DirectX::XMFLOAT3> Prism(DirectX::XMFLOAT3 centre, float radius, float halfHeight, int sides,
                                                float firstAngle = 0.0f) {
        std::vector<DirectX::XMFLOAT3> points;
        for (int k = 0; k < sides; ++k) {
            const float r = firstAngle + float(k) * DirectX::XM_2PI / float(sides);
            for (float y : {-halfHeight, halfHeight})
                points.push_back(DirectX::XMFLOAT3(centre.x + radius * std::cos(r), centre.y + y,
                                                   centre.z + radius * std::sin(r)));
        }
        return points;
    }

    DirectX::XMFLOAT3 focus = DirectX::XMFLOAT3(0.0f, 0.0f, 0.0f);
    UINT viewSize = kSize;

private:
    static float Cross(DirectX::XMFLOAT2 o, DirectX::XMFLOAT2 a, DirectX::XMFLOAT2 b) {
        return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
    }

    // Monotone chain; the hull comes out counter-clockwise in y-down pixels' x/y terms.
    static std::vector<DirectX::XMFLOAT2> ConvexHull(std::vector<DirectX::XMFLOAT2> p) {
        if (p.size() < 3) return {};
        std::sort(p.begin(), p.end(), [](DirectX::XMFLOAT2 a, DirectX::XMFLOAT2 b) {
            return a.x < b.x || (a.x == b.x && a.y < b.y);
        });
        std::vector<DirectX::XMFLOAT2> hull(2 * p.size());
        size_t k = 0;
        for (size_t i = 0; i < p.size(); ++i) {
            while (k >= 2 && Cross(hull[k - 2], hull[k - 1], p[i]) <= 0) --k;
            hull[k++] = p[i];
        }
        for (size_t i = p.size() - 1, t = k + 1; i > 0; --i) {
            while (k >= t && Cross(hull[k - 2], hull[k - 1], p[i - 1]) <= 0) --k;
            hull[k++] = p[i - 1];
        }
        hull.resize(k - 1);
        return hull;
    }

    // Distance of (x, y) inside the hull's nearest edge; negative outside.
    static float InsideBy(const std::vector<DirectX::XMFLOAT2>& hull, float x, float y) {
        float inside = 1e9f;
        for (size_t i = 0; i < hull.size(); ++i) {
            const DirectX::XMFLOAT2 a = hull[i], b = hull[(i + 1) % hull.size()];
            const float length = std::hypot(b.x - a.x, b.y - a.y);
            if (length == 0.0f) continue;
            inside = std::min(inside, Cross(a, b, DirectX::XMFLOAT2(x, y)) / length);
        }
        return inside;
    }
};
