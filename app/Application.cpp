/*
 * Builds the game's window and Direct3D 11 device, then drives the frame loop and answers window
 * messages for a concrete subclass that supplies the frame content. The constructor runs the
 * process checks, window creation and device setup in that order, and publishes the device,
 * context, window size and input records through Mediator only when all three succeed. WndProc
 * forwards every message to the instance in Mediator::application, so ProcessMessage fills the
 * mouse and keyboard records and rebuilds the size-dependent views. Run alternates draining the
 * message queue with ApplicationUpdate and ApplicationDraw. Failures travel up as false return
 * values, each level pushing its text onto the error stack.
 */
#include "app/Application.h"

#include "app/Errors.h"
#include "core/Check.h"
#include "core/Const.h"
#include "core/Mediator.h"
#include "core/Timer.h"
#include "platform/xmath.h"
#include "render/Shader.h"
#include "ui/Console.h"

#include <cstring>
#include <memory>
#include <sstream>

namespace {

// The program's icon and cursor resources.
constexpr WORD kIconResource = 110;
constexpr WORD kCursorResource = 113;

// Releases an interface obtained along the way, however the function leaves.
template <typename T>
class ReleaseOnExit {
public:
    // Stores a reference to the caller's pointer variable, not its value, so the interface that a
    // later out-parameter call writes into it is the one released; a pointer still null at exit is
    // skipped.
    explicit ReleaseOnExit(T*& pointer) : pointer(pointer) {}
    ~ReleaseOnExit() {
        if (pointer != nullptr) pointer->Release();
    }
    // A copy would hold the same reference and release the interface a second time.
    ReleaseOnExit(const ReleaseOnExit&) = delete;
    ReleaseOnExit& operator=(const ReleaseOnExit&) = delete;

private:
    T*& pointer;
};

template <typename T>
void ReleaseAndNull(T** pointer) {
    if (*pointer != nullptr) {
        (*pointer)->Release();
        *pointer = nullptr;
    }
}

// Covers the target from its origin with depth range 0 to 1; for example, 800 by 600 gives {0, 0,
// 800, 600, 0, 1}.
D3D11_VIEWPORT WholeViewport(UINT width, UINT height) {
    return D3D11_VIEWPORT{0.0f, 0.0f, FLOAT(width), FLOAT(height), 0.0f, 1.0f};
}

} // namespace

// A message handler cannot fail through the message loop: it pushes its text and ends the
// loop, so that Run() returns at its next turn and the error box shows the text.
#define VELL_CHECK_OR_QUIT(call)                          \
    do {                                                  \
        if (!(call)) {                                    \
            Mediator::errors->Push(VELL_WIDE_STRING(#call)); \
            PostQuitMessage(0);                           \
        }                                                 \
    } while (0)

// On a failed stage, *result is false and that stage's name is pushed; the Mediator fields below
// stay unset, and the destructor releases whatever interfaces were created.
Application::Application(HINSTANCE hInstance, bool* result)
    : hInstance(hInstance), hWnd(nullptr), pDev(nullptr), pDevContext(nullptr), pSwapChain(nullptr),
      pRenderTargetView(nullptr), pDepthStencilView(nullptr), maximized(Const::maximizeWindow), updateTime(0.0f),
      drawTime(0.0f), presentTime(0.0f), featureLevel(D3D_FEATURE_LEVEL(0)), winDimentions(800, 600),
      minWinSize(800, 600), screenSize(0, 0), sampleDesc{1, 0}, clearColor{0.0f, 0.0f, 0.0f, 0.0f},
      refreshRate{0, 0}, viewport{}, shadowViewport{} {
    // Set before the window exists: messages arrive during its creation.
    Mediator::application = this;

    // The order matters: InitDirect3D needs hWnd for the swap chain and screenSize for the
    // display-mode search, and both come from CreateWin.
    if (!CheckAbility()) {
        Mediator::errors->Push(L"CheckAbility()");
        *result = false;
        return;
    }
    if (!CreateWin()) {
        Mediator::errors->Push(L"CreateWin()");
        *result = false;
        return;
    }
    if (!InitDirect3D()) {
        Mediator::errors->Push(L"InitDirect3D()");
        *result = false;
        return;
    }

    Mediator::featureLevel = featureLevel;
    Mediator::pDevContext = pDevContext;
    Mediator::pDev = pDev;
    Mediator::winDimentions = &winDimentions;
    Mediator::keyboard = &keyboardChange;
    Mediator::mouse = &mouseChange;
    *result = true;
}

// Each interface is released only if it was created, since the constructor may have stopped
// partway.
Application::~Application() {
    if (pDepthStencilView != nullptr) pDepthStencilView->Release();
    if (pRenderTargetView != nullptr) pRenderTargetView->Release();
    if (pSwapChain != nullptr) pSwapChain->Release();
    if (pDev != nullptr) pDev->Release();
    if (pDevContext != nullptr) pDevContext->Release();
}

// For example, a 1920 by 1080 screen and an 800 by 600 window give (560, 240). The comparisons
// keep the unsigned subtraction from wrapping when the window is larger.
NumXY<UINT> Application::CenteredCorner(NumXY<UINT> screen, NumXY<UINT> window) {
    return NumXY<UINT>(screen.x > window.x ? (screen.x - window.x) / 2 : 0,
                       screen.y > window.y ? (screen.y - window.y) / 2 : 0);
}

bool Application::CheckAbility() {
    // Only one copy of the game runs at a time; the handle stays open for the process.
    CreateMutex(NULL, true, L"vellApplicationNew");
    // A second running copy finds the named mutex already present, so this check fails and
    // construction stops before any window exists.
    VELL_CHECK((GetLastError() != ERROR_ALREADY_EXISTS));
    // Fails on a CPU without the SIMD instructions that DirectXMath needs.
    VELL_CHECK(DirectX::XMVerifyCPUSupport());
    return true;
}

bool Application::CreateWin() {
    WNDCLASS wndClass;
    wndClass.style = CS_HREDRAW | CS_VREDRAW;
    wndClass.lpfnWndProc = WndProc;
    wndClass.cbClsExtra = 0;
    wndClass.cbWndExtra = 0;
    wndClass.hInstance = hInstance;
    wndClass.hIcon = LoadIcon(hInstance, MAKEINTRESOURCE(kIconResource));
    wndClass.hCursor = LoadCursor(hInstance, MAKEINTRESOURCE(kCursorResource));
    wndClass.hbrBackground = (HBRUSH)GetStockObject(BLACK_BRUSH);
    wndClass.lpszMenuName = NULL;
    wndClass.lpszClassName = L"vellWndClass";
    VELL_CHECK(RegisterClass(&wndClass));

    // AdjustWindowRect grows the client rectangle by the borders and caption, so the window
    // created below has a client area of exactly winDimentions.
    RECT clientRect = {0, 0, LONG(winDimentions.x), LONG(winDimentions.y)};
    VELL_CHECK(AdjustWindowRect(&clientRect, WS_OVERLAPPEDWINDOW, false));
    screenSize = NumXY<UINT>(GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
    // The client size, not the outer size, is centred.
    NumXY<UINT> leftWinCorner = CenteredCorner(screenSize, winDimentions);
    // The handle is assigned inside the check, so a null window fails it. Messages sent during
    // creation reach ProcessMessage while pDev is still null and minWinSize still holds client
    // units.
    VELL_CHECK(hWnd = CreateWindow(L"vellWndClass", L"vell game", WS_OVERLAPPEDWINDOW, leftWinCorner.x, leftWinCorner.y, clientRect.right - clientRect.left, clientRect.bottom - clientRect.top, NULL, NULL, hInstance, NULL));

    RECT minClientRect = {0, 0, LONG(minWinSize.x), LONG(minWinSize.y)};
    VELL_CHECK(AdjustWindowRect(&minClientRect, WS_OVERLAPPEDWINDOW, false));
    // From here on, minWinSize holds the outer window size, which is the unit that ptMinTrackSize
    // takes in WM_GETMINMAXINFO.
    minWinSize = NumXY<UINT>(minClientRect.right - minClientRect.left, minClientRect.bottom - minClientRect.top);

    // When the window starts maximized, the client size read back replaces winDimentions, so the
    // swap chain created next matches it. The WM_SIZE that ShowWindow sends is ignored because
    // pDev is still null.
    if (maximized) {
        ShowWindow(hWnd, SW_SHOWMAXIMIZED);
        VELL_CHECK(GetClientRect(hWnd, &clientRect));
        winDimentions = NumXY<UINT>(clientRect.right - clientRect.left, clientRect.bottom - clientRect.top);
    } else {
        ShowWindow(hWnd, SW_SHOW);
    }
    VELL_CHECK(UpdateWindow(hWnd));
    return true;
}

bool Application::InitDirect3D() {
    UINT flags = D3D11_CREATE_DEVICE_SINGLETHREADED;
    // The device call keeps its usual form, NULL standing for the empty level count too.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wconversion-null"
    VELL_CHECK_HR(D3D11CreateDevice(NULL, D3D_DRIVER_TYPE_HARDWARE, NULL, flags, NULL, NULL, D3D11_SDK_VERSION, &pDev, &featureLevel, &pDevContext));
#pragma GCC diagnostic pop
    // Levels below 10.0 end setup. Levels from 10.0 up to 11.0 are accepted, and Run only posts a
    // console notice for them.
    if (featureLevel < D3D_FEATURE_LEVEL_10_0) {
        Mediator::errors->Push(L"DirectX10 not supported");
        return false;
    }

    UINT qualityLevels = 0;
    // 4x multisampling is used when the format supports it and Const::multisampling is on, with
    // the highest quality index, which is the count minus one. For example, qualityLevels 3 gives
    // {4, 2}. The swap chain and depth buffer both take sampleDesc, so they always agree.
    if (SUCCEEDED(pDev->CheckMultisampleQualityLevels(DXGI_FORMAT_MINE, 4, &qualityLevels)) && qualityLevels > 0 &&
        Const::multisampling)
        sampleDesc = DXGI_SAMPLE_DESC{4, qualityLevels - 1};
    else
        sampleDesc = DXGI_SAMPLE_DESC{1, 0};

    IDXGIDevice* dxgiDevice = NULL;
    IDXGIAdapter* dxgiAdapter = NULL;
    IDXGIFactory* dxgiFactory = NULL;
    IDXGIOutput* pOutput = NULL;
    // The guards are declared right after the null pointers, so any early return from a failed
    // check below releases whatever was obtained so far.
    ReleaseOnExit<IDXGIDevice> releaseDevice(dxgiDevice);
    ReleaseOnExit<IDXGIAdapter> releaseAdapter(dxgiAdapter);
    ReleaseOnExit<IDXGIFactory> releaseFactory(dxgiFactory);
    ReleaseOnExit<IDXGIOutput> releaseOutput(pOutput);
    VELL_CHECK_HR(pDev->QueryInterface(__uuidof(IDXGIDevice), (void**)&dxgiDevice));
    VELL_CHECK_HR(dxgiDevice->GetParent(__uuidof(IDXGIAdapter), (void**)&dxgiAdapter));
    VELL_CHECK_HR(dxgiAdapter->GetParent(__uuidof(IDXGIFactory), (void**)&dxgiFactory));
    VELL_CHECK_HR(dxgiAdapter->EnumOutputs(0, &pOutput));

    UINT numModes = 0;
    // The first call fills in only the mode count; the second fills the array allocated with that
    // count.
    VELL_CHECK_HR(pOutput->GetDisplayModeList(DXGI_FORMAT_MINE, DXGI_ENUM_MODES_INTERLACED, &numModes, NULL));
    std::unique_ptr<DXGI_MODE_DESC[]> modeListMemory(new DXGI_MODE_DESC[numModes]);
    DXGI_MODE_DESC* displayModeList = modeListMemory.get();
    VELL_CHECK_HR(pOutput->GetDisplayModeList(DXGI_FORMAT_MINE, DXGI_ENUM_MODES_INTERLACED, &numModes, displayModeList));
    // The first mode of exactly the screen's size gives the refresh rate.
    bool modeFound = false;
    // Only modes of exactly the primary screen's size, taken from GetSystemMetrics in CreateWin,
    // qualify. With none, setup fails.
    for (UINT i = 0; i < numModes && !modeFound; ++i) {
        if (displayModeList[i].Width == screenSize.x && displayModeList[i].Height == screenSize.y) {
            refreshRate = displayModeList[i].RefreshRate;
            modeFound = true;
        }
    }
    if (!modeFound) {
        Mediator::errors->Push(L"findAdapterMode");
        return false;
    }

    DXGI_SWAP_CHAIN_DESC swapChainDesc;
    std::memset(&swapChainDesc, 0, sizeof(swapChainDesc));
    swapChainDesc.BufferDesc.Width = winDimentions.x;
    swapChainDesc.BufferDesc.Height = winDimentions.y;
    swapChainDesc.BufferDesc.RefreshRate = refreshRate;
    swapChainDesc.BufferDesc.Format = DXGI_FORMAT_MINE;
    swapChainDesc.BufferDesc.ScanlineOrdering = DXGI_MODE_SCANLINE_ORDER_UNSPECIFIED;
    swapChainDesc.BufferDesc.Scaling = DXGI_MODE_SCALING_UNSPECIFIED;
    swapChainDesc.SampleDesc = sampleDesc;
    swapChainDesc.BufferUsage = DXGI_USAGE_RENDER_TARGET_OUTPUT;
    // One windowed buffer of the client size with the discard effect; ApplicationReset resizes
    // this same buffer later.
    swapChainDesc.BufferCount = 1;
    swapChainDesc.OutputWindow = hWnd;
    swapChainDesc.Windowed = true;
    swapChainDesc.SwapEffect = DXGI_SWAP_EFFECT_DISCARD;
    swapChainDesc.Flags = 0;
    VELL_CHECK_HR(dxgiFactory->CreateSwapChain(pDev, &swapChainDesc, &pSwapChain));
    // DXGI itself never switches modes or reacts to Alt+Enter.
    VELL_CHECK_HR(dxgiFactory->MakeWindowAssociation(hWnd, DXGI_MWA_NO_WINDOW_CHANGES));

    // Render target and depth views bound together need the same size and sample count, which
    // DepthBufferDesc takes from winDimentions and sampleDesc.
    if (!CreateBackBufferView()) return false;

    D3D11_TEXTURE2D_DESC depthBufferDesc = DepthBufferDesc();
    ID3D11Texture2D* pDepthBuffer = NULL;
    ReleaseOnExit<ID3D11Texture2D> releaseDepthBuffer(pDepthBuffer);
    // The depth texture is released by its guard at exit; the depth-stencil view keeps its own
    // reference to it.
    VELL_CHECK_HR(pDev->CreateTexture2D(&depthBufferDesc, 0, &pDepthBuffer));
    VELL_CHECK_HR(pDev->CreateDepthStencilView(pDepthBuffer, NULL, &pDepthStencilView));

    pDevContext->OMSetRenderTargets(1, &pRenderTargetView, pDepthStencilView);
    viewport = WholeViewport(winDimentions.x, winDimentions.y);
    pDevContext->RSSetViewports(1, &viewport);
    // The shadow viewport is sized to the shadow map, not the window, and ApplicationDraw switches
    // to it for the shadow pass.
    shadowViewport = WholeViewport(Const::shadowMapSize.x, Const::shadowMapSize.y);
    return true;
}

// The view of back buffer 0; the buffer itself is released once the view holds it.
bool Application::CreateBackBufferView() {
    ID3D11Texture2D* pBackBuffer = NULL;
    ReleaseOnExit<ID3D11Texture2D> releaseBackBuffer(pBackBuffer);
    // Shared by InitDirect3D and ApplicationReset. After ResizeBuffers, the buffer must be fetched
    // again because the old view was released.
    VELL_CHECK_HR(pSwapChain->GetBuffer(0, __uuidof(ID3D11Texture2D), (void**)&pBackBuffer));
    VELL_CHECK_HR(pDev->CreateRenderTargetView(pBackBuffer, 0, &pRenderTargetView));
    return true;
}

// 24-bit depth with 8-bit stencil, at the window size and sample description. Callers must update
// winDimentions and sampleDesc first.
D3D11_TEXTURE2D_DESC Application::DepthBufferDesc() const {
    D3D11_TEXTURE2D_DESC desc;
    std::memset(&desc, 0, sizeof(desc));
    desc.Width = winDimentions.x;
    desc.Height = winDimentions.y;
    desc.MipLevels = 1;
    desc.ArraySize = 1;
    desc.Format = DXGI_FORMAT_D24_UNORM_S8_UINT;
    desc.SampleDesc = sampleDesc;
    desc.Usage = D3D11_USAGE_DEFAULT;
    desc.BindFlags = D3D11_BIND_DEPTH_STENCIL;
    desc.CPUAccessFlags = 0;
    desc.MiscFlags = 0;
    return desc;
}

// Every handled message returns 0, and the rest go to DefWindowProc. Handler failures end the loop
// through VELL_CHECK_OR_QUIT rather than a return value.
LRESULT Application::ProcessMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    case WM_SIZE:
        VELL_CHECK_OR_QUIT(GetWMSize(wParam));
        return 0;
    case WM_GETMINMAXINFO:
        ((MINMAXINFO*)lParam)->ptMinTrackSize = POINT{LONG(minWinSize.x), LONG(minWinSize.y)};
        return 0;
    case WM_KEYDOWN:
        // Auto-repeat key-downs are ignored: holding a key gives one pressed flag.
        if (HIWORD(lParam) & KF_REPEAT) return 0;
        VELL_CHECK_OR_QUIT(GetWMKeyPress(wParam, true));
        return 0;
    case WM_KEYUP:
        VELL_CHECK_OR_QUIT(GetWMKeyPress(wParam, false));
        return 0;
    case WM_MOUSEMOVE:
        // The result is ignored because MouseState::Move always returns true.
        GetWMMouseMove(lParam);
        return 0;
    case WM_LBUTTONDOWN:
        mouseChange.Button(0, true);
        return 0;
    case WM_RBUTTONDOWN:
        mouseChange.Button(1, true);
        return 0;
    case WM_LBUTTONUP:
        mouseChange.Button(0, false);
        return 0;
    case WM_RBUTTONUP:
        mouseChange.Button(1, false);
        return 0;
    case WM_MOUSEWHEEL:
        // Holds the last delta of the frame, not a sum: two wheel messages of 120 in one frame
        // still give 120. Clear resets it to 0 after each update.
        mouseChange.wheel = GET_WHEEL_DELTA_WPARAM(wParam);
        return 0;
    case WM_EXITSIZEMOVE:
        // This also follows a plain move, where the reset rebuilds the views at an unchanged size.
        VELL_CHECK_OR_QUIT(ApplicationReset());
        return 0;
    default:
        return DefWindowProc(hWnd, message, wParam, lParam);
    }
}

// KeyboardState::Key returns true for unmapped keys, so only mapped keys can change state here.
bool Application::GetWMKeyPress(WPARAM virtualKey, bool down) { return keyboardChange.Key(UINT(virtualKey), down); }

bool Application::GetWMMouseMove(LPARAM lParam) {
    return mouseChange.Move(NumXY<int>(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)));
}

bool Application::GetWMSize(WPARAM sizeType) {
    // A message during window creation: there is nothing to resize yet.
    if (pDev == nullptr) return true;
    // maximized changes only after a successful reset, so a failed one leaves the flag as it was.
    if (sizeType == SIZE_MAXIMIZED) {
        VELL_CHECK(ApplicationReset());
        maximized = true;
    } else if (sizeType == SIZE_RESTORED && maximized) {
        VELL_CHECK(ApplicationReset());
        maximized = false;
    }
    // A drag resize is applied once, by WM_EXITSIZEMOVE; minimising never touches the
    // swap chain.
    return true;
}

bool Application::ApplicationReset() {
    // Unbound first, so that no reference to the back buffer outlives the views.
    pDevContext->OMSetRenderTargets(0, NULL, NULL);
    ReleaseAndNull(&pDepthStencilView);
    ReleaseAndNull(&pRenderTargetView);

    // winDimentions is refreshed from the client rectangle before the buffer is resized, and
    // everything sized below follows it.
    RECT rect;
    VELL_CHECK(GetClientRect(hWnd, &rect));
    winDimentions = NumXY<UINT>(rect.right - rect.left, rect.bottom - rect.top);
    // Buffer count and format stay as created. The views released above are rebuilt from the
    // resized buffer.
    VELL_CHECK_HR(pSwapChain->ResizeBuffers(1, winDimentions.x, winDimentions.y, DXGI_FORMAT_MINE, 0));
    if (!CreateBackBufferView()) return false;

    D3D11_TEXTURE2D_DESC pTextureDesc = DepthBufferDesc();
    ID3D11Texture2D* pDepthStencilBuffer = NULL;
    ReleaseOnExit<ID3D11Texture2D> releaseDepthBuffer(pDepthStencilBuffer);
    VELL_CHECK_HR(pDev->CreateTexture2D(&pTextureDesc, NULL, &pDepthStencilBuffer));
    VELL_CHECK_HR(pDev->CreateDepthStencilView(pDepthStencilBuffer, 0, &pDepthStencilView));

    pDevContext->OMSetRenderTargets(1, &pRenderTargetView, pDepthStencilView);
    viewport = WholeViewport(winDimentions.x, winDimentions.y);
    pDevContext->RSSetViewports(1, &viewport);

    // The subclass's Reset runs after the views and viewport are rebuilt, so its layouts read the
    // new winDimentions.
    VELL_CHECK(Reset());
    if (Mediator::console != nullptr) VELL_CHECK(Mediator::console->Push(L"reset", winDimentions));
    return true;
}

bool Application::Run() {
    // The timer starts here, so the first frame's dT is 0 and later ones come from Tick.
    VELL_CHECK(Mediator::timer->Init());
    float dT = 0.0f;
    if (Mediator::console != nullptr) {
        // Below 11.0 the game goes on with the 4.0 shader profiles: a notice, not a failure.
        if (featureLevel < D3D_FEATURE_LEVEL_11_0) Mediator::console->Push(L"DirectX11 not supported");
        Mediator::console->Push(L"client resolution ", winDimentions);
    }

    MSG msg;
    for (;;) {
        // Every pending message is handled first; a frame runs only once the queue is empty.
        if (PeekMessage(&msg, NULL, 0, 0, PM_REMOVE)) {
            // WM_QUIT is the normal exit and returns true. A failing update, draw or console call
            // returns false through VELL_CHECK.
            if (msg.message == WM_QUIT) return true;
            TranslateMessage(&msg);
            DispatchMessage(&msg);
            continue;
        }
        VELL_CHECK(ApplicationUpdate(dT));
        VELL_CHECK(ApplicationDraw());
        // Tick writes the dT that the next update uses; when it returns true, the console's FPS
        // and frame-time display refresh.
        if (Mediator::timer->Tick(&dT) && Mediator::console != nullptr)
            VELL_CHECK(Mediator::console->UpdateMainData(Mediator::timer->FPS, Mediator::timer->frameTime));
        if (dT > 0.03f && Const::slowFrameLog) {
            if (Mediator::console != nullptr) {
                std::wostringstream out;
                // The times are measured since the last tick. For example, update 0.010, draw
                // 0.025 and present 0.040 print u 0.01, d 0.015 and p 0.015, since p reduces to
                // present minus draw.
                out << L"lf: " << Mediator::TruncateTo4(dT) << L" u:" << Mediator::TruncateTo4(updateTime)
                    << L" d:" << Mediator::TruncateTo4(drawTime - updateTime) << L" p:"
                    << Mediator::TruncateTo4((presentTime - updateTime) - (drawTime - updateTime));
                VELL_CHECK(Mediator::console->Push(out.str().c_str()));
            }
            // The next update never sees a step longer than a slow frame's.
            dT = 0.03f;
        }
    }
}

bool Application::ApplicationUpdate(float dT) {
    if (Const::frameSleep != 0) Sleep(Const::frameSleep);
    VELL_CHECK(Update(dT));
    // Input is cleared after Update, so messages that arrive before the next frame are seen by the
    // next Update, and the pressed flags last exactly one update.
    VELL_CHECK(mouseChange.Clear());
    VELL_CHECK(keyboardChange.Clear());
    updateTime = Mediator::timer->TimeSinceTick();
    return true;
}

bool Application::ApplicationDraw() {
    ID3D11ShaderResourceView* pShadowResourceView = NULL;
    bool shadowPass = Const::shadows && Mediator::shader != nullptr;
    // The shadow map's depth is cleared to 1 before DrawShadow, and its depth view is the only
    // bound target, with the shadow viewport set.
    if (shadowPass) {
        pShadowResourceView = Mediator::shader->GetShadowResourceView();
        ID3D11DepthStencilView* pShadowMapDepthView = Mediator::shader->GetShadowMapDepthView();
        pDevContext->OMSetRenderTargets(0, NULL, pShadowMapDepthView);
        pDevContext->ClearDepthStencilView(pShadowMapDepthView, D3D11_CLEAR_DEPTH, 1.0f, 0);
        pDevContext->RSSetViewports(1, &shadowViewport);
        VELL_CHECK(DrawShadow());
    }

    pDevContext->OMSetRenderTargets(1, &pRenderTargetView, pDepthStencilView);
    pDevContext->ClearRenderTargetView(pRenderTargetView, clearColor);
    pDevContext->ClearDepthStencilView(pDepthStencilView, D3D11_CLEAR_DEPTH | D3D11_CLEAR_STENCIL, 1.0f, 0);
    pDevContext->RSSetViewports(1, &viewport);
    // The map is bound as pixel-shader resource slot 1 only after the main targets replace its
    // depth view, since one resource cannot be a bound depth target and a shader input at once.
    if (shadowPass) pDevContext->PSSetShaderResources(1, 1, &pShadowResourceView);
    VELL_CHECK(Draw());
    drawTime = Mediator::timer->TimeSinceTick();

    // Unbound, so that the next shadow pass can write the map.
    ID3D11ShaderResourceView* noView = NULL;
    pDevContext->PSSetShaderResources(1, 1, &noView);
    // Const::vSync is the sync interval.
    VELL_CHECK_HR(pSwapChain->Present(Const::vSync, 0));
    presentTime = Mediator::timer->TimeSinceTick();
    return true;
}

// Draws only ImDrawContent, with no shadow pass or timing, and presents without waiting for
// vertical sync; the game uses it for the load screen before building the world.
bool Application::ImmidiateDraw() {
    pDevContext->OMSetRenderTargets(1, &pRenderTargetView, pDepthStencilView);
    pDevContext->ClearRenderTargetView(pRenderTargetView, clearColor);
    pDevContext->ClearDepthStencilView(pDepthStencilView, D3D11_CLEAR_DEPTH | D3D11_CLEAR_STENCIL, 1.0f, 0);
    pDevContext->RSSetViewports(1, &viewport);
    VELL_CHECK(ImDrawContent());
    VELL_CHECK_HR(pSwapChain->Present(0, 0));
    return true;
}

LRESULT CALLBACK WndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // Relies on the constructor setting Mediator::application before CreateWindow sends its first
    // messages.
    return Mediator::application->ProcessMessage(hWnd, message, wParam, lParam);
}
