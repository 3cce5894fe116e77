// The program's entry: reads the constants, creates the error stack and the frame timer,
// builds the application, runs it, and reports every failure in one box at the end.
#include "app/Errors.h"
#include "app/VellApplication.h"
#include "core/Const.h"
#include "core/Mediator.h"
#include "core/Timer.h"
#include "platform/win32.h"
#include "render/Camera.h"
#include "render/Shader.h"
#include "ui/Console.h"
#include "ui/MainMenu.h"

namespace {

// The common failure exit: the step's own text goes last, under the inner failures.
int FailureExit(const wchar_t* stepText) {
    Mediator::errors->Push(stepText);
    Mediator::errors->Show();
    return 0;
}

} // namespace

int WINAPI wWinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPWSTR lpCmdLine, int nShowCmd) {
    // The reader shows its own box; no error stack exists yet.
    if (Const::readConstFile && !Const::ReadConstFile()) return 0;

    Errors errors;
    Timer timer;
    {
        bool result = false;
        VellApplication vellApplication(hInstance, &result);
        if (!result) return FailureExit(L"VellApplication vellApplication(hInstance, &result)");

        // The shader first: the camera writes its screen matrix into the shader's buffers,
        // and everything drawn later goes through it.
        vellApplication.shader = new Shader(&result);
        if (!result) return FailureExit(L"vellApplication.shader = new Shader(&result)");
        vellApplication.console = new Console(&result);
        if (!result) return FailureExit(L"vellApplication.console = new Console(&result)");
        vellApplication.camera = new Camera(&result);
        if (!result) return FailureExit(L"vellApplication.camera = new Camera(&result)");
        vellApplication.mainMenu = new MainMenu(&result);
        if (!result) return FailureExit(L"vellApplication.mainMenu = new MainMenu(&result)");

        result = vellApplication.Run();
        if (!result) return FailureExit(L"result = vellApplication.Run()");
    }
    // The application is gone: texts pushed while it ended (for example by a window
    // message handler that stopped the game) still reach the box.
    errors.Show();
    return 0;
}
