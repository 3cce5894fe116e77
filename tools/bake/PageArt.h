// Painters of the in-game menu's pages: a parchment sheet in a wooden frame with a strip of
// wooden tabs along its top, slot frames, the craft button, the hero figure, the map
// window's frame, the skill tree's medallions. `f` scales the details (1 for the medium
// layout).
#pragma once
#include "tools/bake/Shapes.h"

#include <string>

namespace uibake {

struct PageRect {
    float x0, y0, x1, y1;
};

// The frame over the whole picture and the parchment sheet below `sheetTop`.
void PaintSheet(RgbaImage* image, float sheetTop, float f);

// A wooden tab with its caption in the slavic letters at `scale` of their size, bright
// when the tab is `active`.
bool PaintTab(RgbaImage* image, PageRect tab, const std::wstring& caption, bool active, float scale, float f);

// A caption in the slavic letters in ink on the parchment, at `scale` of their size or
// smaller to stay within `maxWidth`.
bool PaintHeading(RgbaImage* image, const std::wstring& text, Point center, float scale, float maxWidth);

// A sunken slot around an icon square (top-left corner, side); `gold` for the special slots.
void PaintSlot(RgbaImage* image, Point corner, float side, bool gold, float f);

// A panel of dark wood sunk into the sheet.
void PaintInlay(RgbaImage* image, PageRect rect, float f);

// The craft button: a raised wooden plate with a hammer.
void PaintCraftButton(RgbaImage* image, PageRect rect, float f);

// An ink arrow from `from` to `to`, and an ink plus sign.
void PaintArrow(RgbaImage* image, Point from, Point to, float f);
void PaintPlus(RgbaImage* image, Point center, float f);

// The hero drawn in ink, holding out his right hand at `hand`.
void PaintHeroFigure(RgbaImage* image, Point hand, float f);

// A wooden frame around a dark window.
void PaintMapWindow(RgbaImage* image, PageRect window, float f);

// A compass rose in ink.
void PaintCompass(RgbaImage* image, Point center, float radius, float f);

// A link of the skill tree, and a medallion with an item's picture; a locked medallion is
// greyed out.
void PaintSkillLink(RgbaImage* image, Point from, Point to, float f);
void PaintMedallion(RgbaImage* image, Point center, float radius, int item, bool locked, float f);

} // namespace uibake
