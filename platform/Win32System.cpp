// Process services: last error, message boxes, the named single-instance lock, the
// performance counter and sleeping.
#include "platform/SdlWindow.h"
#include "platform/Win32Internal.h"

#include <SDL.h>

#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <list>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

thread_local DWORD lastError = ERROR_SUCCESS;

void AppendUtf8(std::string* out, uint32_t c) {
    if (c > 0x10FFFF || (c >= 0xD800 && c < 0xE000)) c = 0xFFFD;
    if (c < 0x80) {
        *out += char(c);
    } else if (c < 0x800) {
        *out += char(0xC0 | (c >> 6));
        *out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        *out += char(0xE0 | (c >> 12));
        *out += char(0x80 | ((c >> 6) & 0x3F));
        *out += char(0x80 | (c & 0x3F));
    } else {
        *out += char(0xF0 | (c >> 18));
        *out += char(0x80 | ((c >> 12) & 0x3F));
        *out += char(0x80 | ((c >> 6) & 0x3F));
        *out += char(0x80 | (c & 0x3F));
    }
}

// A held name: the socket bound to it, open until the process ends.
struct MutexObject {
    int socket;
};
std::list<MutexObject> mutexes;

// The display session the program runs in; a name is unique within it, as a Windows
// session-local name is.
std::string SessionName() {
    const char* display = std::getenv("WAYLAND_DISPLAY");
    if (display == nullptr || *display == '\0') display = std::getenv("DISPLAY");
    return display != nullptr && *display != '\0' ? display : "no-display";
}

} // namespace

std::string win32::Utf8(LPCWSTR text) {
    std::string out;
    if (text == nullptr) return out;
    for (; *text != L'\0'; ++text) AppendUtf8(&out, uint32_t(*text));
    return out;
}

std::wstring win32::Wide(const char* utf8) {
    std::wstring out;
    if (utf8 == nullptr) return out;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(utf8);
    while (*p != 0) {
        uint32_t c = *p;
        int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
        if (c >= 0x80 && extra == 0) {
            out += wchar_t(0xFFFD); // a stray continuation byte
            ++p;
            continue;
        }
        c &= extra == 3 ? 0x07 : extra == 2 ? 0x0F : extra == 1 ? 0x1F : 0x7F;
        ++p;
        bool complete = true;
        for (int i = 0; i < extra; ++i, ++p) {
            if ((*p & 0xC0) != 0x80) {
                complete = false;
                break;
            }
            c = (c << 6) | (*p & 0x3F);
        }
        out += complete ? wchar_t(c) : wchar_t(0xFFFD);
    }
    return out;
}

DWORD GetLastError() { return lastError; }

void SetLastError(DWORD dwErrCode) { lastError = dwErrCode; }

int MessageBoxW(HWND hWnd, LPCWSTR lpText, LPCWSTR lpCaption, UINT uType) {
    std::string caption = lpCaption != nullptr ? win32::Utf8(lpCaption) : "Error";
    std::string text = win32::Utf8(lpText);
    std::fprintf(stderr, "%s\n%s%s", caption.c_str(), text.c_str(),
                 text.empty() || text.back() != '\n' ? "\n" : "");
    std::fflush(stderr);

    Uint32 flags = 0;
    switch (uType & 0xF0) {
    case MB_ICONERROR: flags = SDL_MESSAGEBOX_ERROR; break;
    case MB_ICONWARNING: flags = SDL_MESSAGEBOX_WARNING; break;
    case MB_ICONINFORMATION: flags = SDL_MESSAGEBOX_INFORMATION; break;
    default: break;
    }
    if (SDL_ShowSimpleMessageBox(flags, caption.c_str(), text.c_str(), SdlWindowOf(hWnd)) != 0) {
        // The text is on standard error already; say why no box showed it.
        std::fprintf(stderr, "(no message box: %s)\n", SDL_GetError());
        SetLastError(ERROR_NOT_SUPPORTED);
        return 0;
    }
    return IDOK;
}

// A named mutex is an abstract-namespace UNIX socket bound to a name made of the user, the
// display session and the mutex name: binding fails while another process holds it, and
// the kernel frees it when the holder ends, however it ends.
HANDLE CreateMutexW(LPSECURITY_ATTRIBUTES lpMutexAttributes, BOOL bInitialOwner, LPCWSTR lpName) {
    SetLastError(ERROR_SUCCESS);
    if (lpName == nullptr) {
        mutexes.push_back(MutexObject{-1});
        return &mutexes.back();
    }
    std::string key = "vell-mutex/" + std::to_string(getuid()) + "/" + SessionName() + "/" + win32::Utf8(lpName);
    sockaddr_un address;
    std::memset(&address, 0, sizeof(address));
    address.sun_family = AF_UNIX;
    if (key.size() + 1 > sizeof(address.sun_path)) {
        SetLastError(ERROR_FILENAME_EXCED_RANGE);
        return nullptr;
    }
    std::memcpy(address.sun_path + 1, key.data(), key.size()); // sun_path[0] = 0: abstract
    socklen_t length = socklen_t(offsetof(sockaddr_un, sun_path) + 1 + key.size());

    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        SetLastError(ERROR_NOT_SUPPORTED);
        return nullptr;
    }
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), length) != 0) {
        int error = errno;
        close(fd);
        if (error != EADDRINUSE) {
            SetLastError(ERROR_NOT_SUPPORTED);
            return nullptr;
        }
        mutexes.push_back(MutexObject{-1});
        SetLastError(ERROR_ALREADY_EXISTS);
        return &mutexes.back();
    }
    mutexes.push_back(MutexObject{fd});
    return &mutexes.back();
}

BOOL QueryPerformanceCounter(LARGE_INTEGER* lpPerformanceCount) {
    timespec now;
    if (lpPerformanceCount == nullptr || clock_gettime(CLOCK_MONOTONIC, &now) != 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    lpPerformanceCount->QuadPart = LONGLONG(now.tv_sec) * 1000000000LL + now.tv_nsec;
    return TRUE;
}

BOOL QueryPerformanceFrequency(LARGE_INTEGER* lpFrequency) {
    if (lpFrequency == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    lpFrequency->QuadPart = 1000000000LL;
    return TRUE;
}

void Sleep(DWORD dwMilliseconds) {
    timespec left{time_t(dwMilliseconds / 1000), long(dwMilliseconds % 1000) * 1000000L};
    while (nanosleep(&left, &left) != 0 && errno == EINTR) {
    }
}
