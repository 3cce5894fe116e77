// All tunable numbers of the game. Each constant starts with its built-in default and is
// overwritten once at start-up from the binary file "resources//config".
#pragma once
#include "core/NumXY.h"
#include "platform/wintypes.h"
#include "platform/xmath.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Const {

// Compile-time switch: the entry point reads the constants file only when it is on.
constexpr bool readConstFile = true;

// Built-in values that the per-module copies below are computed from.
namespace Default {
constexpr float consoleDepth = 0.2f;
constexpr int patchCellSize = 256;
constexpr float shadowBoxSize = -5.0f; // field 37: the box is (s, -s, -s, s)
constexpr float gameCamFar = 11.0f;
constexpr float gameCamNear = 4.0f;
constexpr float freeCamFar = 100.0f;
constexpr float freeCamNear = 0.3f;
} // namespace Default

extern bool alphaBlending;
extern bool backfaceCulling;
extern bool wireframe;
extern bool highPolyModels;
extern UINT vSync;
extern bool multisampling;
extern bool anisotropicFiltering;
extern bool drawBoundBoxes;
extern bool maximizeWindow;
extern UINT animationFPS;
extern bool consoleToFile;
extern bool slowFrameLog;
extern UINT frameSleep;
extern bool showConsole;
extern float clipBlendSpeed;
extern int regionCellSize;
extern float terrainUpdateStep;
extern UINT tileRepeatGround;
extern UINT tileRepeatOverlay;
extern UINT tileRepeatBelowZero;
extern float scaleSpread1;
extern float scaleSpread2;
extern float positionSpread;
extern bool simpleTiles;
extern wchar_t* testFileName;
extern UINT location;
extern UINT patchFieldSize;
extern int patchCellSize;
extern bool shadows;
extern NumXY<UINT> shadowMapSize;
extern DirectX::XMFLOAT3 lightOffset;
extern DirectX::XMFLOAT2 shadowDepthRange;
extern bool gameCamera;
extern float zoomSpeed;
extern float showRadius;
extern DirectX::XMFLOAT2 camElevationRange;
extern DirectX::XMFLOAT3 startPosition;
extern float heroSpeed;
extern bool testInventory;
extern float pickDistance;
extern float mainMenuBackgroundDepth;
extern float mainMenuButtonsDepth;
extern float mainMenuButtonsFontDepth;
extern float ingameMenuBackgroundDepth;
extern float ingameMenuButtonsDepth;
extern float ingameMenuIconsDepth;
extern float ingameMenuIconsFontDepth;
extern float ingameMenuIconsUpDepth;
extern float consoleDepth;
extern float helpFontDepth;
extern float mapDepth;

// Derived values.
extern int regionVertsAmount;
extern int regionIndicesAmount;
extern float halfRegionCellSize;
extern UINT halfPatchFieldSize;
extern DirectX::XMFLOAT4 shadowBox; // left, right, bottom, top of the light's box
extern float camMinDistance;
extern float camMaxDistance;

// Set by the terrain when it is built: regions per side of the shown window.
extern UINT showRegionsAmount;

// Built-in, not in the file.
constexpr int locationSize = 128;
constexpr int locationCellSize = 16;

enum class ReadResult { Ok, Damaged };

// Reads the constants from the bytes of a constants file and computes the derived values.
// A file that is too short, whose name length does not fit it, or whose values the game
// cannot serve (sizes that overflow or that no allocation could hold, zero divisors,
// ranges the wrong way round) is Damaged; then no constant is changed.
ReadResult ReadFromBytes(const uint8_t* data, size_t size);

// Reads "resources//config". When it is missing or damaged, shows the reason in a message
// box and returns false.
bool ReadConstFile();

// Frees Const::testFileName and sets it to null.
void ReleaseConstants();

// The bytes of a constants file holding the current values (the baker writes the built-in
// ones). Fields 43 to 46 come from the built-in camera limits.
std::vector<uint8_t> WriteToBytes(bool keepName, const std::wstring& testName);

} // namespace Const

// Per-module copies: every translation unit gets its own, computed from the built-in
// defaults at process start, so later file values never reach them.
namespace {
const DirectX::XMVECTOR upVector = DirectX::XMVectorSet(0.0f, 1.0f, 0.0f, 0.0f);
const DirectX::XMFLOAT3 consolePosition(-20.0f, 20.0f, Const::Default::consoleDepth);
const DirectX::XMFLOAT2 fontStartPosition(consolePosition.x - 400.0f + 2.0f, consolePosition.y + 2.0f);
const int patchVertsPerSide = Const::Default::patchCellSize + 1;
} // namespace
