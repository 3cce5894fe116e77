// The abstract game program: the window, the device with its swap chain and window-size
// views, the per-frame input records and the main loop. The frame's content comes from the
// five operations the concrete application implements.
#pragma once
#include "app/InputState.h"
#include "core/NumXY.h"
#include "platform/d3d11.h"
#include "platform/win32.h"

// The program's name for its back-buffer format.
#define DXGI_FORMAT_MINE DXGI_FORMAT_R8G8B8A8_UNORM

class Application {
public:
    // Builds window and device; *result tells success. Exactly one instance per process.
    Application(HINSTANCE hInstance, bool* result);
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // The main loop: true when WM_QUIT arrives, false on any frame failure.
    bool Run();
    // One frame made only of ImDrawContent(), presented at once.
    bool ImmidiateDraw();
    LRESULT ProcessMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);

    // Top-left corner that centres a client area of `window` pixels on `screen`; a
    // component where the screen is smaller than the window is 0, so the window never
    // lands off-screen.
    static NumXY<UINT> CenteredCorner(NumXY<UINT> screen, NumXY<UINT> window);

protected:
    virtual bool Draw() = 0;
    virtual bool DrawShadow() = 0;
    virtual bool Update(float dT) = 0;
    virtual bool Reset() = 0;
    virtual bool ImDrawContent() = 0;

    HINSTANCE hInstance;
    HWND hWnd;
    ID3D11Device* pDev;
    ID3D11DeviceContext* pDevContext;
    IDXGISwapChain* pSwapChain;
    ID3D11RenderTargetView* pRenderTargetView;
    ID3D11DepthStencilView* pDepthStencilView;
    bool maximized;
    float updateTime;
    float drawTime;
    float presentTime;
    D3D_FEATURE_LEVEL featureLevel;
    NumXY<UINT> winDimentions;
    NumXY<UINT> minWinSize;
    NumXY<UINT> screenSize;
    DXGI_SAMPLE_DESC sampleDesc;
    float clearColor[4];
    DXGI_RATIONAL refreshRate;
    D3D11_VIEWPORT viewport;
    D3D11_VIEWPORT shadowViewport;
    MouseState mouseChange;
    KeyboardState keyboardChange;

private:
    bool CheckAbility();
    bool CreateWin();
    bool InitDirect3D();
    bool CreateBackBufferView();
    D3D11_TEXTURE2D_DESC DepthBufferDesc() const;
    bool GetWMKeyPress(WPARAM virtualKey, bool down);
    bool GetWMMouseMove(LPARAM lParam);
    bool GetWMSize(WPARAM sizeType);
    bool ApplicationReset();
    bool ApplicationUpdate(float dT);
    bool ApplicationDraw();
};

// The window procedure of the game's window class: forwards every message to the
// application's ProcessMessage.
LRESULT CALLBACK WndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
