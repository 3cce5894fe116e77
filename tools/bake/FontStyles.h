// How the two font atlases draw their glyphs: the console font plain and small, the slavic
// font large, condensed and decorative (gold shading with a dark rim).
#pragma once
#include "tools/bake/GlyphRaster.h"

namespace uibake {

const GlyphStyle consoleStyle = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    13.9f, 1.0f, -0.2f, 17, 0, 0, 1.0f, 1.0f};

const GlyphStyle slavicStyle = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSerif-Bold.ttf",
    66.5f, 0.64f, 0.0f, 86, 2, 3, 1.0f, 0.55f};

} // namespace uibake
