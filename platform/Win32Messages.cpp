// The message queue: posted messages plus the window messages made from SDL events, and
// the calls that fetch, translate and dispatch them.
#include "platform/Win32Internal.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <string>
#include <vector>

namespace {

// Posted messages in arrival order. Post appends to the back, TranslateMessage can put a WM_CHAR
// at the front, and PeekMessageW can take a matching entry from anywhere in it.
std::deque<MSG> queue;
// WM_QUIT is kept outside the queue as a flag. PeekMessageW reports it only when no queued message
// matches, and a second PostQuitMessage before retrieval only replaces quitCode rather than adding
// another.
bool quitPosted = false;
int quitCode = 0;

// From SDL's recorded mouse state, without a round trip to the display server.
POINT CursorOnScreen() {
    int x = 0, y = 0;
    // Before video is initialised there is no mouse state to read, so the point stays (0, 0).
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return POINT{x, y};
    SDL_GetMouseState(&x, &y);
    // SDL's mouse position is relative to the window with mouse focus, and adding that window's
    // position gives screen coordinates. For example, (10, 20) in a window at (100, 50) becomes
    // (110, 70). Without a focus window the position is returned as SDL gave it.
    if (SDL_Window* focus = SDL_GetMouseFocus()) {
        int left = 0, top = 0;
        SDL_GetWindowPosition(focus, &left, &top);
        x += left;
        y += top;
    }
    return POINT{x, y};
}

MSG MakeMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // Stamps each message with SDL's millisecond tick count as its time and with the screen cursor
    // position at posting time.
    return MSG{hWnd, message, wParam, lParam, DWORD(SDL_GetTicks()), CursorOnScreen()};
}

bool Matches(const MSG& msg, HWND hWnd, UINT filterMin, UINT filterMax) {
    // A null hWnd matches any window. A 0..0 range matches any message; otherwise both ends are
    // inclusive, so equal bounds select exactly one message.
    if (hWnd != nullptr && msg.hwnd != hWnd) return false;
    if (filterMin == 0 && filterMax == 0) return true;
    return msg.message >= filterMin && msg.message <= filterMax;
}

// Virtual keys by physical key, so that W/A/S/D stay where they are on any layout.
UINT VirtualKeyOf(SDL_Scancode code) {
    // Letters and digits map to their own ASCII codes, which are also their virtual-key codes. For
    // example, SDL_SCANCODE_D lies 3 past A and yields 'D'.
    if (code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_Z) return 'A' + (code - SDL_SCANCODE_A);
    // SDL places 0 after 9, so the 1..9 run excludes it and 0 is handled in the switch.
    if (code >= SDL_SCANCODE_1 && code <= SDL_SCANCODE_9) return '1' + (code - SDL_SCANCODE_1);
    if (code >= SDL_SCANCODE_F1 && code <= SDL_SCANCODE_F12) return VK_F1 + (code - SDL_SCANCODE_F1);
    switch (code) {
    case SDL_SCANCODE_0: return '0';
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER: return VK_RETURN;
    case SDL_SCANCODE_ESCAPE: return VK_ESCAPE;
    case SDL_SCANCODE_BACKSPACE: return VK_BACK;
    case SDL_SCANCODE_TAB: return VK_TAB;
    case SDL_SCANCODE_SPACE: return VK_SPACE;
    case SDL_SCANCODE_LEFT: return VK_LEFT;
    case SDL_SCANCODE_UP: return VK_UP;
    case SDL_SCANCODE_RIGHT: return VK_RIGHT;
    case SDL_SCANCODE_DOWN: return VK_DOWN;
    case SDL_SCANCODE_LCTRL:
    case SDL_SCANCODE_RCTRL: return VK_CONTROL;
    case SDL_SCANCODE_LSHIFT:
    case SDL_SCANCODE_RSHIFT: return VK_SHIFT;
    case SDL_SCANCODE_LALT:
    case SDL_SCANCODE_RALT: return VK_MENU;
    case SDL_SCANCODE_INSERT: return VK_INSERT;
    case SDL_SCANCODE_DELETE: return VK_DELETE;
    case SDL_SCANCODE_HOME: return VK_HOME;
    case SDL_SCANCODE_END: return VK_END;
    case SDL_SCANCODE_PAGEUP: return VK_PRIOR;
    case SDL_SCANCODE_PAGEDOWN: return VK_NEXT;
    // A result of 0 means no mapping, and PostKey then posts nothing.
    default: return 0;
    }
}

WPARAM MouseKeys() {
    // Buttons and modifiers are read from SDL's current state when the event is translated, not
    // taken from the event itself.
    Uint32 buttons = SDL_GetMouseState(nullptr, nullptr);
    SDL_Keymod mod = SDL_GetModState();
    WPARAM keys = 0;
    if (buttons & SDL_BUTTON_LMASK) keys |= MK_LBUTTON;
    if (buttons & SDL_BUTTON_RMASK) keys |= MK_RBUTTON;
    if (buttons & SDL_BUTTON_MMASK) keys |= MK_MBUTTON;
    if (mod & KMOD_SHIFT) keys |= MK_SHIFT;
    if (mod & KMOD_CTRL) keys |= MK_CONTROL;
    return keys;
}

// Window coordinates to client pixels of the drawable.
LPARAM ClientPoint(HWND hWnd, int x, int y) {
    int windowWidth = 0, windowHeight = 0, width = 0, height = 0;
    SDL_GetWindowSize(hWnd->sdl, &windowWidth, &windowHeight);
    win32::ClientSizeOf(hWnd, &width, &height);
    if (windowWidth > 0 && windowHeight > 0) {
        // Scales window points to drawable pixels. For example, with an 800x600 window and a
        // 1600x1200 drawable, (100, 50) becomes (200, 100). If the window size reads as zero, the
        // point stays unscaled.
        x = x * width / windowWidth;
        y = y * height / windowHeight;
    }
    return MAKELPARAM(x, y);
}

void PostKey(const SDL_KeyboardEvent& key) {
    HWND hWnd = win32::LiveWindowOfSdlId(key.windowID);
    UINT vk = VirtualKeyOf(key.keysym.scancode);
    // Events for windows that are not live, and keys that VirtualKeyOf cannot map, are dropped.
    if (hWnd == nullptr || vk == 0) return;
    bool down = key.type == SDL_KEYDOWN;
    bool alt = (key.keysym.mod & KMOD_ALT) != 0;
    // Any key with Alt held is a system key, and so is F10 on its own.
    bool system = alt || vk == VK_F10;
    UINT message = down ? (system ? WM_SYSKEYDOWN : WM_KEYDOWN) : (system ? WM_SYSKEYUP : WM_KEYUP);
    // Low word: repeat count 1. High word: whether the key was down before, released now,
    // and Alt held.
    WORD flags = WORD((alt ? KF_ALTDOWN : 0) | ((!down || key.repeat) ? KF_REPEAT : 0) | (down ? 0 : KF_UP));
    // The virtual key goes in wParam. For example, a first press without Alt gets high word 0, and
    // any release gets KF_REPEAT | KF_UP.
    win32::Post(hWnd, message, vk, MAKELPARAM(1, flags));
}

void PostText(const SDL_TextInputEvent& text) {
    HWND hWnd = win32::LiveWindowOfSdlId(text.windowID);
    if (hWnd == nullptr) return;
    // Each wide character decoded from the UTF-8 text becomes its own WM_CHAR with lParam 1, in
    // text order.
    for (wchar_t c : win32::Wide(text.text)) win32::Post(hWnd, WM_CHAR, WPARAM(c), 1);
}

void PostButton(const SDL_MouseButtonEvent& button) {
    HWND hWnd = win32::LiveWindowOfSdlId(button.windowID);
    if (hWnd == nullptr) return;
    bool down = button.type == SDL_MOUSEBUTTONDOWN;
    UINT message;
    // Only the left, right and middle buttons are posted; any other button returns without a
    // message.
    switch (button.button) {
    case SDL_BUTTON_LEFT: message = down ? WM_LBUTTONDOWN : WM_LBUTTONUP; break;
    case SDL_BUTTON_RIGHT: message = down ? WM_RBUTTONDOWN : WM_RBUTTONUP; break;
    case SDL_BUTTON_MIDDLE: message = down ? WM_MBUTTONDOWN : WM_MBUTTONUP; break;
    default: return;
    }
    win32::Post(hWnd, message, MouseKeys(), ClientPoint(hWnd, button.x, button.y));
}

void PostWheel(const SDL_MouseWheelEvent& wheel) {
    HWND hWnd = win32::LiveWindowOfSdlId(wheel.windowID);
    if (hWnd == nullptr) return;
    // preciseY counts notches. On devices that report a flipped direction the sign is reversed, so
    // both kinds of device give the same sign for the same scroll.
    float steps = wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -wheel.preciseY : wheel.preciseY;
    // One notch is WHEEL_DELTA. For example, preciseY 0.5 gives lround(60) = 60, and the clamp
    // keeps the value inside the signed 16-bit high word.
    long delta = std::lround(steps * WHEEL_DELTA);
    delta = std::min(32767L, std::max(-32768L, delta));
    // A fractional scroll that rounds to 0 posts nothing.
    if (delta == 0) return;
    // The wheel message carries screen coordinates, while button and move messages carry client
    // coordinates from ClientPoint.
    POINT screen = CursorOnScreen();
    win32::Post(hWnd, WM_MOUSEWHEEL, MAKEWPARAM(MouseKeys(), WORD(short(delta))), MAKELPARAM(screen.x, screen.y));
}

bool IsSizeEvent(Uint8 event) {
    // These are the window events after which the client size or the minimised/maximised state may
    // differ; DrainEvents checks each such window once.
    return event == SDL_WINDOWEVENT_RESIZED || event == SDL_WINDOWEVENT_SIZE_CHANGED ||
           event == SDL_WINDOWEVENT_MINIMIZED || event == SDL_WINDOWEVENT_MAXIMIZED ||
           event == SDL_WINDOWEVENT_RESTORED;
}

// resized lists each window at most once, so several size events in one drain lead to a single
// WM_SIZE for that window.
void TranslateEvent(const SDL_Event& event, std::vector<HWND>* resized) {
    switch (event.type) {
    case SDL_QUIT:
        // The session asks the program to end: every window is asked to close.
        for (HWND hWnd : win32::LiveWindows()) win32::Post(hWnd, WM_CLOSE, 0, 0);
        break;
    case SDL_WINDOWEVENT: {
        HWND hWnd = win32::LiveWindowOfSdlId(event.window.windowID);
        if (hWnd == nullptr) break;
        // A close request only posts WM_CLOSE; the window is destroyed only if its procedure
        // passes WM_CLOSE on to DefWindowProcW.
        if (event.window.event == SDL_WINDOWEVENT_CLOSE) win32::Post(hWnd, WM_CLOSE, 0, 0);
        else if (IsSizeEvent(event.window.event) && std::find(resized->begin(), resized->end(), hWnd) == resized->end())
            resized->push_back(hWnd);
        break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: PostKey(event.key); break;
    case SDL_TEXTINPUT: PostText(event.text); break;
    case SDL_MOUSEMOTION: {
        HWND hWnd = win32::LiveWindowOfSdlId(event.motion.windowID);
        // Every SDL motion event becomes its own WM_MOUSEMOVE; consecutive moves are not merged.
        if (hWnd != nullptr) win32::Post(hWnd, WM_MOUSEMOVE, MouseKeys(), ClientPoint(hWnd, event.motion.x, event.motion.y));
        break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: PostButton(event.button); break;
    case SDL_MOUSEWHEEL: PostWheel(event.wheel); break;
    default: break;
    }
}

// Turns every pending SDL event into messages. Size changes of one drain are reported by
// one WM_SIZE per window; a plain resize (neither maximise nor restore) is taken as a drag
// that has settled when a later drain brings no further size change, and then gets its
// WM_EXITSIZEMOVE.
void DrainEvents() {
    // Without video there are no window events to read, and PeekMessageW may run before any window
    // exists.
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
    std::vector<HWND> resized;
    SDL_Event event;
    while (SDL_PollEvent(&event)) TranslateEvent(event, &resized);

    // LiveWindows returns a copy, so posting here cannot disturb the loop.
    for (HWND hWnd : win32::LiveWindows()) {
        if (std::find(resized.begin(), resized.end(), hWnd) == resized.end()) {
            // A window that was being dragged and had no size event in this drain has settled.
            if (hWnd->resizing) {
                hWnd->resizing = false;
                win32::Post(hWnd, WM_EXITSIZEMOVE, 0, 0);
            }
            continue;
        }
        // This is read before TakeSizeChange overwrites reportedType, so the check below compares
        // against the previously reported state.
        WPARAM previousType = hWnd->reportedType;
        WPARAM sizeType;
        LPARAM size;
        // TakeSizeChange returns false when nothing differs from the last report, for example
        // after a resize back to the same size within one drain; then no WM_SIZE is posted.
        if (!win32::TakeSizeChange(hWnd, &sizeType, &size)) continue;
        win32::Post(hWnd, WM_SIZE, sizeType, size);
        // Only a restored-to-restored change counts as a drag. Maximise, minimise, or restore from
        // either clears resizing, so no WM_EXITSIZEMOVE follows them.
        hWnd->resizing = sizeType == SIZE_RESTORED && previousType == SIZE_RESTORED;
    }
}

} // namespace

void win32::Post(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // The handle is not checked here. A message for a window destroyed before retrieval reaches
    // DispatchMessageW, where SendMessageW rejects it.
    queue.push_back(MakeMessage(hWnd, message, wParam, lParam));
}

BOOL PeekMessageW(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax, UINT wRemoveMsg) {
    if (lpMsg == nullptr) return FALSE;
    // The first pass searches the queue and the quit flag. Only if neither matches are SDL events
    // drained and the search repeated once, so the call returns FALSE rather than blocking.
    // Without PM_REMOVE the message is copied and stays queued.
    for (int pass = 0; pass < 2; ++pass) {
        auto found = std::find_if(queue.begin(), queue.end(), [&](const MSG& msg) {
            return Matches(msg, hWnd, wMsgFilterMin, wMsgFilterMax);
        });
        if (found != queue.end()) {
            *lpMsg = *found;
            if (wRemoveMsg & PM_REMOVE) queue.erase(found);
            return TRUE;
        }
        // This is built only so Matches can test WM_QUIT against the filter range.
        MSG quit = {nullptr, WM_QUIT, WPARAM(quitCode), 0, 0, POINT{0, 0}};
        // WM_QUIT belongs to no window, so a call filtered to a window never retrieves it.
        if (quitPosted && hWnd == nullptr && Matches(quit, nullptr, wMsgFilterMin, wMsgFilterMax)) {
            *lpMsg = MakeMessage(nullptr, WM_QUIT, WPARAM(quitCode), 0);
            if (wRemoveMsg & PM_REMOVE) quitPosted = false;
            return TRUE;
        }
        if (pass == 0) DrainEvents();
    }
    return FALSE;
}

// Printable characters already arrive as WM_CHAR from SDL text input, so only Return, Tab,
// Backspace and Escape become characters here. Any key-down returns TRUE, even when no character
// is queued.
BOOL TranslateMessage(const MSG* lpMsg) {
    if (lpMsg == nullptr) return FALSE;
    if (lpMsg->message != WM_KEYDOWN && lpMsg->message != WM_SYSKEYDOWN) return FALSE;
    wchar_t c = 0;
    switch (lpMsg->wParam) {
    case VK_RETURN: c = L'\r'; break;
    case VK_TAB: c = L'\t'; break;
    case VK_BACK: c = L'\b'; break;
    case VK_ESCAPE: c = 0x1B; break;
    default: break;
    }
    // The character comes next, before anything queued later.
    if (c != 0 && lpMsg->message == WM_KEYDOWN)
        queue.push_front(MakeMessage(lpMsg->hwnd, WM_CHAR, WPARAM(c), lpMsg->lParam));
    return TRUE;
}

// Calls the window procedure directly and returns its result. A null or destroyed handle gives 0
// with ERROR_INVALID_WINDOW_HANDLE.
LRESULT SendMessageW(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
    HWND__* window = win32::LiveWindow(hWnd);
    if (window == nullptr) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    return window->proc(hWnd, Msg, wParam, lParam);
}

LRESULT DispatchMessageW(const MSG* lpMsg) {
    // Messages without a window, such as WM_QUIT, are not dispatched.
    if (lpMsg == nullptr || lpMsg->hwnd == nullptr) return 0;
    return SendMessageW(lpMsg->hwnd, lpMsg->message, lpMsg->wParam, lpMsg->lParam);
}

void PostQuitMessage(int nExitCode) {
    // A later call replaces the exit code of a quit not yet retrieved.
    quitPosted = true;
    quitCode = nExitCode;
}

// WM_CLOSE destroys the window, and Alt+F4 arriving as WM_SYSKEYDOWN becomes a WM_CLOSE sent
// through the window's own procedure. Every other message returns 0 with no effect.
LRESULT DefWindowProcW(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
    switch (Msg) {
    case WM_CLOSE: DestroyWindow(hWnd); break;
    case WM_SYSKEYDOWN:
        if (wParam == VK_F4 && (HIWORD(lParam) & KF_ALTDOWN)) SendMessageW(hWnd, WM_CLOSE, 0, 0);
        break;
    default: break;
    }
    return 0;
}
