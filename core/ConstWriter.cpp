// Writes a constants file in the reader's field order: used by the content baker for the
// built-in file and by tests for variations of it.
#include "core/ByteWriter.h"
#include "core/Const.h"

namespace Const {

// Writes the fields in the order ReadFromBytes expects, each through ByteWriter::Put at its own
// type, so any change of order or type here must be matched in the reader. keepName goes out as a
// flag ahead of the name.
std::vector<uint8_t> WriteToBytes(bool keepName, const std::wstring& testName) {
    ByteWriter out;
    out.Put(alphaBlending);
    out.Put(backfaceCulling);
    out.Put(wireframe);
    out.Put(highPolyModels);
    out.Put(vSync);
    out.Put(multisampling);
    out.Put(anisotropicFiltering);
    out.Put(drawBoundBoxes);
    out.Put(maximizeWindow);
    out.Put(animationFPS);
    out.Put(consoleToFile);
    out.Put(slowFrameLog);
    out.Put(frameSleep);
    out.Put(showConsole);
    out.Put(clipBlendSpeed);
    out.Put(regionCellSize);
    out.Put(terrainUpdateStep);
    out.Put(tileRepeatGround);
    out.Put(tileRepeatOverlay);
    out.Put(tileRepeatBelowZero);
    out.Put(scaleSpread1);
    out.Put(scaleSpread2);
    out.Put(positionSpread);
    out.Put(simpleTiles);

    out.Put(keepName);
    // The name is stored as UTF-16 code units: a code point at or above 0x10000 becomes a
    // surrogate pair, e.g. 0x10400 minus 0x10000 is 0x400, giving 0xD801 then 0xDC00.
    std::vector<uint16_t> units;
    for (wchar_t c : testName) {
        uint32_t code = uint32_t(c);
        if (code >= 0x10000) {
            code -= 0x10000;
            units.push_back(uint16_t(0xD800 + (code >> 10)));
            units.push_back(uint16_t(0xDC00 + (code & 0x3FF)));
        } else {
            units.push_back(uint16_t(code));
        }
    }
    // The count is taken before the terminating zero unit is appended, so it excludes it: a
    // three-unit name writes 3 and then four units.
    out.Put(UINT(units.size()));
    units.push_back(0);
    for (uint16_t unit : units) out.Put(unit);

    out.Put(location);
    out.Put(patchFieldSize);
    out.Put(patchCellSize);
    out.Put(shadows);
    out.Put(shadowMapSize.x);
    out.Put(shadowMapSize.y);
    out.Put(lightOffset.x);
    out.Put(lightOffset.y);
    out.Put(lightOffset.z);
    // Only the first component of the box goes out; the other three are derived from it when the
    // file is read.
    out.Put(shadowBox.x);
    out.Put(shadowDepthRange.x);
    out.Put(shadowDepthRange.y);
    out.Put(gameCamera);
    // Stored scaled by 1000, so a speed of 0.002 is written as 2.
    out.Put(zoomSpeed * 1000.0f);
    out.Put(showRadius);
    out.Put(Default::gameCamFar);
    out.Put(Default::gameCamNear);
    out.Put(Default::freeCamFar);
    out.Put(Default::freeCamNear);
    // The elevation range goes out upper bound first.
    out.Put(camElevationRange.y);
    out.Put(camElevationRange.x);
    out.Put(startPosition.x);
    out.Put(startPosition.z);
    out.Put(heroSpeed);
    out.Put(testInventory);
    out.Put(pickDistance);
    out.Put(mainMenuBackgroundDepth);
    out.Put(mainMenuButtonsDepth);
    out.Put(mainMenuButtonsFontDepth);
    out.Put(ingameMenuBackgroundDepth);
    out.Put(ingameMenuButtonsDepth);
    out.Put(ingameMenuIconsDepth);
    out.Put(ingameMenuIconsFontDepth);
    out.Put(ingameMenuIconsUpDepth);
    out.Put(consoleDepth);
    out.Put(helpFontDepth);
    out.Put(mapDepth);
    return out.bytes;
}

} // namespace Const
