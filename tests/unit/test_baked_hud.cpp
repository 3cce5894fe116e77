// The baked head-up display atlases (the tests run in the build folder): panels opaque at
// their rectangles with windows where the liquids lie behind them, the liquids and the day
// circle at their texture rectangles, and a gauge picture that is full at level 1 and empty
// at level 0.
#include "tests/unit/BakedPicture.h"
#include "ui/HealthGauge.h"
#include "ui/HudTables.h"

#include <algorithm>
#include <cmath>

namespace {

struct Spot {
    float x, y;
};

// The atlas size of a layout and its file.
const struct {
    MENU_SIZE size;
    const char* path;
} kAtlases[] = {{MS_MEDIUM, "resources/HUD/HUD_medium.dds"}, {MS_SMALL, "resources/HUD/HUD_low.dds"}};

bool InTriangle(Spot p, const DirectX::XMFLOAT3& a, const DirectX::XMFLOAT3& b, const DirectX::XMFLOAT3& c) {
    auto side = [&](const DirectX::XMFLOAT3& s, const DirectX::XMFLOAT3& t) {
        return (t.x - s.x) * (p.y - s.y) - (t.y - s.y) * (p.x - s.x);
    };
    const float ab = side(a, b), bc = side(b, c), ca = side(c, a);
    return (ab >= 0 && bc >= 0 && ca >= 0) || (ab <= 0 && bc <= 0 && ca <= 0);
}

// Whether a point of table space lies on a strip, `margin` pixels inside its outline.
bool OnStrip(const VertexPos3Tex2* table, UINT count, Spot p, float margin) {
    for (Spot d : {Spot{0, 0}, Spot{-margin, 0}, Spot{margin, 0}, Spot{0, -margin}, Spot{0, margin}}) {
        bool inside = false;
        for (UINT k = 0; k + 2 < count && !inside; ++k)
            inside = InTriangle(Spot{p.x + d.x, p.y + d.y}, table[k].pos, table[k + 1].pos, table[k + 2].pos);
        if (!inside) return false;
    }
    return true;
}

struct Box {
    float x0, y0, x1, y1;
};

Box TableBox(const HudLiquid& l) {
    Box b{l.table[0].pos.x, l.table[0].pos.y, l.table[0].pos.x, l.table[0].pos.y};
    for (UINT k = 0; k < l.verticesAmount; ++k)
        b = Box{std::min(b.x0, l.table[k].pos.x), std::min(b.y0, l.table[k].pos.y), std::max(b.x1, l.table[k].pos.x),
                std::max(b.y1, l.table[k].pos.y)};
    return b;
}

// The atlas texel that shows at a point of a strip's table space (the strips map their
// atlas pixel for pixel from their first corner).
const Texel& TexelOf(const BakedPicture& atlas, const VertexPos3Tex2* table, Spot p) {
    const int x = int(std::floor(p.x + table[0].tex.x * float(atlas.width) - table[0].pos.x));
    const int y = int(std::floor(p.y + table[0].tex.y * float(atlas.height) - table[0].pos.y));
    return atlas.At(std::clamp(x, 0, atlas.width - 1), std::clamp(y, 0, atlas.height - 1));
}

// Where a liquid's table point shows in the picture of the panel in front of it.
Spot OnPanel(const HudLiquid& liquid, const HudLiquid& panel, Spot p) {
    return Spot{liquid.position.x + p.x - panel.position.x, liquid.position.y + p.y - panel.position.y};
}

// The rows of the gauge that the panel leaves open: as many as the window slides per level.
float GaugeOpening(MENU_SIZE size, NumXY<UINT> atlasSize) {
    VertexPos3Tex2 empty[6], full[6];
    HealthGaugeVertices(size, 0.0f, empty);
    HealthGaugeVertices(size, 1.0f, full);
    return (full[0].tex.y - empty[0].tex.y) * float(atlasSize.y);
}

bool IsLiquid(const Texel& t) { return t.a == 255 && t.r > 80; }

TEST(BakedHud, PanelsAreOpaqueWithWindowsWhereTheLiquidsLie) {
    for (const auto& a : kAtlases) {
        SCOPED_TRACE(a.path);
        BakedPicture atlas;
        ASSERT_TRUE(LoadPicture(a.path, &atlas));
        ASSERT_EQ(atlas.width, int(HudAtlasSize(a.size).x));
        ASSERT_EQ(atlas.height, int(HudAtlasSize(a.size).y));
        const HudLiquid* layout = HudLayout(a.size);
        for (HUD_LIQUID p : {HL_POTS, HL_INVPANEL}) {
            const Box box = TableBox(layout[p]);
            const int area = int((box.x1 - box.x0) * (box.y1 - box.y0)), x0 = int(layout[p].table[0].tex.x * atlas.width),
                      y0 = int(layout[p].table[0].tex.y * atlas.height);
            const int opaque = atlas.Count(x0, y0, x0 + int(box.x1 - box.x0), y0 + int(box.y1 - box.y0),
                                           [](const Texel& t) { return t.a == 255; });
            EXPECT_GT(opaque, area * 3 / 4) << p;
        }

        // Through the pots panel: the yellow and green liquids wholly, the gauge below its
        // shoulder; the shoulder itself is opaque.
        const HudLiquid& pots = layout[HL_POTS];
        const float opening = GaugeOpening(a.size, HudAtlasSize(a.size));
        for (HUD_LIQUID l : {HL_RED, HL_YELLOW, HL_GREEN}) {
            SCOPED_TRACE(l);
            const HudLiquid& liquid = layout[l];
            const Box box = TableBox(liquid);
            const float open = l == HL_RED ? box.y1 - opening : box.y0;
            int through = 0, shoulder = 0, covered = 0;
            for (float y = box.y0 + 0.5f; y < box.y1; ++y)
                for (float x = box.x0 + 0.5f; x < box.x1; ++x) {
                    if (!OnStrip(liquid.table, liquid.verticesAmount, Spot{x, y}, 2.0f)) continue;
                    const Texel& t = TexelOf(atlas, pots.table, OnPanel(liquid, pots, Spot{x, y}));
                    if (y > open + 1.0f) {
                        ++through;
                        EXPECT_LT(t.a, 100) << x << "," << y; // clear, or the faint reflection
                    } else if (y < open - 1.0f) {
                        ++shoulder;
                        covered += t.a == 255;
                    }
                }
            EXPECT_GT(through, 200);
            EXPECT_EQ(covered, shoulder);
        }

        // The day circle shows through a hole in the inventory panel.
        const HudLiquid& circle = layout[HL_DAYCIRCLE];
        const Box disc = TableBox(circle);
        const Spot middle{(disc.x0 + disc.x1) * 0.5f, (disc.y0 + disc.y1) * 0.5f};
        EXPECT_EQ(TexelOf(atlas, layout[HL_INVPANEL].table, OnPanel(circle, layout[HL_INVPANEL], middle)).a, 0);
        EXPECT_EQ(TexelOf(atlas, circle.table, middle).a, 255);
    }
}

TEST(BakedHud, LiquidsAndTheDayCircleFillTheirTextureRectangles) {
    for (const auto& a : kAtlases) {
        SCOPED_TRACE(a.path);
        BakedPicture atlas;
        ASSERT_TRUE(LoadPicture(a.path, &atlas));
        const HudLiquid* layout = HudLayout(a.size);
        const struct {
            HUD_LIQUID liquid;
            bool (*colour)(const Texel&);
        } cases[] = {
            {HL_YELLOW, [](const Texel& t) { return t.r > 150 && t.g > 0.55 * t.r && t.b < 0.5 * t.r; }},
            {HL_GREEN, [](const Texel& t) { return t.g > 90 && t.g > 1.3 * t.r && t.g > 1.3 * t.b; }},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.liquid);
            const HudLiquid& l = layout[c.liquid];
            const Box box = TableBox(l);
            int inside = 0, coloured = 0;
            // Below the flask's small air gap under its top edge.
            for (float y = box.y0 + 0.5f + (c.liquid == HL_YELLOW ? 10.0f : 0.0f); y < box.y1; ++y)
                for (float x = box.x0 + 0.5f; x < box.x1; ++x)
                    if (OnStrip(l.table, l.verticesAmount, Spot{x, y}, 1.0f)) {
                        ++inside;
                        const Texel& t = TexelOf(atlas, l.table, Spot{x, y});
                        coloured += t.a == 255 && c.colour(t);
                    }
            EXPECT_GT(inside, 200);
            EXPECT_GT(coloured, inside * 9 / 10);
        }
        // The dial is a disc: opaque within, clear in the rectangle's corners.
        const HudLiquid& circle = layout[HL_DAYCIRCLE];
        const Box box = TableBox(circle);
        const float r = std::min(box.x1 - box.x0, box.y1 - box.y0) * 0.5f;
        const Spot c{(box.x0 + box.x1) * 0.5f, (box.y0 + box.y1) * 0.5f};
        for (float angle = 0.0f; angle < 6.28f; angle += 0.5f) {
            EXPECT_EQ(TexelOf(atlas, circle.table, Spot{c.x + 0.8f * r * std::cos(angle), c.y + 0.8f * r * std::sin(angle)}).a, 255);
        }
        EXPECT_EQ(TexelOf(atlas, circle.table, Spot{box.x0 + 1.5f, box.y0 + 1.5f}).a, 0);
    }
}

TEST(BakedHud, GaugeIsFullAtLevelOneAndEmptyAtZero) {
    for (const auto& a : kAtlases) {
        SCOPED_TRACE(a.path);
        BakedPicture atlas;
        ASSERT_TRUE(LoadPicture(a.path, &atlas));
        const float opening = GaugeOpening(a.size, HudAtlasSize(a.size));
        for (float level : {0.0f, 0.3f, 0.5f, 1.0f}) {
            SCOPED_TRACE(level);
            VertexPos3Tex2 gauge[6];
            HealthGaugeVertices(a.size, level, gauge);
            const Box box = TableBox(HudLiquid{gauge, 6, {}, SA_TOPLEFT, nullptr});
            // The surface lies `level` of the opening above the bottom.
            const float surface = box.y1 - level * opening;
            int below = 0, wet = 0, above = 0, dry = 0;
            for (float y = box.y1 - opening + 0.5f; y < box.y1; ++y)
                for (float x = box.x0 + 0.5f; x < box.x1; ++x) {
                    if (!OnStrip(gauge, 6, Spot{x, y}, 1.0f)) continue;
                    const bool liquid = IsLiquid(TexelOf(atlas, gauge, Spot{x, y}));
                    if (y > surface + 1.0f) {
                        ++below;
                        wet += liquid;
                    } else if (y < surface - 1.0f) {
                        ++above;
                        dry += !liquid;
                    }
                }
            EXPECT_EQ(wet, below);
            EXPECT_EQ(dry, above);
            EXPECT_GT(level == 0.0f ? above : below, 300);
        }
    }
}

} // namespace
