// The program's module and its resources: icon 110 is a small picture drawn here, cursor
// 113 is the system arrow. Stock objects live here too.
#include "platform/Win32Internal.h"

#include <cmath>

namespace {

// These are the only resource IDs the loaders answer to; any other ID fails with
// ERROR_RESOURCE_NAME_NOT_FOUND.
constexpr WORD kProgramIcon = 110;
constexpr WORD kProgramCursor = 113;
constexpr WORD kSystemArrow = 32512;
constexpr int kIconSize = 32;

// Only its address is used: it is the HINSTANCE that GetModuleHandleW(nullptr) returns and that
// IsProgram compares against.
char programModule;
// Each of these is a single shared object, so every successful load returns the same pointer, and
// ApplyClassLook tells them apart by kind.
HICON__ programIcon{HICON__::ProgramIcon};
HICON__ arrowCursor{HICON__::ArrowCursor};

struct HBRUSH__ {
} blackBrush;

bool IsProgram(HINSTANCE hInstance) { return hInstance == reinterpret_cast<HINSTANCE>(&programModule); }

uint32_t Argb(uint32_t alpha, uint32_t rgb) { return (alpha << 24) | rgb; }

// Inside the triangle with apex (cx, top) and base from cx - half to cx + half at bottom.
bool InTier(float x, float y, float cx, float top, float bottom, float half) {
    if (y < top || y > bottom) return false;
    // The half-width grows linearly from 0 at the apex to half at the base. For example, with top
    // 4, bottom 13 and half 5.5, the half-width at y 8.5 is 2.75.
    float w = half * (y - top) / (bottom - top);
    return std::fabs(x - cx) <= w;
}

// A fir tree under a moon on a dusk-blue disc.
uint32_t IconPixel(int px, int py) {
    // Sampling is at pixel centres. Anything more than 15.5 from (16, 16) returns 0 and is fully
    // transparent, and the band past 14 forms the rim.
    float x = float(px) + 0.5f, y = float(py) + 0.5f;
    float r = std::hypot(x - 16.0f, y - 16.0f);
    if (r > 15.5f) return 0;
    if (r > 14.0f) return Argb(255, 0x5A7A96);
    // Tests run in order and the first hit wins, so the moon covers the tree, the trunk comes
    // before the tiers, and an upper tier covers the one below where they overlap.
    if (std::hypot(x - 23.0f, y - 8.5f) < 3.2f) return Argb(255, 0xF2E6B0);
    if (x >= 14.5f && x <= 17.5f && y >= 24.0f && y <= 28.0f) return Argb(255, 0x6B4423);
    if (InTier(x, y, 16.0f, 4.0f, 13.0f, 5.5f)) return Argb(255, 0x4CAF50);
    if (InTier(x, y, 16.0f, 9.0f, 19.0f, 7.5f)) return Argb(255, 0x3C9A47);
    if (InTier(x, y, 16.0f, 14.0f, 24.5f, 9.5f)) return Argb(255, 0x2F7D3A);
    return Argb(255, y < 22.0f ? 0x1E2B3A : 0x22341F);
}

} // namespace

const uint32_t* win32::ProgramIconPixels(int* width, int* height) {
    // The pixels are drawn on the first call and kept in static storage, so the returned pointer
    // stays valid for the whole process.
    static uint32_t pixels[kIconSize * kIconSize];
    static bool drawn = false;
    if (!drawn) {
        for (int y = 0; y < kIconSize; ++y)
            for (int x = 0; x < kIconSize; ++x) pixels[y * kIconSize + x] = IconPixel(x, y);
        drawn = true;
    }
    *width = kIconSize;
    *height = kIconSize;
    return pixels;
}

HINSTANCE GetModuleHandleW(LPCWSTR lpModuleName) {
    // Only the program's own module exists; any named module fails with ERROR_MOD_NOT_FOUND.
    if (lpModuleName != nullptr) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    return reinterpret_cast<HINSTANCE>(&programModule);
}

HICON LoadIconW(HINSTANCE hInstance, LPCWSTR lpIconName) {
    if (IsProgram(hInstance) && IS_INTRESOURCE(lpIconName) && LOWORD(lpIconName) == kProgramIcon) return &programIcon;
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return nullptr;
}

HCURSOR LoadCursorW(HINSTANCE hInstance, LPCWSTR lpCursorName) {
    if (IS_INTRESOURCE(lpCursorName)) {
        WORD id = LOWORD(lpCursorName);
        // Cursor 113 loads only from the program module, and the system arrow only with a null
        // instance; both return the same arrow object.
        if ((IsProgram(hInstance) && id == kProgramCursor) || (hInstance == nullptr && id == kSystemArrow))
            return &arrowCursor;
    }
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return nullptr;
}

// Only BLACK_BRUSH is available; every other index gives nullptr.
HGDIOBJ GetStockObject(int i) { return i == BLACK_BRUSH ? &blackBrush : nullptr; }
