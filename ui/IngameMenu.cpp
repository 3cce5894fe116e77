/*
 * Runs the in-game menu's three pages (inventory, map and skill tree) in a medium or small layout
 * picked from the window size. Each layout brings its own icon atlas, four buttons and three
 * background sprites; the inventory page adds instanced item icons from a dynamic buffer and a
 * Font whose sentences are the item counts. Update routes clicks, then CalculateIcons handles
 * eating, dragging, dropping and crafting and rewrites the icon instances. Reset rebuilds the
 * pages when the layout changes and always rebuilds the window-dependent buffers and counts.
 */
#include "ui/IngameMenu.h"

#include "app/InputState.h"
#include "core/Check.h"
#include "core/Const.h"
#include "platform/d3dx11.h"
#include "render/BufferDesc.h"
#include "render/Shader.h"

#include <string>

using DirectX::XMFLOAT2;
using DirectX::XMFLOAT3;
using DirectX::XMFLOAT4;

// The icon grid covers exactly the inventory slots, while the whole slot array adds the craft
// slots and the assets slots.
static_assert(ICONS_INVX_AMOUNT * ICONS_INVY_AMOUNT == MAX_ITEM_INV_AMOUNT,
              "ICONS_INVX_AMOUNT * ICONS_INVY_AMOUNT == MAX_ITEM_INV_AMOUNT");
static_assert(MAX_ITEM_AMOUNT == MAX_ITEM_CRAFT_AMOUNT + MAX_ITEM_INV_AMOUNT + MAX_ITEM_ASSETS_AMOUNT,
              "MAX_ITEM_AMOUNT == MAX_ITEM_CRAFT_AMOUNT + MAX_ITEM_INV_AMOUNT + MAX_ITEM_ASSETS_AMOUNT");
// Craft slots follow the inventory slots, ITEM_CRAFT_SLOT is the last of them, and the weapon slot
// is the first index after them.
static_assert(ITEM_CRAFT_SLOT == MAX_ITEM_INV_AMOUNT + MAX_ITEM_CRAFT_AMOUNT - 1,
              "ITEM_CRAFT_SLOT == MAX_ITEM_INV_AMOUNT + MAX_ITEM_CRAFT_AMOUNT - 1");
static_assert(ITEM_WEAPON_SLOT == MAX_ITEM_INV_AMOUNT + MAX_ITEM_CRAFT_AMOUNT,
              "ITEM_WEAPON_SLOT == MAX_ITEM_INV_AMOUNT + MAX_ITEM_CRAFT_AMOUNT");

namespace {

// Per layout (MS_MEDIUM, MS_SMALL): the files of the icon atlas and the three pages, and
// the text each object's creation reports when it fails.
struct PageFiles {
    const wchar_t* atlas;
    const wchar_t* atlasFailure;
    // In button order: inventory, map, skill tree, craft, the order in which CreatePage builds
    // them from menuButtonTable.
    const wchar_t* buttonFailures[4];
    // Backgrounds in the same page order as the first three buttons.
    const wchar_t* pages[3];
    const wchar_t* pageFailures[3];
};

const PageFiles pageFiles[2] = {
    {L"resources\\menu\\pics_medium.dds",
     L"D3DX11CreateShaderResourceViewFromFile(Mediator::pDev, L\"resources\\\\menu\\\\pics_medium.dds\", NULL, NULL, &pSRtexture, NULL)",
     {L"Button* butInventory = new Button(NULL, XMFLOAT3(-445.0f, -413.0f, Const::ingameMenuButtonsDepth), NumXY<float>(248.0f, 67.0f), NULL, &result)",
      L"Button* butMenu = new Button(NULL, XMFLOAT3(-208.0f, -413.0f, Const::ingameMenuButtonsDepth), NumXY<float>(220.0f, 67.0f), NULL, &result)",
      L"Button* butSkilltree = new Button(NULL, XMFLOAT3(10.0f, -413.0f, Const::ingameMenuButtonsDepth), NumXY<float>(212.0f, 67.0f), NULL, &result)",
      L"Button* butCraft = new Button(NULL, XMFLOAT3(-239.0f, -158, Const::ingameMenuButtonsDepth), NumXY<float>(99.0f, 101.0f), NULL, &result)"},
     {L"resources//menu//s_inventory_medium.dds", L"resources//menu//s_map_medium.dds",
      L"resources//menu//s_skilltree_medium.dds"},
     {L"Sprite* spriteInventory = new Sprite(L\"resources//menu//s_inventory_medium.dds\", XMFLOAT3(0.0f, 0.0f, Const::ingameMenuBackgroundDepth), NumXY<float>(1200, 900.0f), SA_CENTER, &result)",
      L"Sprite* spriteMap = new Sprite(L\"resources//menu//s_map_medium.dds\", XMFLOAT3(0.0f, 0.0f, Const::ingameMenuBackgroundDepth), NumXY<float>(1200.0f, 900.0f), SA_CENTER, &result)",
      L"Sprite* spriteSkilltree = new Sprite(L\"resources//menu//s_skilltree_medium.dds\", XMFLOAT3(0.0f, 0.0f, Const::ingameMenuBackgroundDepth), NumXY<float>(1200.0f, 900.0f), SA_CENTER, &result)"}},
    {L"resources\\menu\\pics_small.dds",
     L"D3DX11CreateShaderResourceViewFromFile(Mediator::pDev, L\"resources\\\\menu\\\\pics_small.dds\", NULL, NULL, &pSRtexture, NULL)",
     {L"Button* butInventory = new Button(NULL, XMFLOAT3(-300.0f, -275.0f, Const::ingameMenuButtonsDepth), NumXY<float>(168.0f, 48.0f), NULL, &result)",
      L"Button* butMap = new Button(NULL, XMFLOAT3(-141.0f, -275.0f, Const::ingameMenuButtonsDepth), NumXY<float>(147.0f, 48.0f), NULL, &result)",
      L"Button* butSkilltree = new Button(NULL, XMFLOAT3(6.0f, -275.0f, Const::ingameMenuButtonsDepth), NumXY<float>(144.0f, 48.0f), NULL, &result)",
      L"Button* butCraft = new Button(NULL, XMFLOAT3(-156.0f, -103.0f, Const::ingameMenuButtonsDepth), NumXY<float>(69.0f, 67.0f), NULL, &result)"},
     {L"resources//menu//s_inventory_small.dds", L"resources//menu//s_map_small.dds",
      L"resources//menu//s_skilltree_small.dds"},
     {L"Sprite* spriteInventory = new Sprite(L\"resources//menu//s_inventory_small.dds\", XMFLOAT3(0.0f, 0.0f, Const::ingameMenuBackgroundDepth), NumXY<float>(800.0f, 600.0f), SA_CENTER, &result)",
      L"Sprite* spriteMap = new Sprite(L\"resources//menu//s_map_small.dds\", XMFLOAT3(0.0f, 0.0f, Const::ingameMenuBackgroundDepth), NumXY<float>(800.0f, 600.0f), SA_CENTER, &result)",
      L"Sprite* spriteSkilltree = new Sprite(L\"resources//menu//s_skilltree_small.dds\", XMFLOAT3(0.0f, 0.0f, Const::ingameMenuBackgroundDepth), NumXY<float>(800.0f, 600.0f), SA_CENTER, &result)"}},
};

// Nulls the pointer after the release, so a later release, or a re-creation into the same pointer,
// starts from null.
template <typename T>
void SafeRelease(T** object) {
    if (*object) (*object)->Release();
    *object = nullptr;
}

} // namespace

// Every pointer starts null so the destructor can run after any early return. After the font,
// *result is forced to false so each later failure reports it; it ends true only if the Map
// constructor sets it. menuState is set before the page is built because CreatePage reads it for
// the craft button, and *mSize is written before any step that can fail.
IngameMenu::IngameMenu(MENU_SIZE* mSize, bool* result)
    : Menu(result), menuSize(MS_SMALL), oldMenuSize(MS_SMALL), pSRtexture(nullptr), pInstanceBuffer(nullptr),
      pVertexBuffer(nullptr), font(nullptr), map(nullptr), craftRequested(false), sticked(false), stickedIcon(-1),
      stickedFont(0), oldIconPos(0.0f, 0.0f, 0.0f) {
    // A failed base Menu stops the build at once.
    if (!*result) {
        Mediator::errors->Push(L"*result");
        return;
    }
    menuState = IP_INVENTORY;
    menuSize = oldMenuSize = ComputeMenuSize(*Mediator::winDimentions);
    *mSize = menuSize;

    font = new Font(XMFLOAT3(1.0f, 0.0f, 0.0f), FT_CONSOLE, Const::ingameMenuIconsFontDepth, result);
    if (!*result) {
        Mediator::errors->Push(L"font = new Font(XMFLOAT3(1.0f, 0.0f, 0.0f), FT_CONSOLE, Const::ingameMenuIconsFontDepth, result)");
        return;
    }
    *result = false;
    if (!ReCreateInstanceBuffer()) {
        Mediator::errors->Push(L"ReCreateInstanceBuffer()");
        return;
    }
    if (!ReCreateIconVB()) {
        Mediator::errors->Push(L"ReCreateIconVB()");
        return;
    }
    if (menuSize == MS_SMALL ? !CreateSmallMenu() : !CreateMediumMenu()) {
        Mediator::errors->Push(menuSize == MS_SMALL ? L"CreateSmallMenu()" : L"CreateMediumMenu()");
        return;
    }
    if (!SetScreenData()) return;
    if (!CreateRecipes()) {
        Mediator::errors->Push(L"CreateRecipes()");
        return;
    }
    // Created last; SetScreenData ran earlier with no map, which is why that method checks map, so
    // the window is handed over here.
    map = new Map(result);
    if (!*result) Mediator::errors->Push(L"map = new Map(result)");
    else map->SetWindow(mapAreaSize[menuSize]);
}

// The buffers and atlas may still be null after a failed build; SafeRelease skips those.
IngameMenu::~IngameMenu() {
    delete map;
    delete font;
    SafeRelease(&pInstanceBuffer);
    SafeRelease(&pVertexBuffer);
    SafeRelease(&pSRtexture);
}

// Packs the window size and the map area of the current layout into one float4 for the shader's
// reset buffer, e.g. a 1024 × 768 window gives (1024, 768, area.x, area.y).
bool IngameMenu::SetScreenData() {
    const NumXY<UINT> win = *Mediator::winDimentions;
    const NumXY<UINT> area = mapAreaSize[menuSize];
    const XMFLOAT4 screenData(float(win.x), float(win.y), float(area.x), float(area.y));
    VELL_CHECK(Mediator::shader->SetResetBuffer(NULL, &screenData));
    if (map) map->SetWindow(area);
    return true;
}

bool IngameMenu::CreateSmallMenu() { return CreatePage(MS_SMALL); }

bool IngameMenu::CreateMediumMenu() { return CreatePage(MS_MEDIUM); }

// Buttons are appended in the order inventory, map, skill tree, craft, so button k is also the
// page state k that Update selects. A button or sprite that failed stays in its vector, so the
// next ChangeMenuSize deletes it with the rest.
bool IngameMenu::CreatePage(MENU_SIZE size) {
    const PageFiles& files = pageFiles[size];
    if (FAILED(D3DX11CreateShaderResourceViewFromFile(Mediator::pDev, files.atlas, NULL, NULL, &pSRtexture, NULL))) {
        Mediator::errors->Push(files.atlasFailure);
        return false;
    }
    bool result = false;
    for (UINT k = 0; k < 4; ++k) {
        const MenuButtonRect& rect = menuButtonTable[size][k];
        buttons.push_back(new Button(NULL, XMFLOAT3(rect.x, rect.y, Const::ingameMenuButtonsDepth),
                                     NumXY<float>(rect.width, rect.height), NULL, &result));
        if (!result) {
            Mediator::errors->Push(files.buttonFailures[k]);
            return false;
        }
    }
    // The craft button belongs to the inventory page alone.
    buttons[craftButton]->visible = menuState == IP_INVENTORY;
    const NumXY<float> pageSize(float(menuPageSize[size].x), float(menuPageSize[size].y));
    for (UINT k = 0; k < 3; ++k) {
        backgrounds.push_back(new Sprite(files.pages[k], XMFLOAT3(0.0f, 0.0f, Const::ingameMenuBackgroundDepth),
                                         pageSize, SA_CENTER, &result));
        if (!result) {
            Mediator::errors->Push(files.pageFailures[k]);
            return false;
        }
    }
    return true;
}

// Deletes all buttons, backgrounds and the atlas before building the new layout's. menuState is
// kept, so the same page shows and the craft button's visibility follows it.
bool IngameMenu::ChangeMenuSize(MENU_SIZE size) {
    for (Button* button : buttons) delete button;
    for (Sprite* background : backgrounds) delete background;
    buttons.clear();
    backgrounds.clear();
    SafeRelease(&pSRtexture);
    menuSize = size;
    if (menuSize == MS_SMALL) {
        VELL_CHECK(CreateSmallMenu());
    } else {
        VELL_CHECK(CreateMediumMenu());
    }
    return true;
}

// Builds all MAX_ITEM_AMOUNT instances from the inventory on the stack and creates a dynamic
// buffer from them, so Open and CalculateIcons can later rewrite it whole with WRITE_DISCARD maps.
bool IngameMenu::ReCreateInstanceBuffer() {
    SafeRelease(&pInstanceBuffer);
    IconInstance icons[MAX_ITEM_AMOUNT];
    WriteIconInstances(Layout(), *Mediator::winDimentions, Mediator::inventory, icons);
    D3D11_BUFFER_DESC bufferInstDesc = DynamicBufferDesc(sizeof(icons), D3D11_BIND_VERTEX_BUFFER);
    D3D11_SUBRESOURCE_DATA subIndData = {};
    subIndData.pSysMem = icons;
    VELL_CHECK_HR(Mediator::pDev->CreateBuffer(&bufferInstDesc, &subIndData, &pInstanceBuffer));
    return true;
}

bool IngameMenu::ReCreateIconVB() {
    SafeRelease(&pVertexBuffer);
    // One iconSize square at the origin, with each instance supplying its position; cell 0.125
    // makes the quad sample one eighth of the atlas in each direction.
    const float s = float(Layout().iconSize), z = Const::ingameMenuIconsDepth, cell = 0.125f;
    const VertexPos3Tex2 vertices[4] = {
        {XMFLOAT3(0.0f, 0.0f, z), XMFLOAT2(0.0f, 0.0f)},
        {XMFLOAT3(s, 0.0f, z), XMFLOAT2(cell, 0.0f)},
        {XMFLOAT3(0.0f, s, z), XMFLOAT2(0.0f, cell)},
        {XMFLOAT3(s, s, z), XMFLOAT2(cell, cell)},
    };
    // Immutable, so a new icon size needs a new buffer, which is why Reset calls this.
    D3D11_BUFFER_DESC bufferVertDesc = ImmutableBufferDesc(sizeof(vertices), D3D11_BIND_VERTEX_BUFFER);
    D3D11_SUBRESOURCE_DATA subVertData = {};
    subVertData.pSysMem = vertices;
    VELL_CHECK_HR(Mediator::pDev->CreateBuffer(&bufferVertDesc, &subVertData, &pVertexBuffer));
    return true;
}

// One count sentence per non-empty slot in slot order, so a slot's sentence number equals the
// number of filled slots before it: with slots 0 and 3 filled, slot 3's count is sentence 1. With
// no inventory yet, the font is only emptied.
bool IngameMenu::RecreateFont() {
    VELL_CHECK(font->DeleteAll());
    if (!Mediator::inventory) return true;
    for (int i = 0; i < MAX_ITEM_AMOUNT; ++i) {
        if (Mediator::inventory[i].invItem == IT_NONE) continue;
        const NumXY<int> corner = IconPosition(Layout(), *Mediator::winDimentions, i);
        const XMFLOAT2 iconPos(float(corner.x), float(corner.y));
        VELL_CHECK(font->TextOutXY(std::to_wstring(Mediator::inventory[i].amount).c_str(), XMFLOAT2(iconPos.x, iconPos.y), SA_TOPLEFT, false));
    }
    return true;
}

bool IngameMenu::CreateRecipes() {
    recipes = RecipeTable();
    // Ingredient lists are sorted before CheckRecipes sees the table.
    for (Recipe& recipe : recipes) SortIngredients(recipe.ingredient);
    return CheckRecipes(recipes);
}

// Hands the shared inventory and this menu's recipes to the free function of the same name.
bool IngameMenu::CraftNewItem(IconInstance* icons) { return ::CraftNewItem(Mediator::inventory, recipes, icons); }

// The inventory may have changed while the menu was closed, so the icon instances and the counts
// are rebuilt on every open.
bool IngameMenu::Open() {
    // The refresh's failures stay on the error stack; the menu opens all the same.
    D3D11_MAPPED_SUBRESOURCE mappedData;
    if (SUCCEEDED(Mediator::pDevContext->Map(pInstanceBuffer, 0, D3D11_MAP_WRITE_DISCARD, 0, &mappedData))) {
        WriteIconInstances(Layout(), *Mediator::winDimentions, Mediator::inventory,
                           static_cast<IconInstance*>(mappedData.pData));
        RecreateFont();
        Mediator::pDevContext->Unmap(pInstanceBuffer, 0);
    } else {
        Mediator::errors->Push(L"Mediator::pDevContext->Map(pInstanceBuffer, 0, D3D11_MAP_WRITE_DISCARD, 0, &mappedData)");
    }
    // Reopening on the map page counts as entering it, so the map is sent just as Update does on a
    // page change.
    if (menuState == IP_MAP) Mediator::SendEventMapOpen();
    return true;
}

bool IngameMenu::Close() {
    // A drag ends with the menu: its release would come while the menu is closed.
    sticked = false;
    VELL_CHECK(Mediator::SendEventMenuClose());
    return true;
}

// Only the first visible button under the cursor with the left button pressed is handled. Any
// button but the craft button sets the page state to its own index; the craft button only raises
// craftRequested, which CalculateIcons reads in this same call and which is cleared afterwards, so
// one press asks for one craft.
bool IngameMenu::Update() {
    for (UINT i = 0; i < buttons.size(); ++i) {
        if (!buttons[i]->IsCursorOver() || !Mediator::mouse->pressed[0] || !buttons[i]->visible) continue;
        if (i == craftButton) {
            craftRequested = true;
        } else {
            // The map is uploaded when its page comes up, not again while it stays up.
            if (menuState != IP_MAP && i == IP_MAP) Mediator::SendEventMapOpen();
            menuState = i;
            buttons[craftButton]->visible = i == IP_INVENTORY;
        }
        break;
    }
    if (menuState == IP_INVENTORY) VELL_CHECK(CalculateIcons());
    craftRequested = false;
    return true;
}

// Reads the right button to eat, the left press to pick up and the left release to drop, then
// skips the buffer work unless something changed, an icon is held or a craft was asked for.
bool IngameMenu::CalculateIcons() {
    InventorySlot* inventory = Mediator::inventory;
    // Nothing to show or move before the hero has his inventory.
    if (!inventory) return true;
    const MouseState& mouse = *Mediator::mouse;
    // A negative slot means the cursor is over no slot.
    const int cursorSlot = SlotUnderCursor(Layout(), *Mediator::winDimentions, mouse.position.x, mouse.position.y);
    bool changed = false;

    // Eating and picking wait while an item is dragged: the dragged count must keep its
    // sentence number until the drop.
    if (mouse.pressed[1] && !sticked && cursorSlot >= 0 && EatOne(&inventory[cursorSlot])) {
        VELL_CHECK(RecreateFont());
        // Eating one item sends −5 as damage to the hero.
        Mediator::SendHeroEventTakeDamage(-5.0f);
        changed = true;
    }
    if (mouse.pressed[0] && !sticked) {
        // stickedIcon is written on every press, even over an empty slot or no slot, but only a
        // filled slot starts a drag.
        stickedIcon = cursorSlot;
        if (cursorSlot >= 0 && inventory[cursorSlot].invItem != IT_NONE) {
            sticked = true;
            const NumXY<int> corner = IconPosition(Layout(), *Mediator::winDimentions, stickedIcon);
            oldIconPos = XMFLOAT3(float(corner.x), float(corner.y), 0.0f);
            // The sentence of the dragged count, among the counts RecreateFont laid out in slot
            // order.
            stickedFont = CountSentenceOf(inventory, stickedIcon);
            changed = true;
        }
    }
    bool dropped = false;
    if (mouse.released[0] && sticked) {
        sticked = false;
        dropped = true;
    }
    if (!changed && !dropped && !sticked && !craftRequested) return true;

    D3D11_MAPPED_SUBRESOURCE mappedData;
    VELL_CHECK_HR(Mediator::pDevContext->Map(pInstanceBuffer, 0, D3D11_MAP_WRITE_DISCARD, 0, &mappedData));
    IconInstance* icons = static_cast<IconInstance*>(mappedData.pData);
    // All instances are rewritten from the inventory, then MoveIcons overrides the dragged one.
    WriteIconInstances(Layout(), *Mediator::winDimentions, inventory, icons);
    const bool moved = MoveIcons(icons, dropped, cursorSlot);
    Mediator::pDevContext->Unmap(pInstanceBuffer, 0);
    return moved;
}

// Runs after the instances are rewritten: the held icon is placed at the cursor, a drop over a
// slot swaps the two slots, a drop elsewhere puts the count back, and a requested craft runs only
// when nothing is held.
bool IngameMenu::MoveIcons(IconInstance* icons, bool dropped, int dropSlot) {
    if (sticked) {
        // The dragged icon and its count follow the cursor in front of the others.
        const int half = int(Layout().iconSize / 2);
        const XMFLOAT3 iconPosition(float(Mediator::mouse->position.x - half), float(Mediator::mouse->position.y - half),
                                    -Const::ingameMenuIconsUpDepth);
        icons[stickedIcon].position = iconPosition;
        VELL_CHECK(font->SetPosition(stickedFont, XMFLOAT3(iconPosition.x, iconPosition.y, -Const::ingameMenuIconsUpDepth)));
    }
    if (dropped && dropSlot >= 0) {
        SwapSlots(Mediator::inventory, icons, stickedIcon, dropSlot);
        VELL_CHECK(RecreateFont());
    } else if (dropped) {
        // Dropped outside every slot: the count goes back; the icon is back already.
        VELL_CHECK(font->SetPosition(stickedFont, XMFLOAT3(oldIconPos.x, oldIconPos.y, 0.0f)));
    }
    // Crafting changes slots and so renumbers the counts, which a held icon's stickedFont would
    // not follow.
    if (craftRequested && !sticked) {
        VELL_CHECK(CraftNewItem(icons));
        VELL_CHECK(RecreateFont());
    }
    return true;
}

// The base menu draws first. On the inventory page the quad from buffer slot 0 is repeated once
// per item slot from the instances in buffer slot 1, and the counts are drawn after it.
bool IngameMenu::Draw() {
    if (!Menu::Draw()) {
        Mediator::errors->Push(L"parent->Draw()");
        return false;
    }
    if (menuState == IP_INVENTORY) {
        ID3D11DeviceContext* context = Mediator::pDevContext;
        ID3D11Buffer* iconBuffers[2] = {pVertexBuffer, pInstanceBuffer};
        const UINT strides[2] = {sizeof(VertexPos3Tex2), sizeof(IconInstance)}, offsets[2] = {0, 0};
        context->IASetVertexBuffers(0, 2, iconBuffers, strides, offsets);
        context->IASetPrimitiveTopology(D3D11_PRIMITIVE_TOPOLOGY_TRIANGLESTRIP);
        context->IASetInputLayout(Mediator::pInputLayoutSpriteInstance);
        context->VSSetShader(Mediator::pVSSpriteInstance, NULL, 0);
        context->PSSetShader(Mediator::pPSPosTex, NULL, 0);
        context->PSSetShaderResources(0, 1, &pSRtexture);
        // Four strip vertices per instance, and MAX_ITEM_AMOUNT instances whatever the inventory
        // holds.
        context->DrawInstanced(4, MAX_ITEM_AMOUNT, 0, 0);
        VELL_CHECK(font->Draw());
    } else if (menuState == IP_MAP) {
        VELL_CHECK(map->Draw());
    }
    return true;
}

// menuSize is recomputed from the window; a layout change rebuilds the pages through
// ChangeMenuSize in place of Menu::Reset. Either way the screen data, both icon buffers and the
// counts are rebuilt, since icon positions depend on the window.
bool IngameMenu::Reset(MENU_SIZE* mSize) {
    menuSize = ComputeMenuSize(*Mediator::winDimentions);
    if (menuSize != oldMenuSize) {
        oldMenuSize = menuSize;
        VELL_CHECK(ChangeMenuSize(menuSize));
    } else if (!Menu::Reset()) {
        Mediator::errors->Push(L"parent->Reset()");
        return false;
    }
    VELL_CHECK(SetScreenData());
    VELL_CHECK(ReCreateInstanceBuffer());
    VELL_CHECK(ReCreateIconVB());
    VELL_CHECK(RecreateFont());
    *mSize = menuSize;
    return true;
}

// Repaints the map's regions; it needs the map built by the constructor.
bool IngameMenu::MapUpdate() {
    VELL_CHECK(map->PaintRegions());
    return true;
}
