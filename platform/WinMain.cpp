// The process entry: hands over to the program's wWinMain and closes the window system
// after it returns.
#include "platform/Win32Internal.h"

#include <string>

int main(int argc, char** argv) {
    std::wstring commandLine;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) commandLine += L' ';
        commandLine += win32::Wide(argv[i]);
    }
    int result = wWinMain(GetModuleHandleW(nullptr), nullptr, &commandLine[0], SW_SHOWDEFAULT);
    win32::Shutdown();
    return result;
}
