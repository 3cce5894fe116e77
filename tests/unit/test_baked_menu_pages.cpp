// The baked in-game menu pictures (the tests run in the build folder): every page's tab
// captions lie under the tab buttons, the inventory page's slots and craft button lie where
// the menu places its icons and click areas, the map page frames a dark window of the map's
// size, and the icon atlases hold a picture in exactly the cells items use.
#include "tests/unit/BakedPicture.h"
#include "ui/Inventory.h"
#include "ui/MenuLayout.h"

#include <set>

namespace {

const char* const kPages[] = {"s_inventory", "s_map", "s_skilltree"};

std::string PagePath(const char* page, MENU_SIZE size) {
    return std::string("resources/menu/") + page + (size == MS_MEDIUM ? "_medium.dds" : "_small.dds");
}

struct Rect {
    int x0, y0, x1, y1;
};

// A click area in the picture's pixels: the button as the game places it in a window of the
// page's size.
Rect ButtonRect(MENU_SIZE size, int button) {
    const MenuButtonRect& b = menuButtonTable[size][button];
    const DirectX::XMFLOAT2 t = SpriteTranslation(SA_CENTER, DirectX::XMFLOAT3(b.x, b.y, 0.0f),
                                                  NumXY<float>(b.width, b.height), menuPageSize[size]);
    return Rect{int(t.x), int(t.y), int(t.x + b.width), int(t.y + b.height)};
}

// The caption letters: gold on the current page's tab, grey on the others.
bool GoldInk(const Texel& t) { return t.r > 150 && t.g > 0.75 * t.r && t.b < 0.5 * t.r; }
bool GreyInk(const Texel& t) { return t.r > 90 && t.b > 0.6 * t.r; }
bool Gold(const Texel& t) { return t.a == 255 && t.r > 150 && t.g > 0.6 * t.r && t.g < 0.85 * t.r && t.b < 0.45 * t.r; }
bool Parchment(const Texel& t) { return t.a == 255 && t.r > 120 && t.g > 0.8 * t.r && t.b > 0.55 * t.r && t.b < 0.8 * t.r; }
bool Metal(const Texel& t) { return t.a == 255 && t.r > 100 && t.g > 0.55 * t.r && t.b < 0.6 * t.r; }
int Luminance(const Texel& t) { return (t.r * 3 + t.g * 6 + t.b) / 10; }

TEST(BakedMenuPages, TabCaptionsLieUnderTheTabButtonsAndTheCurrentPageIsGold) {
    for (MENU_SIZE size : {MS_MEDIUM, MS_SMALL}) {
        for (int page = 0; page < 3; ++page) {
            SCOPED_TRACE(PagePath(kPages[page], size));
            BakedPicture picture;
            ASSERT_TRUE(LoadPicture(PagePath(kPages[page], size), &picture));
            ASSERT_EQ(picture.width, int(menuPageSize[size].x));
            ASSERT_EQ(picture.height, int(menuPageSize[size].y));
            const int stripBottom = ButtonRect(size, 0).y1;
            int inTabs = 0;
            for (int tab = 0; tab < 3; ++tab) {
                const Rect r = ButtonRect(size, tab);
                const int gold = picture.Count(r.x0, r.y0, r.x1, r.y1, GoldInk);
                const int grey = picture.Count(r.x0, r.y0, r.x1, r.y1, GreyInk);
                EXPECT_GT(tab == page ? gold : grey, 150) << "tab " << tab;
                EXPECT_EQ(tab == page ? grey : gold, 0) << "tab " << tab;
                inTabs += gold + grey;
            }
            const int strip = picture.Count(0, 0, picture.width, stripBottom, GoldInk) +
                              picture.Count(0, 0, picture.width, stripBottom, GreyInk);
            EXPECT_EQ(strip, inTabs);
        }
    }
}

TEST(BakedMenuPages, InventorySlotsAndCraftButtonLieWhereTheMenuPlacesThem) {
    for (MENU_SIZE size : {MS_MEDIUM, MS_SMALL}) {
        SCOPED_TRACE(size);
        BakedPicture picture;
        ASSERT_TRUE(LoadPicture(PagePath("s_inventory", size), &picture));
        const MenuLayout& layout = menuLayoutTable[size];
        const int icon = int(layout.iconSize);
        const float f = float(menuPageSize[size].x) / float(menuPageSize[MS_MEDIUM].x);
        const int ring = int(6.0f * f + 0.5f);
        for (int slot = 0; slot < MAX_ITEM_AMOUNT; ++slot) {
            SCOPED_TRACE(slot);
            const NumXY<int> p = IconPosition(layout, menuPageSize[size], slot);
            // A dark hollow under the icon, a metal rim around it.
            const int hollow = picture.Count(p.x + 2, p.y + 2, p.x + icon - 2, p.y + icon - 2,
                                             [](const Texel& t) { return t.a == 255 && Luminance(t) < 70; });
            EXPECT_EQ(hollow, (icon - 4) * (icon - 4));
            for (NumXY<int> rim : {NumXY<int>(p.x - ring, p.y + icon / 2), NumXY<int>(p.x + icon + ring - 1, p.y + icon / 2),
                                   NumXY<int>(p.x + icon / 2, p.y - ring), NumXY<int>(p.x + icon / 2, p.y + icon + ring - 1)})
                EXPECT_TRUE(Metal(picture.At(rim.x, rim.y))) << rim.x << "," << rim.y;
        }
        // The craft button's plate fills its click area with a gold rim; parchment beyond.
        const Rect button = ButtonRect(size, 3);
        const int cy = (button.y0 + button.y1) / 2, cx = (button.x0 + button.x1) / 2;
        EXPECT_TRUE(Gold(picture.At(button.x0 + 2, cy)));
        EXPECT_TRUE(Gold(picture.At(button.x1 - 3, cy)));
        EXPECT_TRUE(Gold(picture.At(cx, button.y0 + 2)));
        EXPECT_TRUE(Parchment(picture.At(button.x0 - 4, cy)));
        EXPECT_TRUE(Parchment(picture.At(button.x1 + 3, cy)));
        EXPECT_FALSE(Parchment(picture.At(cx, cy)));
    }
}

TEST(BakedMenuPages, MapPageFramesADarkWindowOfTheMapSize) {
    for (MENU_SIZE size : {MS_MEDIUM, MS_SMALL}) {
        SCOPED_TRACE(size);
        BakedPicture picture;
        ASSERT_TRUE(LoadPicture(PagePath("s_map", size), &picture));
        const NumXY<UINT> page = menuPageSize[size], area = mapAreaSize[size];
        const Rect window{int(page.x - area.x) / 2, int(page.y - area.y) / 2, int(page.x + area.x) / 2, int(page.y + area.y) / 2};
        auto dark = [](const Texel& t) { return t.a == 255 && t.r < 20 && t.g < 20 && t.b < 20; };
        EXPECT_EQ(picture.Count(window.x0, window.y0, window.x1, window.y1, dark), int(area.x * area.y));
        // The frame: bright around the window, nothing dark beyond it.
        EXPECT_EQ(picture.Count(window.x0 - 8, window.y0 - 8, window.x1 + 8, window.y1 + 8, dark), int(area.x * area.y));
        EXPECT_TRUE(Gold(picture.At(window.x0 - 2, (window.y0 + window.y1) / 2)));
        EXPECT_TRUE(Gold(picture.At((window.x0 + window.x1) / 2, window.y1 + 1)));
    }
}

TEST(BakedIcons, CellsHoldPicturesExactlyWhereItemsAre) {
    const int items[] = {IT_BRUSH, IT_FERN, IT_MUSHROOM, IT_FIBRE, IT_HIDE, IT_FANG,
                         IT_STONE, IT_LOG, IT_CLUB, IT_AXE, IT_SWORD, IT_PICKAXE};
    std::set<std::pair<int, int>> used;
    for (int item : items) {
        const NumXY<int> cell = ItemAtlasCell(item);
        EXPECT_TRUE(used.insert({cell.x, cell.y}).second) << "two items share cell of " << item;
    }
    const NumXY<int> unknown = ItemAtlasCell(2);
    used.insert({unknown.x, unknown.y});
    ASSERT_EQ(used.size(), 13u);
    ASSERT_EQ(used.count({0, 0}), 0u) << "the empty slot's cell stays clear";

    const struct {
        MENU_SIZE size;
        const char* path;
    } atlases[] = {{MS_MEDIUM, "resources/menu/pics_medium.dds"}, {MS_SMALL, "resources/menu/pics_small.dds"}};
    for (const auto& a : atlases) {
        SCOPED_TRACE(a.path);
        BakedPicture atlas;
        ASSERT_TRUE(LoadPicture(a.path, &atlas));
        // A cell of an eighth of the atlas shows at the layout's icon size texel for pixel.
        const int cell = int(menuLayoutTable[a.size].iconSize);
        ASSERT_EQ(atlas.width, 8 * cell);
        ASSERT_EQ(atlas.height, 8 * cell);
        auto seen = [](const Texel& t) { return t.a > 0; };
        for (int row = 0; row < 8; ++row)
            for (int column = 0; column < 8; ++column) {
                SCOPED_TRACE(testing::Message() << "cell " << column << "," << row);
                const int x0 = column * cell, y0 = row * cell;
                const int painted = atlas.Count(x0, y0, x0 + cell, y0 + cell, [](const Texel& t) { return t.a > 128; });
                if (used.count({column, row})) {
                    EXPECT_GT(painted, cell * cell / 10);
                } else {
                    EXPECT_EQ(atlas.Count(x0, y0, x0 + cell, y0 + cell, seen), 0);
                }
                // A clear border, so that filtering never reaches into the neighbours.
                const int border = atlas.Count(x0, y0, x0 + cell, y0 + 1, seen) +
                                   atlas.Count(x0, y0 + cell - 1, x0 + cell, y0 + cell, seen) +
                                   atlas.Count(x0, y0, x0 + 1, y0 + cell, seen) +
                                   atlas.Count(x0 + cell - 1, y0, x0 + cell, y0 + cell, seen);
                EXPECT_EQ(border, 0);
            }
    }
}

} // namespace
