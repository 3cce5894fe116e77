// Inside the platform layer only: the SDL window behind a window handle, so that the
// swap chain can present into the window the game created.
#pragma once
#include "platform/wintypes.h"

struct SDL_Window;

// Null for a handle that is not a live window.
SDL_Window* SdlWindowOf(HWND hWnd);
