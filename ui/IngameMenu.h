// The menu over the frozen world (ENTER): three pages chosen by tab buttons. The inventory
// page shows the hero's 49 slots as item icons with counts, lets items be dragged between
// slots, eaten (right button) and crafted; the map page shows the explored ground; the
// skill-tree page is a picture. Two layouts, medium and small, follow the window size.
#pragma once
#include "platform/xmath.h"
#include "ui/Font.h"
#include "ui/InventoryPage.h"
#include "ui/Map.h"
#include "ui/Menu.h"
#include "ui/MenuLayout.h"
#include "ui/Recipes.h"

#include <vector>

// Pages, the values of menuState.
enum INGAME_PAGE { IP_INVENTORY = 0, IP_MAP = 1, IP_SKILLTREE = 2 };
// Buttons in page order: the three tabs, then the craft button.
const UINT craftButton = 3;

class IngameMenu : public Menu {
public:
    // *mSize receives the layout chosen for the window.
    IngameMenu(MENU_SIZE* mSize, bool* result);
    ~IngameMenu();

    // Shows the inventory as it is now; the map page brings the map up to date. Always true.
    bool Open();
    // The hero takes up what lies in the hand slot.
    bool Close();
    // Tab and craft clicks, then dragging, eating and crafting on the inventory page.
    bool Update();
    bool Draw();
    // Follows a window resize; *mSize receives the layout for the head-up display.
    bool Reset(MENU_SIZE* mSize);
    // Paints the regions the terrain filled since the last frame into the map.
    bool MapUpdate();

    bool ChangeMenuSize(MENU_SIZE size);
    bool CreateSmallMenu();
    bool CreateMediumMenu();
    bool ReCreateInstanceBuffer();
    bool ReCreateIconVB();
    bool RecreateFont();
    bool CalculateIcons();
    bool CraftNewItem(IconInstance* icons);
    bool CreateRecipes();

    UINT GetPage() const { return menuState; }
    MENU_SIZE GetMenuSize() const { return menuSize; }
    const Font* GetFont() const { return font; }
    const std::vector<Button*>& GetButtons() const { return buttons; }
    Map* GetMap() const { return map; }

private:
    // The buttons, pages and icon atlas of a layout.
    bool CreatePage(MENU_SIZE size);
    const MenuLayout& Layout() const { return menuLayoutTable[menuSize]; }
    // The screen data of the effect programs: window size and the layout's map window.
    bool SetScreenData();
    // Steps of CalculateIcons that work on the mapped icon instances.
    bool MoveIcons(IconInstance* icons, bool dropped, int dropSlot);

    MENU_SIZE menuSize; // indexes menuLayoutTable, mapAreaSize and menuPageSize
    MENU_SIZE oldMenuSize; // the layout the page objects were built for
    // The icon atlas and icon quad; they hide the sprite part's own texture and quad (the
    // page frame, never drawn).
    ID3D11ShaderResourceView* pSRtexture;
    ID3D11Buffer* pInstanceBuffer; // MAX_ITEM_AMOUNT icon instances in slot order
    ID3D11Buffer* pVertexBuffer;
    Font* font; // the counts
    std::vector<Recipe> recipes;
    Map* map;
    bool craftRequested;

    // Dragging, kept between frames.
    bool sticked;
    int stickedIcon;  // the slot where the left button went down, or -1
    UINT stickedFont; // the dragged slot's count sentence
    DirectX::XMFLOAT3 oldIconPos;
};
