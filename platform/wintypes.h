// Basic scalar, handle and result types in the Win32 shape the game is written against.
#pragma once
#include <cstddef>
#include <cstdint>

typedef unsigned int UINT;
typedef int INT;
typedef int BOOL;
typedef unsigned char BYTE;
typedef uint8_t UINT8;
typedef uint16_t WORD;
typedef uint32_t DWORD;
typedef int32_t LONG;
typedef uint32_t ULONG;
typedef int64_t LONGLONG;
typedef float FLOAT;
typedef uintptr_t WPARAM;
typedef intptr_t LPARAM;
typedef intptr_t LRESULT;
typedef uintptr_t SIZE_T;
// Negative values are failures and zero or positive values are successes, which is all that
// SUCCEEDED and FAILED test.
typedef int32_t HRESULT;
typedef wchar_t WCHAR;
typedef const wchar_t* LPCWSTR;
typedef const char* LPCSTR;
typedef char* LPSTR;
typedef void* LPVOID;

#ifndef TRUE
#define TRUE 1
#define FALSE 0
#endif

#define S_OK ((HRESULT)0)
#define S_FALSE ((HRESULT)1)
// These error codes have the top bit set, so the cast makes them negative; S_FALSE is 1 and still
// counts as success.
#define E_FAIL ((HRESULT)0x80004005)
#define E_INVALIDARG ((HRESULT)0x80070057)
#define E_OUTOFMEMORY ((HRESULT)0x8007000E)
#define E_NOINTERFACE ((HRESULT)0x80004002)
#define E_NOTIMPL ((HRESULT)0x80004001)
#define SUCCEEDED(hr) (((HRESULT)(hr)) >= 0)
#define FAILED(hr) (((HRESULT)(hr)) < 0)

#define ARRAYSIZE(a) (sizeof(a) / sizeof((a)[0]))

#define LOWORD(l) ((WORD)(((uintptr_t)(l)) & 0xffff))
#define HIWORD(l) ((WORD)((((uintptr_t)(l)) >> 16) & 0xffff))
// Casting through short sign-extends the 16-bit half, so a low word of 0xFFFF gives -1 rather than
// 65535.
#define GET_X_LPARAM(lp) ((int)(short)LOWORD(lp))
#define GET_Y_LPARAM(lp) ((int)(short)HIWORD(lp))
#define GET_WHEEL_DELTA_WPARAM(wp) ((short)HIWORD(wp))

struct HWND__;
// Each handle points to its own incomplete struct, so HWND and HINSTANCE do not convert into each
// other; HMODULE is the same type as HINSTANCE.
typedef HWND__* HWND;
struct HINSTANCE__;
typedef HINSTANCE__* HINSTANCE;
typedef HINSTANCE HMODULE;
typedef void* HANDLE;

union LARGE_INTEGER {
    struct {
        DWORD LowPart;
        LONG HighPart;
    };
    LONGLONG QuadPart;
};

struct RECT {
    LONG left;
    LONG top;
    LONG right;
    LONG bottom;
};

struct POINT {
    LONG x;
    LONG y;
};

// Interface identifiers: the platform layer identifies interfaces by a small
// per-type tag rather than a 128-bit GUID; __uuidof(T) yields it.
struct GUID {
    uint32_t id;
    bool operator==(const GUID& o) const { return id == o.id; }
};
typedef GUID IID;
#define REFIID const IID&
template <typename T> struct InterfaceId;
#define __uuidof(T) (InterfaceId<T>::value())
// Specialises InterfaceId for T so that __uuidof(T) returns tag n; each type needs this before
// __uuidof is used on it, and two types given the same n compare equal.
#define VELL_DECLARE_IID(T, n) \
    template <> struct InterfaceId<T> { static IID value() { return IID{n}; } }
