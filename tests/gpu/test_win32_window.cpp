// The window layer on SDL's offscreen driver: creation messages, tracking limits,
// maximise and restore, the translation of SDL events into window messages, the settling
// of a drag resize, and closing.
#include "platform/SdlWindow.h"
#include "platform/win32.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// Every message RecordingProc sees, in arrival order. Tests clear it just before the step whose
// messages they check.
std::vector<MSG> received;
// When x is nonzero, RecordingProc writes this into the WM_GETMINMAXINFO answer. It is an outer
// window size, not a client size. SetUp resets it, so each test starts with no limit.
POINT minTrackSize = {0, 0};

// Records each message, then passes it to DefWindowProc, so default handling still runs. For
// example, WM_CLOSE still destroys the window.
LRESULT CALLBACK RecordingProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    received.push_back(MSG{hWnd, message, wParam, lParam, 0, POINT{0, 0}});
    // Only x is checked, so a test sets a limit by giving both x and y.
    if (message == WM_GETMINMAXINFO && minTrackSize.x != 0) ((MINMAXINFO*)lParam)->ptMinTrackSize = minTrackSize;
    return DefWindowProc(hWnd, message, wParam, lParam);
}

// Keyboard range WM_KEYDOWN..WM_SYSKEYUP plus mouse range WM_MOUSEMOVE..WM_MOUSEWHEEL. This lets
// the translation test ignore other messages that come in the same drain.
bool IsInput(UINT message) {
    return (message >= WM_KEYDOWN && message <= WM_SYSKEYUP) || (message >= WM_MOUSEMOVE && message <= WM_MOUSEWHEEL);
}

class Win32Window : public ::testing::Test {
protected:
    void SetUp() override {
        // The static initialiser runs once per process, so the class is registered once however
        // many tests run. Later SetUps reuse the stored result.
        static const bool registered = [] {
            WNDCLASS wndClass;
            std::memset(&wndClass, 0, sizeof(wndClass));
            wndClass.lpfnWndProc = RecordingProc;
            wndClass.hInstance = GetModuleHandleW(NULL);
            wndClass.hIcon = LoadIcon(wndClass.hInstance, MAKEINTRESOURCE(110));
            wndClass.hCursor = LoadCursor(wndClass.hInstance, MAKEINTRESOURCE(113));
            wndClass.lpszClassName = L"testWndClass";
            return RegisterClass(&wndClass) != 0;
        }();
        ASSERT_TRUE(registered);
        // Cleared here because the previous test may have set a limit.
        minTrackSize = POINT{0, 0};
    }
    void TearDown() override {
        // Tests that destroy the window themselves set hWnd to null, so it is not destroyed twice.
        if (hWnd != nullptr) DestroyWindow(hWnd);
        MSG msg;
        // With a NULL window this drains every message left on the thread, so none leak into the
        // next test.
        while (PeekMessage(&msg, NULL, 0, 0, PM_REMOVE)) {
        }
    }

    // A window whose client area is width x height.
    void Create(LONG width, LONG height) {
        // AdjustWindowRect grows the client rectangle to the outer size for WS_OVERLAPPEDWINDOW.
        // The window created with that size then has a client area of exactly width x height.
        RECT rect = {0, 0, width, height};
        ASSERT_TRUE(AdjustWindowRect(&rect, WS_OVERLAPPEDWINDOW, false));
        // Cleared before creation, so received holds only the messages CreateWindow sends.
        received.clear();
        hWnd = CreateWindow(L"testWndClass", L"test", WS_OVERLAPPEDWINDOW, 10, 10, rect.right - rect.left,
                            rect.bottom - rect.top, NULL, NULL, GetModuleHandleW(NULL), NULL);
        ASSERT_NE(hWnd, nullptr);
        // The SDL window behind the handle, so tests can resize it or push events for it directly.
        sdl = SdlWindowOf(hWnd);
        ASSERT_NE(sdl, nullptr);
    }

    RECT Client() {
        // Filled with -1 so that a failed GetClientRect shows up as an impossible size.
        RECT rect = {-1, -1, -1, -1};
        EXPECT_TRUE(GetClientRect(hWnd, &rect));
        return rect;
    }

    // Every message the next drains bring for the window, until the queue is empty.
    std::vector<MSG> Pump() {
        // Messages are taken but not dispatched, so RecordingProc does not see them. Only messages
        // for this window are removed.
        std::vector<MSG> messages;
        MSG msg;
        while (PeekMessage(&msg, hWnd, 0, 0, PM_REMOVE)) messages.push_back(msg);
        return messages;
    }

    // SDL_PushEvent returns 1 only when the event was queued. Otherwise the assertion prints SDL's
    // error.
    void Push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }

    HWND hWnd = nullptr;
    SDL_Window* sdl = nullptr;
};

// Creation sends exactly two messages: WM_GETMINMAXINFO, then WM_SIZE with SIZE_RESTORED and the
// client size packed as LOWORD width and HIWORD height.
TEST_F(Win32Window, CreationAsksForLimitsThenReportsTheClientSize) {
    Create(640, 480);
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[0].message, UINT(WM_GETMINMAXINFO));
    EXPECT_EQ(received[1].message, UINT(WM_SIZE));
    EXPECT_EQ(received[1].wParam, WPARAM(SIZE_RESTORED));
    EXPECT_EQ(LOWORD(received[1].lParam), 640);
    EXPECT_EQ(HIWORD(received[1].lParam), 480);
    RECT client = Client();
    EXPECT_EQ(client.right - client.left, 640);
    EXPECT_EQ(client.bottom - client.top, 480);

    // Hidden until shown; showing without a size change sends no WM_SIZE.
    EXPECT_FALSE(SDL_GetWindowFlags(sdl) & SDL_WINDOW_SHOWN);
    received.clear();
    // ShowWindow returns the previous visibility: false the first time here, true on the repeat
    // call below.
    EXPECT_FALSE(ShowWindow(hWnd, SW_SHOW));
    EXPECT_TRUE(SDL_GetWindowFlags(sdl) & SDL_WINDOW_SHOWN);
    EXPECT_TRUE(ShowWindow(hWnd, SW_SHOW));
    for (const MSG& msg : received) EXPECT_NE(msg.message, UINT(WM_SIZE));
}

// The limit is given as the outer size of an 800 x 600 client. A request for 300 x 200 must
// therefore stop at a client area of exactly 800 x 600.
TEST_F(Win32Window, TheClientAreaNeverShrinksBelowTheMinimumTrackingSize) {
    RECT outer = {0, 0, 800, 600};
    AdjustWindowRect(&outer, WS_OVERLAPPEDWINDOW, false);
    minTrackSize = POINT{outer.right - outer.left, outer.bottom - outer.top};
    Create(900, 700);
    // Shown before resizing, so the size request acts on a visible window.
    ShowWindow(hWnd, SW_SHOW);
    SDL_SetWindowSize(sdl, 300, 200);
    RECT client = Client();
    EXPECT_EQ(client.right, 800);
    EXPECT_EQ(client.bottom, 600);
}

TEST_F(Win32Window, MaximiseFillsTheUsableAreaAndRestoreReturns) {
    Create(640, 480);
    SDL_Rect usable;
    // SDL returns 0 on success. The usable bounds of display 0 are the size a maximised client
    // must reach.
    ASSERT_EQ(SDL_GetDisplayUsableBounds(0, &usable), 0);
    received.clear();
    ShowWindow(hWnd, SW_SHOWMAXIMIZED);

    // The size message is sent at once, before ShowWindow returns.
    ASSERT_FALSE(received.empty());
    // The last recorded message must be WM_SIZE, which ShowWindow sent synchronously.
    const MSG& size = received.back();
    EXPECT_EQ(size.message, UINT(WM_SIZE));
    EXPECT_EQ(size.wParam, WPARAM(SIZE_MAXIMIZED));
    EXPECT_EQ(LOWORD(size.lParam), usable.w);
    EXPECT_EQ(HIWORD(size.lParam), usable.h);
    EXPECT_EQ(Client().right, usable.w);
    EXPECT_EQ(Client().bottom, usable.h);

    // The events of the maximise repeat nothing and end no drag.
    for (const MSG& msg : Pump()) {
        EXPECT_NE(msg.message, UINT(WM_SIZE));
        EXPECT_NE(msg.message, UINT(WM_EXITSIZEMOVE));
    }

    received.clear();
    // Restoring must bring back the 640 x 480 client from before the maximise.
    ShowWindow(hWnd, SW_RESTORE);
    ASSERT_FALSE(received.empty());
    EXPECT_EQ(received.back().message, UINT(WM_SIZE));
    EXPECT_EQ(received.back().wParam, WPARAM(SIZE_RESTORED));
    EXPECT_EQ(Client().right, 640);
    EXPECT_EQ(Client().bottom, 480);
}

// Each SDL size change reaches the window on the next drain as WM_SIZE. The first drain that finds
// no change posts a single WM_EXITSIZEMOVE.
TEST_F(Win32Window, ADragResizeEndsOnceADrainBringsNoFurtherChange) {
    Create(640, 480);
    ShowWindow(hWnd, SW_SHOW);
    Pump();

    // SDL_SetWindowSize stands in for a user drag. The PeekMessage that follows is the drain that
    // reports it.
    SDL_SetWindowSize(sdl, 900, 700);
    MSG msg;
    ASSERT_TRUE(PeekMessage(&msg, hWnd, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, UINT(WM_SIZE));
    EXPECT_EQ(msg.wParam, WPARAM(SIZE_RESTORED));
    EXPECT_EQ(LOWORD(msg.lParam), 900);
    EXPECT_EQ(HIWORD(msg.lParam), 700);

    // Still moving: the next drain brings another size and no end.
    SDL_SetWindowSize(sdl, 1000, 720);
    ASSERT_TRUE(PeekMessage(&msg, hWnd, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, UINT(WM_SIZE));
    EXPECT_EQ(LOWORD(msg.lParam), 1000);

    // A drain without a change ends the drag, once.
    ASSERT_TRUE(PeekMessage(&msg, hWnd, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, UINT(WM_EXITSIZEMOVE));
    // After the one WM_EXITSIZEMOVE the queue for the window is empty: the end of a drag is not
    // repeated.
    EXPECT_FALSE(PeekMessage(&msg, hWnd, 0, 0, PM_REMOVE));
    EXPECT_EQ(Client().right, 1000);
    EXPECT_EQ(Client().bottom, 720);
}

// Key state follows the type, and a nonzero repeat marks auto-repeat. The window id is set later
// by SetWindowId.
SDL_Event Key(Uint32 type, SDL_Scancode code, Uint8 repeat = 0, Uint16 mod = KMOD_NONE) {
    SDL_Event event;
    SDL_zero(event);
    event.type = type;
    event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.key.repeat = repeat;
    event.key.keysym.scancode = code;
    event.key.keysym.mod = mod;
    return event;
}

SDL_Event Motion(Sint32 x, Sint32 y) {
    SDL_Event event;
    SDL_zero(event);
    event.type = SDL_MOUSEMOTION;
    event.motion.x = x;
    event.motion.y = y;
    return event;
}

// The fixed position 7, 9 is why every button case expects lParam MAKELPARAM(7, 9).
SDL_Event Button(Uint32 type, Uint8 button) {
    SDL_Event event;
    SDL_zero(event);
    event.type = type;
    event.button.button = button;
    event.button.x = 7;
    event.button.y = 9;
    return event;
}

SDL_Event Wheel(float steps, Uint32 direction) {
    SDL_Event event;
    SDL_zero(event);
    event.type = SDL_MOUSEWHEEL;
    event.wheel.y = int(steps);
    event.wheel.preciseY = steps;
    event.wheel.direction = direction;
    return event;
}

// strncpy leaves the last byte alone, and SDL_zero already cleared it, so the text is always
// terminated.
SDL_Event Text(const char* utf8) {
    SDL_Event event;
    SDL_zero(event);
    event.type = SDL_TEXTINPUT;
    std::strncpy(event.text.text, utf8, sizeof(event.text.text) - 1);
    return event;
}

// Writes the id into the member that matches the event type and leaves other types unchanged. This
// lets one event be retargeted to another window.
void SetWindowId(SDL_Event* event, Uint32 id) {
    switch (event->type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: event->key.windowID = id; break;
    case SDL_MOUSEMOTION: event->motion.windowID = id; break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: event->button.windowID = id; break;
    case SDL_MOUSEWHEEL: event->wheel.windowID = id; break;
    case SDL_TEXTINPUT: event->text.windowID = id; break;
    default: break;
    }
}

struct Translation {
    const char* what;
    SDL_Event event;
    std::vector<MSG> expected; // hwnd, time and pt are not compared
};

// hwnd, time and pt are left empty because the comparison loop never checks them.
MSG Expect(UINT message, WPARAM wParam, LPARAM lParam) { return MSG{nullptr, message, wParam, lParam, 0, POINT{0, 0}}; }

TEST_F(Win32Window, SdlInputEventsBecomeWindowMessages) {
    Create(640, 480);
    ShowWindow(hWnd, SW_SHOW);
    Pump();
    // A repeat count of 1 in the low word and no flags in the high word: a first key press.
    const LPARAM down = MAKELPARAM(1, 0);
    // The high word flags expected below are KF_REPEAT for auto-repeat and also for key up (the
    // key was down), KF_UP on release, and KF_ALTDOWN with Alt, which also turns WM_KEYDOWN into
    // WM_SYSKEYDOWN. The unmapped key brings no message. A negative x still packs into the low
    // word.
    const Translation cases[] = {
        {"key down", Key(SDL_KEYDOWN, SDL_SCANCODE_W), {Expect(WM_KEYDOWN, 'W', down)}},
        {"auto-repeat", Key(SDL_KEYDOWN, SDL_SCANCODE_W, 1), {Expect(WM_KEYDOWN, 'W', MAKELPARAM(1, KF_REPEAT))}},
        {"key up", Key(SDL_KEYUP, SDL_SCANCODE_W), {Expect(WM_KEYUP, 'W', MAKELPARAM(1, KF_REPEAT | KF_UP))}},
        {"arrow", Key(SDL_KEYDOWN, SDL_SCANCODE_UP), {Expect(WM_KEYDOWN, VK_UP, down)}},
        {"digit", Key(SDL_KEYDOWN, SDL_SCANCODE_0), {Expect(WM_KEYDOWN, '0', down)}},
        {"function key", Key(SDL_KEYDOWN, SDL_SCANCODE_F3), {Expect(WM_KEYDOWN, VK_F3, down)}},
        {"keypad enter", Key(SDL_KEYDOWN, SDL_SCANCODE_KP_ENTER), {Expect(WM_KEYDOWN, VK_RETURN, down)}},
        {"control", Key(SDL_KEYDOWN, SDL_SCANCODE_RCTRL), {Expect(WM_KEYDOWN, VK_CONTROL, down)}},
        {"alt held", Key(SDL_KEYDOWN, SDL_SCANCODE_F4, 0, KMOD_LALT),
         {Expect(WM_SYSKEYDOWN, VK_F4, MAKELPARAM(1, KF_ALTDOWN))}},
        {"unmapped key", Key(SDL_KEYDOWN, SDL_SCANCODE_NONUSBACKSLASH), {}},
        {"mouse move", Motion(10, 20), {Expect(WM_MOUSEMOVE, 0, MAKELPARAM(10, 20))}},
        {"move left of the window", Motion(-5, 3), {Expect(WM_MOUSEMOVE, 0, MAKELPARAM(-5, 3))}},
        {"left down", Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT), {Expect(WM_LBUTTONDOWN, 0, MAKELPARAM(7, 9))}},
        {"left up", Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT), {Expect(WM_LBUTTONUP, 0, MAKELPARAM(7, 9))}},
        {"right down", Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT), {Expect(WM_RBUTTONDOWN, 0, MAKELPARAM(7, 9))}},
        {"right up", Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT), {Expect(WM_RBUTTONUP, 0, MAKELPARAM(7, 9))}},
        {"middle down", Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE), {Expect(WM_MBUTTONDOWN, 0, MAKELPARAM(7, 9))}},
        {"wheel away", Wheel(2.0f, SDL_MOUSEWHEEL_NORMAL), {Expect(WM_MOUSEWHEEL, MAKEWPARAM(0, 240), 0)}},
        {"wheel towards", Wheel(-1.0f, SDL_MOUSEWHEEL_NORMAL), {Expect(WM_MOUSEWHEEL, MAKEWPARAM(0, WORD(-120)), 0)}},
        {"flipped wheel", Wheel(-1.0f, SDL_MOUSEWHEEL_FLIPPED), {Expect(WM_MOUSEWHEEL, MAKEWPARAM(0, 120), 0)}},
        {"text", Text("\xD0\xB6x"), {Expect(WM_CHAR, 0x0436, 1), Expect(WM_CHAR, 'x', 1)}},
    };
    const Uint32 id = SDL_GetWindowID(sdl);
    for (const Translation& c : cases) {
        SCOPED_TRACE(c.what);
        SDL_Event event = c.event;
        SetWindowId(&event, id);
        // Both copies are queued before the drain. The exact count check below therefore also
        // proves that the copy for id + 1000 produced nothing.
        Push(event);
        // The same event for a window that is not ours brings nothing.
        SetWindowId(&event, id + 1000);
        Push(event);

        std::vector<MSG> got;
        for (const MSG& msg : Pump())
            if (IsInput(msg.message) || msg.message == WM_CHAR) got.push_back(msg);
        ASSERT_EQ(got.size(), c.expected.size());
        for (size_t i = 0; i < got.size(); ++i) {
            // Every translated message must be addressed to this window.
            EXPECT_EQ(got[i].hwnd, hWnd);
            EXPECT_EQ(got[i].message, c.expected[i].message);
            // Mouse messages carry the live key state in the low word of wParam.
            bool mouse = got[i].message >= WM_MOUSEMOVE && got[i].message <= WM_MOUSEWHEEL;
            if (mouse) {
                // Only the high word is compared, since the low word holds live key state. For the
                // wheel cases the high word is the delta.
                EXPECT_EQ(HIWORD(got[i].wParam), HIWORD(c.expected[i].wParam));
            } else {
                EXPECT_EQ(got[i].wParam, c.expected[i].wParam);
            }
            // The wheel's lParam is the cursor's screen position.
            if (got[i].message != WM_MOUSEWHEEL) {
                EXPECT_EQ(got[i].lParam, c.expected[i].lParam);
            }
        }
    }
}

// TranslateMessage posts WM_CHAR for Return, Tab, Backspace and Escape right after the key. For
// 'W' it posts nothing, yet it still returns true.
TEST_F(Win32Window, TranslateGivesControlCharactersRightAfterTheirKey) {
    Create(320, 240);
    // Clears the creation messages, so the next PeekMessage can only see what TranslateMessage
    // posted.
    Pump();
    const struct {
        UINT vk;
        WPARAM character;
    } keys[] = {{VK_RETURN, '\r'}, {VK_TAB, '\t'}, {VK_BACK, '\b'}, {VK_ESCAPE, 0x1B}, {'W', 0}};
    for (const auto& key : keys) {
        MSG keyDown = {hWnd, WM_KEYDOWN, key.vk, MAKELPARAM(1, 0), 0, POINT{0, 0}};
        EXPECT_TRUE(TranslateMessage(&keyDown));
        MSG next;
        if (key.character == 0) {
            EXPECT_FALSE(PeekMessage(&next, NULL, 0, 0, PM_REMOVE)) << "no character for " << key.vk;
            continue;
        }
        ASSERT_TRUE(PeekMessage(&next, NULL, 0, 0, PM_REMOVE));
        EXPECT_EQ(next.message, UINT(WM_CHAR));
        EXPECT_EQ(next.wParam, key.character);
        EXPECT_EQ(next.hwnd, hWnd);
    }
    MSG mouse = {hWnd, WM_MOUSEMOVE, 0, 0, 0, POINT{0, 0}};
    // A message that is not a key message is not translated: it returns false.
    EXPECT_FALSE(TranslateMessage(&mouse));
}

// An SDL close event for the window and SDL_QUIT both arrive as WM_CLOSE. Dispatching that to
// DefWindowProc sends WM_DESTROY.
TEST_F(Win32Window, CloseRequestsDestroyTheWindowThroughTheDefaultProcedure) {
    const struct {
        const char* what;
        bool quitEvent;
    } cases[] = {{"window close", false}, {"session quit", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Created anew for each case, because the previous case destroyed its window.
        Create(320, 240);
        ShowWindow(hWnd, SW_SHOW);
        Pump();
        SDL_Event event;
        SDL_zero(event);
        if (c.quitEvent) {
            event.type = SDL_QUIT;
        } else {
            event.type = SDL_WINDOWEVENT;
            event.window.event = SDL_WINDOWEVENT_CLOSE;
            event.window.windowID = SDL_GetWindowID(sdl);
        }
        Push(event);

        MSG msg;
        // Pump emptied the queue earlier, so the first queued message must be the WM_CLOSE made
        // from the pushed event.
        ASSERT_TRUE(PeekMessage(&msg, NULL, 0, 0, PM_REMOVE));
        EXPECT_EQ(msg.message, UINT(WM_CLOSE));
        received.clear();
        DispatchMessage(&msg);
        ASSERT_EQ(received.size(), 2u);
        EXPECT_EQ(received[0].message, UINT(WM_CLOSE));
        EXPECT_EQ(received[1].message, UINT(WM_DESTROY));

        RECT rect;
        // The handle is dead afterwards: GetClientRect fails with ERROR_INVALID_WINDOW_HANDLE, the
        // SDL window is gone and ShowWindow reports false.
        EXPECT_FALSE(GetClientRect(hWnd, &rect));
        EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_WINDOW_HANDLE));
        EXPECT_EQ(SdlWindowOf(hWnd), nullptr);
        EXPECT_FALSE(ShowWindow(hWnd, SW_SHOW));
        // Cleared so that TearDown does not destroy the window again.
        hWnd = nullptr;
    }
}

// DefWindowProc answers Alt+F4 synchronously. received[0] is the key itself, followed by WM_CLOSE
// and WM_DESTROY.
TEST_F(Win32Window, AltF4ClosesTheWindow) {
    Create(320, 240);
    received.clear();
    SendMessage(hWnd, WM_SYSKEYDOWN, VK_F4, MAKELPARAM(1, KF_ALTDOWN));
    ASSERT_EQ(received.size(), 3u);
    EXPECT_EQ(received[1].message, UINT(WM_CLOSE));
    EXPECT_EQ(received[2].message, UINT(WM_DESTROY));
    EXPECT_EQ(SdlWindowOf(hWnd), nullptr);
    hWnd = nullptr;
}

// The quit message does not jump the queue: a key already queued is taken first.
TEST_F(Win32Window, QuitComesAfterTheMessagesAlreadyQueued) {
    Create(320, 240);
    ShowWindow(hWnd, SW_SHOW);
    Pump();
    SDL_Event event = Key(SDL_KEYDOWN, SDL_SCANCODE_SPACE);
    event.key.windowID = SDL_GetWindowID(sdl);
    Push(event);
    MSG msg;
    // PM_NOREMOVE confirms the key message is queued before the quit is posted, without taking it
    // off the queue.
    ASSERT_TRUE(PeekMessage(&msg, NULL, WM_KEYDOWN, WM_KEYDOWN, PM_NOREMOVE));
    PostQuitMessage(0);
    ASSERT_TRUE(PeekMessage(&msg, NULL, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, UINT(WM_KEYDOWN));
    EXPECT_EQ(msg.wParam, WPARAM(VK_SPACE));
    ASSERT_TRUE(PeekMessage(&msg, NULL, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, UINT(WM_QUIT));
}

} // namespace
