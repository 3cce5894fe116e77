// The window-system layer's services that need no window: counter, named lock, quit
// message, text conversion and the message box without a display.
#include "platform/Win32Internal.h"
#include "platform/win32.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Wraps the counter read so that a failed call is recorded as a test failure while the reading is
// still returned.
LONGLONG Counter() {
    LARGE_INTEGER value;
    EXPECT_TRUE(QueryPerformanceCounter(&value));
    return value.QuadPart;
}

// The frequency is 10^9 counts per second, so a 20 ms sleep must advance the counter by at least
// 20,000,000. A later read must never be smaller, and a null output pointer makes the call return
// false.
TEST(Win32Counter, CountsNanosecondsAndNeverRunsBackwards) {
    LARGE_INTEGER frequency;
    ASSERT_TRUE(QueryPerformanceFrequency(&frequency));
    EXPECT_EQ(frequency.QuadPart, 1000000000LL);

    LONGLONG before = Counter();
    Sleep(20);
    LONGLONG after = Counter();
    EXPECT_GE(after - before, 20LL * 1000000LL);
    EXPECT_GE(Counter(), after);
    EXPECT_FALSE(QueryPerformanceCounter(nullptr));
}

// Appending the process id keeps the lock names of concurrent runs of this test binary apart.
std::wstring UniqueName(const wchar_t* base) { return base + std::to_wstring(getpid()); }

// A child process that creates a named mutex, reports its last error and keeps running
// until released.
class MutexChild {
public:
    // Two pipes order the handshake. The child writes its GetLastError value into report, then
    // blocks reading release until the parent closes the write end, which ends the read with end
    // of file. The constructor therefore returns only after the child has created the mutex, and
    // the child keeps running until End.
    explicit MutexChild(const std::wstring& name) {
        int report[2], release[2];
        if (pipe(report) != 0 || pipe(release) != 0) return;
        pid = fork();
        if (pid == 0) {
            close(report[0]);
            close(release[1]);
            CreateMutexW(NULL, TRUE, name.c_str());
            DWORD lastError = GetLastError();
            ssize_t written = write(report[1], &lastError, sizeof(lastError));
            char byte;
            ssize_t ended = read(release[0], &byte, 1); // returns at end of file
            // _exit leaves without running inherited exit handlers or flushing copied stdio
            // buffers. The status is 0 only if the whole report was written and the read saw end
            // of file.
            _exit(written == sizeof(lastError) && ended == 0 ? 0 : 1);
        }
        close(report[1]);
        close(release[0]);
        // A short read, for example from a child that ended before writing, leaves error all ones,
        // which matches none of the expected codes.
        if (read(report[0], &error, sizeof(error)) != sizeof(error)) error = ~DWORD(0);
        close(report[0]);
        releaseFd = release[1];
    }
    ~MutexChild() { End(); }

    // Closing the release pipe lets the child finish, and waitpid reaps it, so the caller can rely
    // on it having ended. Setting releaseFd to -1 makes a second call, or the destructor, do
    // nothing.
    void End() {
        if (releaseFd < 0) return;
        close(releaseFd);
        releaseFd = -1;
        int status = 0;
        waitpid(pid, &status, 0);
    }

    DWORD error = ~DWORD(0);

private:
    pid_t pid = -1;
    int releaseFd = -1;
};

TEST(Win32Mutex, ASecondCreationOfANameReportsThatItExists) {
    const std::wstring name = UniqueName(L"vellTestMutexSame");
    HANDLE first = CreateMutexW(NULL, TRUE, name.c_str());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_SUCCESS));

    // A second creation in the same process still returns a handle, and it reports
    // ERROR_ALREADY_EXISTS.
    HANDLE second = CreateMutexW(NULL, TRUE, name.c_str());
    EXPECT_NE(second, nullptr);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_ALREADY_EXISTS));

    // Another process sees it too.
    EXPECT_EQ(MutexChild(name).error, DWORD(ERROR_ALREADY_EXISTS));

    // A fresh name reports ERROR_SUCCESS, so the previous error is replaced rather than kept.
    CreateMutexW(NULL, TRUE, UniqueName(L"vellTestMutexOther").c_str());
    EXPECT_EQ(GetLastError(), DWORD(ERROR_SUCCESS));
}

TEST(Win32Mutex, ANameVanishesWithTheProcessThatHeldIt) {
    const std::wstring name = UniqueName(L"vellTestMutexChild");
    MutexChild child(name);
    EXPECT_EQ(child.error, DWORD(ERROR_SUCCESS));
    CreateMutexW(NULL, TRUE, name.c_str());
    EXPECT_EQ(GetLastError(), DWORD(ERROR_ALREADY_EXISTS)) << "held by the running child";

    // Once the child has ended, the name is free again.
    child.End();
    CreateMutexW(NULL, TRUE, name.c_str());
    EXPECT_EQ(GetLastError(), DWORD(ERROR_SUCCESS));
}

// A name of 200 characters makes creation return null with ERROR_FILENAME_EXCED_RANGE.
TEST(Win32Mutex, ANameTooLongForTheLockFails) {
    std::wstring name(200, L'x');
    EXPECT_EQ(CreateMutexW(NULL, TRUE, name.c_str()), nullptr);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_FILENAME_EXCED_RANGE));
}

TEST(Win32Messages, QuitArrivesOnceWithItsCode) {
    MSG msg;
    EXPECT_FALSE(PeekMessageW(&msg, NULL, 0, 0, PM_REMOVE));
    PostQuitMessage(3);
    // A window's own messages never include the thread's quit.
    int window;
    // Filtering by a window handle excludes the thread's quit message. PM_NOREMOVE then shows it
    // without taking it. PM_REMOVE takes it once, with wParam 3 and a null hwnd, and leaves the
    // queue empty.
    EXPECT_FALSE(PeekMessageW(&msg, reinterpret_cast<HWND>(&window), 0, 0, PM_REMOVE));
    ASSERT_TRUE(PeekMessageW(&msg, NULL, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(msg.message, UINT(WM_QUIT));
    EXPECT_EQ(msg.wParam, WPARAM(3));
    ASSERT_TRUE(PeekMessageW(&msg, NULL, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, UINT(WM_QUIT));
    EXPECT_EQ(msg.hwnd, nullptr);
    EXPECT_FALSE(PeekMessageW(&msg, NULL, 0, 0, PM_REMOVE));
}

TEST(Win32Text, Utf8RoundTripAndDamagedBytes) {
    const wchar_t* texts[] = {L"vell game", L"ХРЯСЬ!", L"ПРОДОЛЖИТЬ", L"\u00e9\u20ac\U0001F332", L""};
    // Each text survives UTF-8 and back, including a character outside the Basic Multilingual
    // Plane and the empty text.
    for (const wchar_t* text : texts) EXPECT_EQ(win32::Wide(win32::Utf8(text).c_str()), text);
    EXPECT_EQ(win32::Utf8(L"\u0416"), "\xD0\x96");
    // A stray continuation byte and a truncated sequence each become one replacement.
    EXPECT_EQ(win32::Wide("a\x80z"), L"a\uFFFDz");
    EXPECT_EQ(win32::Wide("b\xD0"), L"b\uFFFD");
    EXPECT_EQ(win32::Utf8(nullptr), "");
}

TEST(Win32MessageBox, WithoutADisplayReportsOnStandardErrorAndReturnsAtOnce) {
    // Clearing both display variables leaves the process without a display for the call below.
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    testing::internal::CaptureStderr();
    int answer = MessageBoxW(NULL, L"constant file doesn't exist", L"error", MB_OK);
    std::string shown = testing::internal::GetCapturedStderr();
    EXPECT_EQ(answer, 0);
    // Caption and text, then one line that says why no box appeared.
    const std::string text = "error\nconstant file doesn't exist\n";
    // The call returns 0 and writes the caption, the text and a last line that begins "(no message
    // box: " and ends in a newline.
    ASSERT_EQ(shown.compare(0, text.size(), text), 0) << shown;
    EXPECT_EQ(shown.find("(no message box: ", text.size()), text.size()) << shown;
    EXPECT_EQ(shown.back(), '\n');

    testing::internal::CaptureStderr();
    // A text that already ends in a newline gets no extra blank line before the explanation.
    MessageBoxW(NULL, L"CreateWin()\nVellApplication vellApplication(hInstance, &result)\n", L"error", MB_OK);
    const std::string lines = "error\nCreateWin()\nVellApplication vellApplication(hInstance, &result)\n(no message box: ";
    EXPECT_EQ(testing::internal::GetCapturedStderr().compare(0, lines.size(), lines), 0);
}

} // namespace
