// The in-game menu's page pictures of both layouts: inventory, map and skill tree. Each is
// a parchment sheet with the three tabs lying under the page's invisible tab buttons; the
// inventory page draws a slot wherever the menu places an icon and the craft button under
// its click area, the map page frames the map window, the skill tree page shows medallions
// joined by links. Every position comes from the menu's own layout tables.
#include "tools/bake/BakeFiles.h"
#include "tools/bake/BakeStep.h"
#include "tools/bake/FontStyles.h"
#include "tools/bake/Lettering.h"
#include "tools/bake/PageArt.h"
#include "ui/Inventory.h"
#include "ui/MenuLayout.h"

namespace {

using namespace uibake;

enum PAGE { PAGE_INVENTORY, PAGE_MAP, PAGE_SKILLTREE };

const wchar_t* const tabCaptions[3] = {L"ИНВЕНТАРЬ", L"КАРТА", L"НАВЫКИ"};
// Headings on the medium pages, relative to the slavic letters' own size.
const float headingScale = 0.64f;

// A click area of the page in the picture's pixels: where the game places the button in a
// window of the page's size.
PageRect ButtonRect(MENU_SIZE size, int button) {
    const MenuButtonRect& b = menuButtonTable[size][button];
    const DirectX::XMFLOAT2 t = SpriteTranslation(SA_CENTER, DirectX::XMFLOAT3(b.x, b.y, 0.0f),
                                                  NumXY<float>(b.width, b.height), menuPageSize[size]);
    return PageRect{t.x, t.y, t.x + b.width, t.y + b.height};
}

Point SlotCorner(MENU_SIZE size, int slot) {
    const NumXY<int> p = IconPosition(menuLayoutTable[size], menuPageSize[size], slot);
    return Point{float(p.x), float(p.y)};
}

bool PaintSheetAndTabs(RgbaImage* image, MENU_SIZE size, PAGE page, float f) {
    PaintSheet(image, ButtonRect(size, 0).y1, f);
    // All captions at one size, the largest at which each fits its tab.
    float scale = 1.0f;
    for (int tab = PAGE_INVENTORY; tab <= PAGE_SKILLTREE; ++tab) {
        const PageRect r = ButtonRect(size, tab);
        scale = FittingScale(slavicStyle, tabCaptions[tab], int(r.x1 - r.x0 - 30.0f * f), int(r.y1 - r.y0 - 22.0f * f), scale);
    }
    if (scale <= 0.0f) return false;
    for (int tab = PAGE_INVENTORY; tab <= PAGE_SKILLTREE; ++tab)
        if (!PaintTab(image, ButtonRect(size, tab), tabCaptions[tab], tab == page, scale, f)) return false;
    return true;
}

bool PaintInventory(RgbaImage* image, MENU_SIZE size, float f) {
    const float icon = float(menuLayoutTable[size].iconSize), border = 5.0f * f;
    // The bag: a dark inlay under the grid of slots.
    const Point first = SlotCorner(size, 0), last = SlotCorner(size, MAX_ITEM_INV_AMOUNT - 1);
    const float margin = 16.0f * f;
    PaintInlay(image, PageRect{first.x - margin, first.y - margin, last.x + icon + margin, last.y + icon + margin}, f);
    for (int slot = 0; slot < MAX_ITEM_INV_AMOUNT; ++slot) PaintSlot(image, SlotCorner(size, slot), icon, false, f);

    // Crafting: the three slots joined by plus signs, arrows up to the button and on to the
    // result slot.
    const PageRect button = ButtonRect(size, 3);
    for (int slot = MAX_ITEM_INV_AMOUNT; slot < ITEM_CRAFT_SLOT; ++slot) {
        const Point corner = SlotCorner(size, slot);
        PaintSlot(image, corner, icon, false, f);
        // The arrows meet the button's bottom edge side by side.
        const float share = float(slot - MAX_ITEM_INV_AMOUNT + 1) / float(ITEM_CRAFT_SLOT - MAX_ITEM_INV_AMOUNT + 1);
        PaintArrow(image, Point{corner.x + icon * 0.5f, corner.y - border - 6.0f * f},
                   Point{button.x0 + (button.x1 - button.x0) * share, button.y1 + 6.0f * f}, f);
        if (slot + 1 < ITEM_CRAFT_SLOT) {
            const Point next = SlotCorner(size, slot + 1);
            PaintPlus(image, Point{(corner.x + icon + next.x) * 0.5f, corner.y + icon * 0.5f}, f);
        }
    }
    PaintCraftButton(image, button, f);
    const Point result = SlotCorner(size, ITEM_CRAFT_SLOT);
    PaintArrow(image, Point{result.x + icon * 0.5f, button.y0 - 6.0f * f}, Point{result.x + icon * 0.5f, result.y + icon + border + 4.0f * f}, f);
    PaintSlot(image, result, icon, true, f);

    // The hand slot in the hero's right hand.
    const Point hand = SlotCorner(size, ITEM_WEAPON_SLOT);
    PaintHeroFigure(image, hand + Point{icon * 0.5f, icon * 0.5f}, f);
    PaintSlot(image, hand, icon, true, f);

    const float sheetLeft = 14.0f * f;
    const Point craftRow = SlotCorner(size, MAX_ITEM_INV_AMOUNT);
    return PaintHeading(image, L"РЕМЕСЛО", Point{(sheetLeft + button.x0) * 0.5f, result.y + icon * 0.5f}, headingScale * f,
                        button.x0 - sheetLeft - 20.0f * f) &&
           PaintHeading(image, L"КОТОМКА", Point{float(menuPageSize[size].x) * 0.5f, (craftRow.y + icon + first.y - margin) * 0.5f},
                        headingScale * f, float(menuPageSize[size].x));
}

void PaintMap(RgbaImage* image, MENU_SIZE size, float f) {
    const NumXY<UINT> page = menuPageSize[size], area = mapAreaSize[size];
    const PageRect window{float((page.x - area.x) / 2), float((page.y - area.y) / 2), float((page.x + area.x) / 2),
                          float((page.y + area.y) / 2)};
    PaintMapWindow(image, window, f);
    // A compass rose in the corner beyond the window's frame.
    const float sheetEdge = 14.0f * f, frame = 18.0f * f;
    const float right = float(page.x) - sheetEdge, bottom = float(page.y) - sheetEdge;
    const float room = std::min(right - window.x1, bottom - window.y1) - frame;
    PaintCompass(image, Point{(window.x1 + frame + right) * 0.5f, (window.y1 + frame + bottom) * 0.5f}, room * 0.4f, f);
}

bool PaintSkillTree(RgbaImage* image, float f) {
    // Three branches from one root: fighting, crafting, surviving. Positions on the medium
    // page, scaled for the small one; the topmost skills are still locked.
    struct Node {
        float x, y;
        int item;
        int parent;
    };
    const Node nodes[] = {
        {600, 800, IT_LOG, -1},
        {300, 620, IT_CLUB, 0},   {600, 620, IT_FIBRE, 0},  {900, 620, IT_MUSHROOM, 0},
        {200, 440, IT_SWORD, 1},  {400, 440, IT_FANG, 1},   {600, 440, IT_AXE, 2},
        {800, 440, IT_FERN, 3},   {1000, 440, IT_BRUSH, 3},
        {300, 260, IT_HIDE, 4},   {600, 260, IT_PICKAXE, 6}, {900, 260, IT_STONE, 7},
    };
    const int lockedFrom = 9;
    auto at = [f](const Node& n) { return Point{n.x * f, n.y * f}; };
    for (const Node& n : nodes)
        if (n.parent >= 0) PaintSkillLink(image, at(nodes[n.parent]), at(n), f);
    // The outer skills of the first row lead up to the locked ones as well.
    PaintSkillLink(image, at(nodes[5]), at(nodes[9]), f);
    PaintSkillLink(image, at(nodes[8]), at(nodes[11]), f);
    for (int i = 0; i < int(sizeof(nodes) / sizeof(nodes[0])); ++i)
        PaintMedallion(image, at(nodes[i]), (i == 0 ? 52.0f : 42.0f) * f, nodes[i].item, i >= lockedFrom, f);
    const struct {
        const wchar_t* text;
        float x;
    } branches[] = {{L"БОЙ", 300}, {L"РЕМЕСЛО", 600}, {L"ВЫЖИВАНИЕ", 900}};
    for (const auto& b : branches)
        if (!PaintHeading(image, b.text, Point{b.x * f, 165.0f * f}, headingScale * f, 280.0f * f)) return false;
    return true;
}

bool BakePage(const std::string& root, const std::string& name, MENU_SIZE size, PAGE page) {
    const NumXY<UINT> pageSize = menuPageSize[size];
    const float f = float(pageSize.x) / float(menuPageSize[MS_MEDIUM].x);
    RgbaImage image(int(pageSize.x), int(pageSize.y));
    if (!PaintSheetAndTabs(&image, size, page, f)) return false;
    bool painted = true;
    if (page == PAGE_INVENTORY) painted = PaintInventory(&image, size, f);
    if (page == PAGE_MAP) PaintMap(&image, size, f);
    if (page == PAGE_SKILLTREE) painted = PaintSkillTree(&image, f);
    const char* suffix = size == MS_MEDIUM ? "_medium.dds" : "_small.dds";
    return painted && WriteFileIfChanged(root + "/menu/" + name + suffix, EncodeDds32(image));
}

bool BakePages(const std::string& root) {
    for (MENU_SIZE size : {MS_MEDIUM, MS_SMALL})
        if (!BakePage(root, "s_inventory", size, PAGE_INVENTORY) || !BakePage(root, "s_map", size, PAGE_MAP) ||
            !BakePage(root, "s_skilltree", size, PAGE_SKILLTREE))
            return false;
    return true;
}

} // namespace

VELL_BAKE_STEP("pages", BakePages);
