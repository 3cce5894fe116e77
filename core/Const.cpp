#include "core/Const.h"

#include "platform/win32.h"

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

namespace Const {

bool alphaBlending = true;
bool backfaceCulling = true;
bool wireframe = false;
bool highPolyModels = true;
UINT vSync = 0;
bool multisampling = true;
bool anisotropicFiltering = false;
bool drawBoundBoxes = false;
bool maximizeWindow = true;
UINT animationFPS = 24;
bool consoleToFile = false;
bool slowFrameLog = true;
UINT frameSleep = 0;
bool showConsole = true;
float clipBlendSpeed = 3.0f;
int regionCellSize = 4;
float terrainUpdateStep = 1.0f;
UINT tileRepeatGround = 2;
UINT tileRepeatOverlay = 2;
UINT tileRepeatBelowZero = 2;
float scaleSpread1 = 0.1f;
float scaleSpread2 = 0.25f;
float positionSpread = 0.3f;
bool simpleTiles = false;
wchar_t* testFileName = nullptr;
UINT location = 0;
UINT patchFieldSize = 128;
int patchCellSize = Default::patchCellSize;
bool shadows = true;
NumXY<UINT> shadowMapSize(1800, 1600);
DirectX::XMFLOAT3 lightOffset(6.0f, 3.0f, 12.0f);
DirectX::XMFLOAT2 shadowDepthRange(10.0f, 20.0f);
bool gameCamera = true;
float zoomSpeed = 0.0006f;
float showRadius = 23.0f;
DirectX::XMFLOAT2 camElevationRange(-1.0f, 1.0f);
DirectX::XMFLOAT3 startPosition(5.0f, 0.0f, 20.0f);
float heroSpeed = 5.0f;
bool testInventory = false;
float pickDistance = 0.6f;
float mainMenuBackgroundDepth = 15.0f;
float mainMenuButtonsDepth = 9.0f;
float mainMenuButtonsFontDepth = 0.3f;
float ingameMenuBackgroundDepth = 10.0f;
float ingameMenuButtonsDepth = 9.0f;
float ingameMenuIconsDepth = 0.45f;
float ingameMenuIconsFontDepth = 0.4f;
float ingameMenuIconsUpDepth = 0.1f;
float consoleDepth = Default::consoleDepth;
float helpFontDepth = 1.0f;
float mapDepth = 9.0f;

UINT showRegionsAmount = 0;

namespace {

int RegionVerts() { return regionCellSize * regionCellSize * 4; }
int RegionIndices() { return regionCellSize * regionCellSize * 6; }
float HalfRegion() { return float(regionCellSize) * 0.5f; }
UINT HalfPatchField() { return patchFieldSize >> 1; }
DirectX::XMFLOAT4 ShadowBox(float s) { return DirectX::XMFLOAT4(s, -s, -s, s); }
float CamMinDistance(float gameNear, float freeNear) { return gameCamera ? gameNear : freeNear; }
float CamMaxDistance() { return gameCamera ? Default::gameCamFar : Default::freeCamFar; }

// Reads raw little-endian values in file order; never reads past the end.
class ByteReader {
public:
    ByteReader(const uint8_t* data, size_t size) : data(data), size(size) {}

    template <typename T> void Read(T* value) { ReadRaw(value, sizeof(T)); }
    void Read(bool* value) {
        uint8_t byte = 0;
        ReadRaw(&byte, 1);
        *value = byte != 0;
    }
    void ReadRaw(void* out, size_t count) {
        if (count > size - pos) return;
        std::memcpy(out, data + pos, count);
        pos += count;
    }

private:
    const uint8_t* data;
    size_t size;
    size_t pos = 0;
};

// The stored name is UTF-16LE with its own terminator; wide characters here are 32-bit.
wchar_t* DecodeName(const std::vector<uint16_t>& units) {
    wchar_t* name = new wchar_t[units.size() + 1];
    size_t out = 0;
    for (size_t i = 0; i < units.size(); ++i) {
        uint32_t c = units[i];
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] < 0xE000) {
            c = 0x10000 + ((c - 0xD800) << 10) + (units[i + 1] - 0xDC00);
            ++i;
        }
        if (c == 0) break;
        name[out++] = wchar_t(c);
    }
    name[out] = L'\0';
    return name;
}

// Fixed part of the file: everything but the name's 2N + 2 bytes.
constexpr size_t kFixedBytes = 204;
// Fields 1-24 take 60 bytes, the keep flag one more; then comes the name length.
constexpr size_t kNameLengthOffset = 61;

// The largest shown window the terrain's region pool may cover, in cells per side: 2^22
// cells of four 60-byte vertices each are already 1 GB of region vertices.
constexpr double kMaxPoolSide = 2048.0;
// The largest patch field side: its table holds one pointer per patch (128 MB here).
constexpr UINT kMaxPatchFieldSize = 4096;
// The largest side of a 2-D texture the device is asked for.
constexpr UINT kMaxShadowMapSide = 16384;

// Whether the values the game derives sizes, divisions and ranges from can be served: no
// size that overflows or that no allocation could hold, no division by zero, no range
// whose ends are the wrong way round. Read at their offsets (for an empty name; fields
// after the name move by its 2N bytes) before anything is changed.
class FileValues {
public:
    FileValues(const uint8_t* data, UINT nameLength) : data(data), name(2 * size_t(nameLength)) {}

    bool Servable() const {
        const int regionCells = At<int>(27);
        if (regionCells < 1 || At<UINT>(12) == 0) return false;
        for (size_t tileRepeat : {35, 39, 43})
            if (At<UINT>(tileRepeat) == 0) return false;
        if (At<UINT>(71 + name) > kMaxPatchFieldSize) return false;
        for (size_t side : {80, 84}) {
            const UINT texels = At<UINT>(side + name);
            if (texels == 0 || texels > kMaxShadowMapSide) return false;
        }
        const float boxSize = At<float>(100 + name), nearPlane = At<float>(104 + name), farPlane = At<float>(108 + name);
        if (!std::isfinite(boxSize) || boxSize == 0.0f || !std::isfinite(nearPlane) || !std::isfinite(farPlane) ||
            !(nearPlane < farPlane))
            return false;
        // The region pool: regions of regionCells per side over twice the show radius.
        const float showRadius = At<float>(117 + name);
        if (!(showRadius > 0.0f) || !std::isfinite(showRadius)) return false;
        const double perSide = std::floor(std::floor(2.0 * double(showRadius)) / double(regionCells)) + 1.0;
        if (perSide * double(regionCells) > kMaxPoolSide) return false;
        // The camera clamps its distance and elevation between these ends.
        const bool gameCamera = At<uint8_t>(112 + name) != 0;
        const float nearest = gameCamera ? At<float>(125 + name) : At<float>(133 + name);
        const float farthest = gameCamera ? Default::gameCamFar : Default::freeCamFar;
        if (!(nearest > 0.0f && nearest <= farthest)) return false;
        return At<float>(141 + name) <= At<float>(137 + name);
    }

private:
    template <typename T> T At(size_t offset) const {
        T value;
        std::memcpy(&value, data + offset, sizeof(T));
        return value;
    }

    const uint8_t* data;
    size_t name;
};

} // namespace

ReadResult ReadFromBytes(const uint8_t* data, size_t size) {
    // Check the whole layout first, so a damaged file changes nothing.
    if (size < kFixedBytes + 2) return ReadResult::Damaged;
    UINT nameLength = 0;
    std::memcpy(&nameLength, data + kNameLengthOffset, sizeof(nameLength));
    if (size != kFixedBytes + 2 + 2 * size_t(nameLength)) return ReadResult::Damaged;
    if (!FileValues(data, nameLength).Servable()) return ReadResult::Damaged;

    ByteReader in(data, size);
    in.Read(&alphaBlending);
    in.Read(&backfaceCulling);
    in.Read(&wireframe);
    in.Read(&highPolyModels);
    in.Read(&vSync);
    in.Read(&multisampling);
    in.Read(&anisotropicFiltering);
    in.Read(&drawBoundBoxes);
    in.Read(&maximizeWindow);
    in.Read(&animationFPS);
    in.Read(&consoleToFile);
    in.Read(&slowFrameLog);
    in.Read(&frameSleep);
    in.Read(&showConsole);
    in.Read(&clipBlendSpeed);
    in.Read(&regionCellSize);
    in.Read(&terrainUpdateStep);
    in.Read(&tileRepeatGround);
    in.Read(&tileRepeatOverlay);
    in.Read(&tileRepeatBelowZero);
    in.Read(&scaleSpread1);
    in.Read(&scaleSpread2);
    in.Read(&positionSpread);
    in.Read(&simpleTiles);

    bool keepName = false;
    UINT length = 0;
    in.Read(&keepName);
    in.Read(&length);
    std::vector<uint16_t> units(size_t(length) + 1);
    in.ReadRaw(units.data(), units.size() * 2);
    ReleaseConstants();
    if (keepName) testFileName = DecodeName(units);

    in.Read(&location);
    in.Read(&patchFieldSize);
    in.Read(&patchCellSize);
    regionVertsAmount = RegionVerts();
    regionIndicesAmount = RegionIndices();
    halfRegionCellSize = HalfRegion();
    halfPatchFieldSize = HalfPatchField();

    in.Read(&shadows);
    in.Read(&shadowMapSize.x);
    in.Read(&shadowMapSize.y);
    in.Read(&lightOffset.x);
    in.Read(&lightOffset.y);
    in.Read(&lightOffset.z);
    float shadowBoxSize = 0.0f;
    in.Read(&shadowBoxSize);
    in.Read(&shadowDepthRange.x);
    in.Read(&shadowDepthRange.y);
    shadowBox = ShadowBox(shadowBoxSize);

    in.Read(&gameCamera);
    in.Read(&zoomSpeed);
    in.Read(&showRadius);
    float gameFar = 0.0f, gameNear = 0.0f, freeFar = 0.0f, freeNear = 0.0f;
    float elevationHigh = 0.0f, elevationLow = 0.0f;
    in.Read(&gameFar);
    in.Read(&gameNear);
    in.Read(&freeFar);
    in.Read(&freeNear);
    in.Read(&elevationHigh);
    in.Read(&elevationLow);
    camMinDistance = CamMinDistance(gameNear, freeNear);
    camElevationRange = DirectX::XMFLOAT2(elevationLow, elevationHigh);
    zoomSpeed /= 1000.0f;

    float startX = 0.0f, startZ = 0.0f;
    in.Read(&startX);
    in.Read(&startZ);
    in.Read(&heroSpeed);
    in.Read(&testInventory);
    in.Read(&pickDistance);
    startPosition = DirectX::XMFLOAT3(startX, 0.0f, startZ);

    in.Read(&mainMenuBackgroundDepth);
    in.Read(&mainMenuButtonsDepth);
    in.Read(&mainMenuButtonsFontDepth);
    in.Read(&ingameMenuBackgroundDepth);
    in.Read(&ingameMenuButtonsDepth);
    in.Read(&ingameMenuIconsDepth);
    in.Read(&ingameMenuIconsFontDepth);
    in.Read(&ingameMenuIconsUpDepth);
    in.Read(&consoleDepth);
    in.Read(&helpFontDepth);
    in.Read(&mapDepth);

    camMaxDistance = CamMaxDistance();
    return ReadResult::Ok;
}

bool ReadConstFile() {
    std::ifstream file("resources//config", std::ios::binary);
    if (!file) {
        MessageBoxW(NULL, L"constant file doesn't exist", L"error", MB_OK);
        return false;
    }
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (ReadFromBytes(bytes.data(), bytes.size()) != ReadResult::Ok) {
        MessageBoxW(NULL, L"constant file is damaged", L"error", MB_OK);
        return false;
    }
    return true;
}

void ReleaseConstants() {
    delete[] testFileName;
    testFileName = nullptr;
}

int regionVertsAmount = RegionVerts();
int regionIndicesAmount = RegionIndices();
float halfRegionCellSize = HalfRegion();
UINT halfPatchFieldSize = HalfPatchField();
DirectX::XMFLOAT4 shadowBox = ShadowBox(Default::shadowBoxSize);
float camMinDistance = CamMinDistance(Default::gameCamNear, Default::freeCamNear);
float camMaxDistance = CamMaxDistance();

} // namespace Const
