// Window classes and windows over SDL windows. An SDL window is the client area alone; the
// layer adds a fixed frame of its own so that outer and client rectangles relate as the
// game expects from AdjustWindowRect.
#include "platform/SdlWindow.h"
#include "platform/Win32Internal.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <cwchar>
#include <string>
#include <vector>

namespace {

// Frame sizes in pixels around the SDL client area. FrameInsets uses the same values for
// AdjustWindowRect and for CreateWindowExW, so creation removes exactly what AdjustWindowRect
// added.
constexpr int kSizingBorder = 4;
constexpr int kThinBorder = 1;
constexpr int kCaptionHeight = 24;
constexpr int kMenuHeight = 20;
// The default minimum outer size offered to the window procedure in WM_GETMINMAXINFO.
constexpr int kMinTrackWidth = 136;
constexpr int kMinTrackHeight = 39;
constexpr int kDefaultWidth = 800;
constexpr int kDefaultHeight = 600;
// How long a window manager gets to carry out a maximise before the layer does it itself.
constexpr Uint32 kMaximizeWaitMs = 500;
// Each SDL window stores its HWND__ under this key, so SDL event window IDs can be mapped back to
// handles.
constexpr const char* kHandleKey = "vell.hwnd";

struct Insets {
    int left, top, right, bottom;
};

Insets FrameInsets(DWORD style, bool menu) {
    int border = 0;
    if (style & WS_THICKFRAME) border = kSizingBorder;
    else if (style & (WS_BORDER | WS_DLGFRAME)) border = kThinBorder;
    // A thick frame takes precedence over a thin border. The caption needs both bits of
    // WS_CAPTION. For example, WS_OVERLAPPEDWINDOW with a menu gives 4 on the left, right and
    // bottom, and 4 + 24 + 20 = 48 on top.
    int caption = (style & WS_CAPTION) == WS_CAPTION ? kCaptionHeight : 0;
    return Insets{border, border + caption + (menu ? kMenuHeight : 0), border, border};
}

struct WindowClass {
    // The class keeps its own copy of the name; RegisterClassW points desc.lpszClassName at this
    // copy instead of the caller's string.
    std::wstring name;
    WNDCLASSW desc;
};

std::vector<WindowClass> classes;
// The handles LiveWindow accepts; a window stays here from CreateWindowExW until DestroyWindow.
std::vector<HWND__*> liveWindows;
// Destroyed windows keep their SDL window until the process ends: the device may still
// hold it for presenting.
std::vector<HWND__*> retiredWindows;

const WindowClass* FindClass(LPCWSTR name) {
    // Integer atoms are not looked up, so a class is found only by its string name.
    if (name == nullptr || IS_INTRESOURCE(name)) return nullptr;
    for (const WindowClass& c : classes)
        if (c.name == name) return &c;
    return nullptr;
}

void ApplyClassLook(HWND__* window, const WNDCLASSW& desc) {
    // Only the program icon has pixels. The surface wraps the static pixel array from
    // ProgramIconPixels in 32-bit ARGB.
    if (desc.hIcon != nullptr && desc.hIcon->kind == HICON__::ProgramIcon) {
        int width = 0, height = 0;
        const uint32_t* pixels = win32::ProgramIconPixels(&width, &height);
        SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(pixels), width, height,
                                                               32, width * 4, SDL_PIXELFORMAT_ARGB8888);
        if (icon != nullptr) {
            SDL_SetWindowIcon(window->sdl, icon);
            SDL_FreeSurface(icon);
        }
    }
    // The arrow is applied as SDL's cursor for the whole program, not for this window alone.
    if (desc.hCursor != nullptr && desc.hCursor->kind == HICON__::ArrowCursor) SDL_SetCursor(SDL_GetDefaultCursor());
}

// Asks the window procedure for its tracking limits; the minimum becomes the SDL window's.
void ApplyTrackingLimits(HWND__* window) {
    SDL_Rect usable = {0, 0, 0, 0};
    // A failed display index lookup falls back to display 0. The defaults describe a maximised
    // window filling the usable area.
    SDL_GetDisplayUsableBounds(std::max(0, SDL_GetWindowDisplayIndex(window->sdl)), &usable);
    MINMAXINFO info;
    std::memset(&info, 0, sizeof(info));
    info.ptMaxSize = POINT{usable.w, usable.h};
    info.ptMaxPosition = POINT{usable.x, usable.y};
    info.ptMinTrackSize = POINT{kMinTrackWidth, kMinTrackHeight};
    info.ptMaxTrackSize = POINT{usable.w, usable.h};
    SendMessageW(window, WM_GETMINMAXINFO, 0, (LPARAM)&info);
    // The procedure may have destroyed the window while handling the message; if so, nothing more
    // is touched.
    if (win32::LiveWindow(window) == nullptr) return;
    Insets f = FrameInsets(window->style, false);
    // The limits are outer sizes, so the frame (without a menu) is subtracted to get the client
    // minimum, which is at least 1. For example, the defaults 136x39 with a thick captioned frame
    // give 128x7.
    SDL_SetWindowMinimumSize(window->sdl, std::max(1, int(info.ptMinTrackSize.x) - f.left - f.right),
                             std::max(1, int(info.ptMinTrackSize.y) - f.top - f.bottom));
}

// True once a window manager has maximised the window (its client size changed).
bool WindowManagerMaximizes(HWND__* window, int oldWidth, int oldHeight) {
    const char* driver = SDL_GetCurrentVideoDriver();
    // Headless drivers have no window manager, so waiting would only use up the timeout.
    if (driver == nullptr || std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)
        return false;
    Uint32 start = SDL_GetTicks();
    // Pumps events and checks every 10 ms until the maximise shows up or kMaximizeWaitMs has
    // passed.
    for (;;) {
        SDL_PumpEvents();
        int width = 0, height = 0;
        win32::ClientSizeOf(window, &width, &height);
        // Both the flag and a changed size are required, because the flag can be set before the
        // new size has been applied.
        if ((SDL_GetWindowFlags(window->sdl) & SDL_WINDOW_MAXIMIZED) && (width != oldWidth || height != oldHeight))
            return true;
        if (SDL_GetTicks() - start >= kMaximizeWaitMs) return false;
        SDL_Delay(10);
    }
}

void Maximize(HWND__* window) {
    // If the maximise is already emulated, this returns, which keeps the saved normal geometry
    // from being overwritten with the maximised one.
    if (window->emulatedMaximize) return;
    int oldWidth = 0, oldHeight = 0;
    win32::ClientSizeOf(window, &oldWidth, &oldHeight);
    SDL_MaximizeWindow(window->sdl);
    if (WindowManagerMaximizes(window, oldWidth, oldHeight)) return;
    // No window manager: fill the display's usable area, as a maximised window would.
    SDL_GetWindowPosition(window->sdl, &window->normalX, &window->normalY);
    SDL_GetWindowSize(window->sdl, &window->normalWidth, &window->normalHeight);
    SDL_Rect usable;
    // If the usable bounds cannot be read, the window is left as it is and not marked as emulated.
    if (SDL_GetDisplayUsableBounds(std::max(0, SDL_GetWindowDisplayIndex(window->sdl)), &usable) != 0) return;
    SDL_SetWindowPosition(window->sdl, usable.x, usable.y);
    SDL_SetWindowSize(window->sdl, usable.w, usable.h);
    window->emulatedMaximize = true;
}

void Restore(HWND__* window) {
    SDL_RestoreWindow(window->sdl);
    // A maximise done by the window manager is undone by SDL_RestoreWindow alone; only an emulated
    // one needs the saved rectangle put back.
    if (!window->emulatedMaximize) return;
    window->emulatedMaximize = false;
    SDL_SetWindowPosition(window->sdl, window->normalX, window->normalY);
    SDL_SetWindowSize(window->sdl, window->normalWidth, window->normalHeight);
}

WPARAM SizeTypeOf(HWND__* window) {
    Uint32 flags = SDL_GetWindowFlags(window->sdl);
    if (flags & SDL_WINDOW_MINIMIZED) return SIZE_MINIMIZED;
    // An emulated maximise counts as maximised even though SDL does not flag it, so WM_SIZE
    // reports SIZE_MAXIMIZED in both cases.
    if ((flags & SDL_WINDOW_MAXIMIZED) || window->emulatedMaximize) return SIZE_MAXIMIZED;
    return SIZE_RESTORED;
}

// Sends WM_SIZE when the window's state or client size changed since the last one.
void SendSizeChange(HWND__* window) {
    WPARAM sizeType;
    LPARAM size;
    // Sent synchronously, unlike the WM_SIZE that DrainEvents posts. Both go through
    // TakeSizeChange, so a change is reported only once, by whichever checks first.
    if (win32::TakeSizeChange(window, &sizeType, &size)) SendMessageW(window, WM_SIZE, sizeType, size);
}

} // namespace

namespace win32 {

bool EnsureVideo() {
    // Video is initialised on first need, and later calls return at once.
    if (SDL_WasInit(SDL_INIT_VIDEO)) return true;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        SetLastError(ERROR_NOT_SUPPORTED);
        return false;
    }
    return true;
}

HWND__* LiveWindow(HWND hWnd) {
    if (hWnd == nullptr) return nullptr;
    // Returns the handle only while it is in liveWindows; a destroyed or unknown pointer gives
    // nullptr.
    return std::find(liveWindows.begin(), liveWindows.end(), hWnd) != liveWindows.end() ? hWnd : nullptr;
}

HWND LiveWindowOfSdlId(uint32_t windowId) {
    SDL_Window* sdl = SDL_GetWindowFromID(windowId);
    if (sdl == nullptr) return nullptr;
    // A retired window keeps its SDL window and stored handle, so the LiveWindow check is what
    // filters out events for destroyed windows.
    return LiveWindow(static_cast<HWND>(SDL_GetWindowData(sdl, kHandleKey)));
}

// Returns a copy, so callers can create or destroy windows while iterating over it.
std::vector<HWND> LiveWindows() { return liveWindows; }

// The client size is the drawable size in pixels, which can be larger than the window size on
// high-density displays.
void ClientSizeOf(HWND__* window, int* width, int* height) { SDL_GL_GetDrawableSize(window->sdl, width, height); }

bool TakeSizeChange(HWND__* window, WPARAM* sizeType, LPARAM* size) {
    int width = 0, height = 0;
    ClientSizeOf(window, &width, &height);
    WPARAM type = SizeTypeOf(window);
    // Only when the type or the size differs from the last report are the new values recorded and
    // returned.
    if (type == window->reportedType && width == window->reportedWidth && height == window->reportedHeight)
        return false;
    window->reportedType = type;
    window->reportedWidth = width;
    window->reportedHeight = height;
    *sizeType = type;
    *size = MAKELPARAM(width, height);
    return true;
}

void Shutdown() {
    // Retired windows are freed too, since DestroyWindow only hid their SDL windows.
    for (std::vector<HWND__*>* list : {&liveWindows, &retiredWindows}) {
        for (HWND__* window : *list) {
            SDL_DestroyWindow(window->sdl);
            delete window;
        }
        list->clear();
    }
    // Shuts down all of SDL, not only the video subsystem.
    SDL_Quit();
}

} // namespace win32

ATOM RegisterClassW(const WNDCLASSW* lpWndClass) {
    if (lpWndClass == nullptr || lpWndClass->lpfnWndProc == nullptr || lpWndClass->lpszClassName == nullptr ||
        IS_INTRESOURCE(lpWndClass->lpszClassName)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // A second class with the same name fails with ERROR_CLASS_ALREADY_EXISTS.
    if (FindClass(lpWndClass->lpszClassName) != nullptr) {
        SetLastError(ERROR_CLASS_ALREADY_EXISTS);
        return 0;
    }
    classes.push_back(WindowClass{lpWndClass->lpszClassName, *lpWndClass});
    classes.back().desc.lpszClassName = classes.back().name.c_str();
    // Atoms follow registration order: the first class gets 0xC000, the second 0xC001.
    return ATOM(0xC000 + classes.size() - 1);
}

BOOL AdjustWindowRect(LPRECT lpRect, DWORD dwStyle, BOOL bMenu) {
    if (lpRect == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // Grows the client rectangle outward. For example, {0, 0, 800, 600} with WS_OVERLAPPEDWINDOW
    // and no menu becomes {-4, -28, 804, 604}.
    Insets f = FrameInsets(dwStyle, bMenu != FALSE);
    lpRect->left -= f.left;
    lpRect->top -= f.top;
    lpRect->right += f.right;
    lpRect->bottom += f.bottom;
    return TRUE;
}

int GetSystemMetrics(int nIndex) {
    // Only the screen width and height are supported, read from display 0's desktop mode; other
    // metrics, or a failure, give 0.
    if (nIndex != SM_CXSCREEN && nIndex != SM_CYSCREEN) return 0;
    SDL_DisplayMode mode;
    if (!win32::EnsureVideo() || SDL_GetDesktopDisplayMode(0, &mode) != 0) return 0;
    return nIndex == SM_CXSCREEN ? mode.w : mode.h;
}

HWND CreateWindowExW(DWORD dwExStyle, LPCWSTR lpClassName, LPCWSTR lpWindowName, DWORD dwStyle, int x, int y,
                     int nWidth, int nHeight, HWND hWndParent, HMENU hMenu, HINSTANCE hInstance, LPVOID lpParam) {
    const WindowClass* windowClass = FindClass(lpClassName);
    if (windowClass == nullptr) {
        SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
        return nullptr;
    }
    if (!win32::EnsureVideo()) return nullptr;

    Insets f = FrameInsets(dwStyle, hMenu != nullptr);
    // The given size is the outer size, so the frame is removed to size the SDL client area. For
    // example, 808x632 from AdjustWindowRect becomes 800x600 again. CW_USEDEFAULT instead gives an
    // 800x600 client area directly.
    int width = nWidth == CW_USEDEFAULT ? kDefaultWidth : std::max(1, nWidth - f.left - f.right);
    int height = nHeight == CW_USEDEFAULT ? kDefaultHeight : std::max(1, nHeight - f.top - f.bottom);
    // The position is shifted by the frame's left and top so the client area lands inside the
    // outer rectangle the caller asked for.
    int left = x == CW_USEDEFAULT ? int(SDL_WINDOWPOS_UNDEFINED) : x + f.left;
    int top = y == CW_USEDEFAULT ? int(SDL_WINDOWPOS_UNDEFINED) : y + f.top;
    // The window is created hidden and is shown only through WS_VISIBLE below or through
    // ShowWindow. It is resizable only with a thick frame.
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN | ((dwStyle & WS_THICKFRAME) ? SDL_WINDOW_RESIZABLE : 0);
    SDL_Window* sdl = SDL_CreateWindow(win32::Utf8(lpWindowName).c_str(), left, top, width, height, flags);
    if (sdl == nullptr) {
        SetLastError(ERROR_NOT_SUPPORTED);
        return nullptr;
    }

    HWND__* window = new HWND__;
    window->sdl = sdl;
    window->proc = windowClass->desc.lpfnWndProc;
    window->style = dwStyle;
    // The handle is stored and made live before any message is sent, so events and calls during
    // creation already resolve to this window.
    SDL_SetWindowData(sdl, kHandleKey, window);
    liveWindows.push_back(window);
    ApplyClassLook(window, windowClass->desc);

    // The creation messages: tracking limits, then the first size.
    ApplyTrackingLimits(window);
    // If the procedure destroys the window during WM_GETMINMAXINFO or the first WM_SIZE, creation
    // returns nullptr.
    if (win32::LiveWindow(window) == nullptr) return nullptr;
    SendSizeChange(window);
    if (win32::LiveWindow(window) == nullptr) return nullptr;
    if (dwStyle & WS_VISIBLE) ShowWindow(window, SW_SHOW);
    return window;
}

BOOL DestroyWindow(HWND hWnd) {
    HWND__* window = win32::LiveWindow(hWnd);
    if (window == nullptr) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    // WM_DESTROY is sent while the window is still live, so the procedure can still use the
    // handle.
    SendMessageW(window, WM_DESTROY, 0, 0);
    liveWindows.erase(std::find(liveWindows.begin(), liveWindows.end(), window));
    // The SDL window is hidden rather than destroyed, and the handle moves to retiredWindows until
    // Shutdown.
    SDL_HideWindow(window->sdl);
    retiredWindows.push_back(window);
    return TRUE;
}

BOOL ShowWindow(HWND hWnd, int nCmdShow) {
    HWND__* window = win32::LiveWindow(hWnd);
    if (window == nullptr) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    // The return value is the visibility before the call.
    BOOL wasVisible = (SDL_GetWindowFlags(window->sdl) & SDL_WINDOW_SHOWN) ? TRUE : FALSE;
    // Tracking limits are asked for again on every show.
    ApplyTrackingLimits(window);
    if (win32::LiveWindow(window) == nullptr) return wasVisible;
    switch (nCmdShow) {
    case SW_HIDE:
        SDL_HideWindow(window->sdl);
        break;
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
        SDL_ShowWindow(window->sdl);
        SDL_MinimizeWindow(window->sdl);
        break;
    case SW_SHOWMAXIMIZED:
        SDL_ShowWindow(window->sdl);
        Maximize(window);
        break;
    case SW_SHOWNORMAL:
    case SW_RESTORE:
        SDL_ShowWindow(window->sdl);
        Restore(window);
        break;
    // Any other command, including SW_SHOW, only shows the window and keeps its minimised or
    // maximised state.
    default:
        SDL_ShowWindow(window->sdl);
        break;
    }
    // WM_SIZE is sent synchronously if the show state or client size changed.
    SendSizeChange(window);
    return wasVisible;
}

// The device paints the whole client area every frame, so there is never an outstanding
// paint to deliver; the call only checks the handle.
BOOL UpdateWindow(HWND hWnd) {
    if (win32::LiveWindow(hWnd) == nullptr) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    return TRUE;
}

BOOL GetClientRect(HWND hWnd, LPRECT lpRect) {
    HWND__* window = win32::LiveWindow(hWnd);
    if (window == nullptr || lpRect == nullptr) {
        SetLastError(window == nullptr ? ERROR_INVALID_WINDOW_HANDLE : ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    int width = 0, height = 0;
    win32::ClientSizeOf(window, &width, &height);
    *lpRect = RECT{0, 0, width, height};
    return TRUE;
}

SDL_Window* SdlWindowOf(HWND hWnd) {
    HWND__* window = win32::LiveWindow(hWnd);
    // Gives nullptr for a destroyed, unknown or null handle, such as an owner-less MessageBoxW
    // call.
    return window != nullptr ? window->sdl : nullptr;
}
