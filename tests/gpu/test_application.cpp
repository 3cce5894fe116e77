// The application framework on a real window and device (SDL's offscreen driver): the
// construction path, the main loop with input recorded between frames, the frame's clear,
// the size messages that rebuild the window-size views, failures and closing.
#include "app/Application.h"
#include "app/Errors.h"
#include "core/Const.h"
#include "core/Mediator.h"
#include "core/Timer.h"
#include "platform/SdlWindow.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Exposes the protected state of Application to the tests and replaces its overridden steps with
// hooks and failure switches that each test sets.
class ScriptedApplication final : public Application {
public:
    using Application::Application;
    using Application::clearColor;
    using Application::hWnd;
    using Application::keyboardChange;
    using Application::maximized;
    using Application::minWinSize;
    using Application::mouseChange;
    using Application::pDepthStencilView;
    using Application::pDev;
    using Application::pDevContext;
    using Application::pRenderTargetView;
    using Application::shadowViewport;
    using Application::viewport;
    using Application::winDimentions;

    // Called by Update with the frame number; its result is Update's.
    std::function<bool(int frame)> onUpdate;
    std::function<void()> onDraw;
    bool failDraw = false;
    bool failReset = false;
    bool failImDraw = false;
    int frames = 0;
    int resets = 0;

protected:
    // frames advances only when onUpdate is set; the closing test counts on it.
    bool Update(float dT) override { return onUpdate ? onUpdate(frames++) : true; }
    bool Draw() override {
        if (onDraw) onDraw();
        return !failDraw;
    }
    bool DrawShadow() override { return true; }
    // Counts every reset call, failed or not; it is never zeroed, so tests compare against a saved
    // count.
    bool Reset() override {
        ++resets;
        return !failReset;
    }
    bool ImDrawContent() override { return !failImDraw; }
};

// Size of the 2-D texture behind a view, or (0, 0) if the view holds no such texture; both
// references taken here are released.
NumXY<UINT> SizeOf(ID3D11View* view) {
    ID3D11Resource* resource = nullptr;
    view->GetResource(&resource);
    ID3D11Texture2D* texture = nullptr;
    NumXY<UINT> size(0, 0);
    if (resource != nullptr && SUCCEEDED(resource->QueryInterface(__uuidof(ID3D11Texture2D), (void**)&texture))) {
        D3D11_TEXTURE2D_DESC desc;
        texture->GetDesc(&desc);
        size = NumXY<UINT>(desc.Width, desc.Height);
        texture->Release();
    }
    if (resource != nullptr) resource->Release();
    return size;
}

// A zeroed key event; repeat 1 marks an automatic repeat of a held key.
SDL_Event KeyEvent(Uint32 type, SDL_Scancode code, Uint8 repeat, Uint32 windowId) {
    SDL_Event event;
    SDL_zero(event);
    event.type = type;
    event.key.repeat = repeat;
    event.key.keysym.scancode = code;
    event.key.windowID = windowId;
    return event;
}

// Fills only the union member that matches the type; button events take the button from `button`.
SDL_Event MouseEvent(Uint32 type, int x, int y, Uint8 button, Uint32 windowId) {
    SDL_Event event;
    SDL_zero(event);
    event.type = type;
    if (type == SDL_MOUSEMOTION) {
        event.motion.x = x;
        event.motion.y = y;
        event.motion.windowID = windowId;
    } else if (type == SDL_MOUSEWHEEL) {
        event.wheel.y = y;
        event.wheel.preciseY = float(y);
        event.wheel.windowID = windowId;
    } else {
        event.button.button = button;
        event.button.windowID = windowId;
    }
    return event;
}

// One application is built for the whole suite and shared by every test, so each test restores the
// hooks in SetUp and the closing test must run last.
class ApplicationOnDevice : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // The single-instance lock is per display session: this process gets a session
        // of its own, so that a game running elsewhere on the machine cannot hold it.
        setenv("DISPLAY", (":vell-application-test-" + std::to_string(getpid())).c_str(), 1);
        // Single-sampled, so that the frame can be read back directly.
        Const::multisampling = false;
        errors = new Errors();
        timer = new Timer();
        bool result = false;
        app = new ScriptedApplication(GetModuleHandleW(NULL), &result);
        // Kept rather than asserted here, so each test fails on its own through SetUp.
        constructed = result;
    }
    static void TearDownTestSuite() {
        delete app;
        delete timer;
        delete errors;
    }
    void SetUp() override {
        ASSERT_TRUE(constructed) << "construction failed";
        app->onUpdate = nullptr;
        app->onDraw = nullptr;
        app->failDraw = app->failReset = app->failImDraw = false;
        app->frames = 0;
        // Marks where this test's part of the shared error log begins.
        errorsBefore = errors->Entries().size();
    }

    std::vector<std::wstring> NewErrors() const {
        std::vector<std::wstring> texts;
        for (size_t i = errorsBefore; i < errors->Entries().size(); ++i) texts.push_back(errors->Entries()[i]);
        return texts;
    }

    // Handles every pending message, as the main loop does between frames.
    static void Pump() {
        MSG msg;
        while (PeekMessage(&msg, NULL, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
    }

    // The events pushed in these tests carry this id.
    static Uint32 WindowId() { return SDL_GetWindowID(SdlWindowOf(app->hWnd)); }

    static Errors* errors;
    static Timer* timer;
    static ScriptedApplication* app;
    static bool constructed;
    size_t errorsBefore = 0;
};

Errors* ApplicationOnDevice::errors = nullptr;
Timer* ApplicationOnDevice::timer = nullptr;
ScriptedApplication* ApplicationOnDevice::app = nullptr;
bool ApplicationOnDevice::constructed = false;

TEST_F(ApplicationOnDevice, ConstructionPublishesTheHubAndSizesEverythingToTheMaximisedClient) {
    EXPECT_EQ(Mediator::application, app);
    EXPECT_EQ(Mediator::pDev, app->pDev);
    EXPECT_EQ(Mediator::pDevContext, app->pDevContext);
    EXPECT_GE(Mediator::featureLevel, D3D_FEATURE_LEVEL_10_0);
    EXPECT_EQ(Mediator::winDimentions, &app->winDimentions);
    EXPECT_EQ(Mediator::keyboard, &app->keyboardChange);
    EXPECT_EQ(Mediator::mouse, &app->mouseChange);
    EXPECT_TRUE(errors->Entries().empty());

    // Maximised at start: the swap chain and depth buffer have the maximised client size.
    SDL_Rect usable;
    // Zero means success.
    ASSERT_EQ(SDL_GetDisplayUsableBounds(0, &usable), 0);
    EXPECT_TRUE(app->maximized);
    EXPECT_EQ(app->winDimentions, NumXY<UINT>(usable.w, usable.h));
    RECT client;
    ASSERT_TRUE(GetClientRect(app->hWnd, &client));
    EXPECT_EQ(app->winDimentions, NumXY<UINT>(client.right, client.bottom));
    EXPECT_EQ(SizeOf(app->pRenderTargetView), app->winDimentions);
    EXPECT_EQ(SizeOf(app->pDepthStencilView), app->winDimentions);
    EXPECT_EQ(app->viewport.Width, FLOAT(usable.w));
    EXPECT_EQ(app->viewport.Height, FLOAT(usable.h));
    EXPECT_EQ(app->shadowViewport.Width, FLOAT(Const::shadowMapSize.x));
    EXPECT_EQ(app->shadowViewport.Height, FLOAT(Const::shadowMapSize.y));

    // The minimum is the outer size holding an 800 x 600 client area, and holds.
    RECT outer = {0, 0, 800, 600};
    // The outer size of an overlapped window around an 800 × 600 client; minWinSize stores this
    // outer size while SDL reports the client minimum.
    AdjustWindowRect(&outer, WS_OVERLAPPEDWINDOW, false);
    EXPECT_EQ(app->minWinSize, NumXY<UINT>(outer.right - outer.left, outer.bottom - outer.top));
    int minWidth = 0, minHeight = 0;
    SDL_GetWindowMinimumSize(SdlWindowOf(app->hWnd), &minWidth, &minHeight);
    EXPECT_EQ(minWidth, 800);
    EXPECT_EQ(minHeight, 600);
}

// What one update saw of the input.
struct Seen {
    // up is a held direction; space and enter are set only on a fresh press.
    bool up, space, enter;
    NumXY<int> move, position;
    int wheel;
    bool pressed, released, held;
    bool operator==(const Seen& o) const {
        return up == o.up && space == o.space && enter == o.enter && move == o.move && position == o.position &&
               wheel == o.wheel && pressed == o.pressed && released == o.released && held == o.held;
    }
};

// Lets failed comparisons print what was seen.
std::ostream& operator<<(std::ostream& out, const Seen& s) {
    return out << "up " << s.up << " space " << s.space << " enter " << s.enter << " move " << s.move
               << " position " << s.position << " wheel " << s.wheel << " left " << s.pressed << s.released
               << s.held;
}

TEST_F(ApplicationOnDevice, InputBetweenFramesIsSeenByExactlyOneUpdate) {
    const Uint32 id = WindowId();
    // Events delivered before frame n; index n is what frame n must see.
    const std::vector<std::vector<SDL_Event>> before = {
        {},
        {KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_SPACE, 0, id), KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_SPACE, 1, id),
         KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_W, 0, id), KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_RETURN, 0, id)},
        // Held keys repeat: no new pressed flag.
        {KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_SPACE, 1, id), KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_W, 1, id)},
        // Releasing the other key of the direction clears it.
        {KeyEvent(SDL_KEYUP, SDL_SCANCODE_SPACE, 0, id), KeyEvent(SDL_KEYUP, SDL_SCANCODE_UP, 0, id)},
        {MouseEvent(SDL_MOUSEMOTION, 100, 100, 0, id), MouseEvent(SDL_MOUSEMOTION, 110, 120, 0, id),
         MouseEvent(SDL_MOUSEMOTION, 105, 118, 0, id), MouseEvent(SDL_MOUSEWHEEL, 0, 1, 0, id),
         MouseEvent(SDL_MOUSEBUTTONDOWN, 0, 0, SDL_BUTTON_LEFT, id)},
        {},
        {MouseEvent(SDL_MOUSEBUTTONUP, 0, 0, SDL_BUTTON_LEFT, id)},
    };
    // Frame 4 traced: moves to (100,100), (110,120) and (105,118) leave the last delta (105 − 110,
    // 118 − 120) = (−5, −2) at position (105,118), one wheel notch reads as 120, and the button
    // down gives pressed and held; frame 5 keeps held, and frame 6 shows released.
    const std::vector<Seen> expected = {
        {false, false, false, {0, 0}, {0, 0}, 0, false, false, false},
        {true, true, true, {0, 0}, {0, 0}, 0, false, false, false},
        {true, false, false, {0, 0}, {0, 0}, 0, false, false, false},
        {false, false, false, {0, 0}, {0, 0}, 0, false, false, false},
        // Several moves before a frame: the last delta (the first move ever gives none).
        {false, false, false, {-5, -2}, {105, 118}, 120, true, false, true},
        {false, false, false, {0, 0}, {105, 118}, 0, false, false, true},
        {false, false, false, {0, 0}, {105, 118}, 0, false, true, false},
    };
    std::vector<Seen> seen;
    // Records what the update saw and then pushes the next frame's events, so they arrive between
    // this update and the next; after the last frame it posts the quit.
    app->onUpdate = [&](int frame) {
        const KeyboardState& k = app->keyboardChange;
        const MouseState& m = app->mouseChange;
        seen.push_back(Seen{k.up, k.space, k.enter, m.move, m.position, m.wheel, m.pressed[0], m.released[0], m.held[0]});
        if (size_t(frame + 1) < before.size()) {
            for (SDL_Event event : before[frame + 1]) SDL_PushEvent(&event);
        } else {
            PostQuitMessage(0);
        }
        return true;
    };
    EXPECT_TRUE(app->Run());
    ASSERT_EQ(seen.size(), expected.size());
    for (size_t i = 0; i < seen.size(); ++i) EXPECT_EQ(seen[i], expected[i]) << "frame " << i;
    EXPECT_TRUE(NewErrors().empty());
}

TEST_F(ApplicationOnDevice, TheMainPassClearsTheWindowToTheClearColour) {
    app->clearColor[0] = 0.2f;
    app->clearColor[1] = 0.4f;
    app->clearColor[2] = 0.6f;
    app->clearColor[3] = 1.0f;
    std::vector<uint32_t> corners;
    app->onUpdate = [](int) {
        PostQuitMessage(0);
        return true;
    };
    app->onDraw = [&] {
        ID3D11Resource* target = nullptr;
        app->pRenderTargetView->GetResource(&target);
        // A staging copy of the window size, single-sampled like the target so CopyResource can
        // read it directly.
        D3D11_TEXTURE2D_DESC desc = {app->winDimentions.x, app->winDimentions.y, 1, 1, DXGI_FORMAT_MINE, {1, 0},
                                     D3D11_USAGE_STAGING, 0, D3D11_CPU_ACCESS_READ, 0};
        ID3D11Texture2D* staging = nullptr;
        ASSERT_EQ(app->pDev->CreateTexture2D(&desc, NULL, &staging), S_OK);
        app->pDevContext->CopyResource(staging, target);
        D3D11_MAPPED_SUBRESOURCE mapped;
        ASSERT_EQ(app->pDevContext->Map(staging, 0, D3D11_MAP_READ, 0, &mapped), S_OK);
        const uint8_t* bytes = static_cast<const uint8_t*>(mapped.pData);
        for (UINT y : {0u, desc.Height - 1})
            for (UINT x : {0u, desc.Width - 1}) {
                // Four bytes per pixel, packed into one word in memory order.
                const uint8_t* p = bytes + y * mapped.RowPitch + x * 4;
                corners.push_back(uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]);
            }
        app->pDevContext->Unmap(staging, 0);
        staging->Release();
        target->Release();
    };
    EXPECT_TRUE(app->Run());
    ASSERT_EQ(corners.size(), 4u);
    for (uint32_t pixel : corners) {
        // 0.2, 0.4 and 0.6 of 255 are 51, 102 and 153; the tolerance of 1 allows for rounding.
        EXPECT_NEAR(int(pixel >> 24), 51, 1);
        EXPECT_NEAR(int((pixel >> 16) & 0xFF), 102, 1);
        EXPECT_NEAR(int((pixel >> 8) & 0xFF), 153, 1);
        EXPECT_EQ(int(pixel & 0xFF), 255);
    }
}

TEST_F(ApplicationOnDevice, SizeMessagesRebuildTheViewsOnlyWhenTheyShould) {
    const NumXY<UINT> maximisedSize = app->winDimentions;
    SDL_Window* sdl = SdlWindowOf(app->hWnd);
    // Baseline for counting rebuilds, since the counter carries over from earlier tests.
    int resets = app->resets;

    // Leaving the maximised state rebuilds at once.
    ShowWindow(app->hWnd, SW_RESTORE);
    EXPECT_FALSE(app->maximized);
    EXPECT_EQ(app->resets, ++resets);
    // Restoring gives the 800 × 600 client size.
    EXPECT_EQ(app->winDimentions, NumXY<UINT>(800, 600));
    EXPECT_EQ(SizeOf(app->pRenderTargetView), NumXY<UINT>(800, 600));
    EXPECT_EQ(SizeOf(app->pDepthStencilView), NumXY<UINT>(800, 600));
    EXPECT_EQ(app->viewport.Width, 800.0f);

    // A drag resize is applied once, when it has settled.
    SDL_SetWindowSize(sdl, 900, 700);
    MSG msg;
    ASSERT_TRUE(PeekMessage(&msg, NULL, 0, 0, PM_REMOVE));
    ASSERT_EQ(msg.message, UINT(WM_SIZE));
    // The first WM_SIZE alone leaves the views and size unchanged; only after the pump below has
    // handled the rest is the rebuild done.
    DispatchMessage(&msg);
    EXPECT_EQ(app->resets, resets);
    EXPECT_EQ(app->winDimentions, NumXY<UINT>(800, 600));
    Pump();
    EXPECT_EQ(app->resets, ++resets);
    EXPECT_EQ(app->winDimentions, NumXY<UINT>(900, 700));
    EXPECT_EQ(SizeOf(app->pRenderTargetView), NumXY<UINT>(900, 700));

    // Minimising never touches the swap chain.
    SendMessage(app->hWnd, WM_SIZE, SIZE_MINIMIZED, 0);
    EXPECT_EQ(app->resets, resets);
    EXPECT_EQ(SizeOf(app->pRenderTargetView), NumXY<UINT>(900, 700));

    // Entering the maximised state rebuilds at once.
    ShowWindow(app->hWnd, SW_SHOWMAXIMIZED);
    EXPECT_TRUE(app->maximized);
    EXPECT_EQ(app->resets, ++resets);
    EXPECT_EQ(app->winDimentions, maximisedSize);
    EXPECT_EQ(SizeOf(app->pDepthStencilView), maximisedSize);
    // Pending messages after maximising must not cause a second rebuild.
    Pump();
    EXPECT_EQ(app->resets, resets);
    EXPECT_TRUE(NewErrors().empty());
}

TEST_F(ApplicationOnDevice, FailuresEndTheLoopWithTheirTexts) {
    struct Case {
        const char* what;
        std::function<void()> arrange;
        bool runResult;
        std::vector<std::wstring> texts;
    };
    // Each case expects the inner failure text followed by the outer one.
    const Case cases[] = {
        {"update", [] { app->onUpdate = [](int frame) { return frame < 2; }; }, false,
         {L"Update(dT)", L"ApplicationUpdate(dT)"}},
        {"draw", [] { app->failDraw = true; }, false, {L"Draw()", L"ApplicationDraw()"}},
        // A handler's failure posts the quit: the loop ends normally at its next turn.
        {"reset in a message handler",
         [] {
             app->failReset = true;
             app->onUpdate = [](int) {
                 // Makes the window handler run Reset, which fails.
                 SendMessage(app->hWnd, WM_EXITSIZEMOVE, 0, 0);
                 return true;
             };
         },
         true, {L"Reset()", L"ApplicationReset()"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Called again by hand to reset the hooks and the error mark before each case.
        SetUp();
        c.arrange();
        EXPECT_EQ(app->Run(), c.runResult);
        EXPECT_EQ(NewErrors(), c.texts);
    }

    SetUp();
    app->failImDraw = true;
    // Called directly, outside the loop; only the inner text is expected.
    EXPECT_FALSE(app->ImmidiateDraw());
    EXPECT_EQ(NewErrors(), std::vector<std::wstring>{L"ImDrawContent()"});
}

// Last: the window is gone afterwards.
TEST_F(ApplicationOnDevice, ClosingTheWindowEndsTheLoopWithoutErrors) {
    app->onUpdate = [](int frame) {
        if (frame == 1) {
            SDL_Event event;
            SDL_zero(event);
            event.type = SDL_WINDOWEVENT;
            event.window.event = SDL_WINDOWEVENT_CLOSE;
            event.window.windowID = WindowId();
            SDL_PushEvent(&event);
        }
        // Returns true through frame 9, so stopping after two frames must come from the close
        // event.
        return frame < 10;
    };
    EXPECT_TRUE(app->Run());
    // Updates 0 and 1 ran; the close pushed in update 1 ended the loop before a third.
    EXPECT_EQ(app->frames, 2);
    EXPECT_TRUE(NewErrors().empty());
    // The closed window no longer maps to an SDL window.
    EXPECT_EQ(SdlWindowOf(app->hWnd), nullptr);
}

} // namespace
