// Inside the platform layer only: the window records behind HWND and the services the
// window, message and resource files share.
#pragma once
#include "platform/win32.h"

#include <string>
#include <vector>

struct SDL_Window;

// Icons and cursors are the program's icon resource or the system arrow.
struct HICON__ {
    enum Kind { ProgramIcon, ArrowCursor } kind;
};

// One window: its SDL window, procedure and size bookkeeping for WM_SIZE.
struct HWND__ {
    SDL_Window* sdl = nullptr;
    WNDPROC proc = nullptr;
    DWORD style = 0;
    // The last size type and client size sent with WM_SIZE; a new WM_SIZE goes out only
    // when one of them changes.
    WPARAM reportedType = SIZE_RESTORED;
    int reportedWidth = 0;
    int reportedHeight = 0;
    // A drag resize is in progress: WM_EXITSIZEMOVE follows once the size stops changing.
    bool resizing = false;
    // Maximised by the layer itself because no window manager did it.
    bool emulatedMaximize = false;
    int normalX = 0, normalY = 0, normalWidth = 0, normalHeight = 0;
};

namespace win32 {

// Starts SDL's video subsystem once; false (with the last error set) when there is no display.
bool EnsureVideo();

// The live window for a handle, or null.
HWND__* LiveWindow(HWND hWnd);
// The live window an SDL window id belongs to, or null.
HWND LiveWindowOfSdlId(uint32_t windowId);
// The live windows, in creation order.
std::vector<HWND> LiveWindows();

// Client size in drawable pixels.
void ClientSizeOf(HWND__* window, int* width, int* height);
// When the window's size type or client size differs from what the last WM_SIZE carried,
// records the new state and returns true with the WM_SIZE arguments.
bool TakeSizeChange(HWND__* window, WPARAM* sizeType, LPARAM* size);

// Appends a message to the queue.
void Post(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);

// The program's icon as 32-bit ARGB pixels, rows top to bottom.
const uint32_t* ProgramIconPixels(int* width, int* height);

// Conversions between the game's wide strings (UTF-32 here) and UTF-8.
std::string Utf8(LPCWSTR text);
std::wstring Wide(const char* utf8);

// Destroys every SDL window and shuts SDL down; the last thing the process does.
void Shutdown();

} // namespace win32
