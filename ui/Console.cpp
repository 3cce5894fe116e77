/*
 * An on-screen log panel. A Font holds sentence 0 as the FPS line and each later sentence as one
 * message. PushLine writes each message one row lower until the panel is full, then scrolls the
 * font up by a row, and it can mirror each line to debug.txt. The constructor registers the
 * console in Mediator::console only after the font and the file are ready. Update toggles
 * visibility, and Draw draws the panel and then the text.
 */
#include "ui/Console.h"

#include "app/Errors.h"
#include "app/InputState.h"
#include "core/Const.h"
#include "core/Mediator.h"

using DirectX::XMFLOAT2;
using DirectX::XMFLOAT3;

static const NumXY<float> panelSize(400.0f, 450.0f);

Console::Console(bool* result)
    : Sprite(nullptr, consolePosition, panelSize, SA_TOPRIGHT, result), font(nullptr),
      curStringNumber(1), visible(Const::showConsole), fontHeight(0.0f), maxStrings(0) {
    if (!*result) {
        Mediator::errors->Push(L"*result");
        return;
    }
    font = new Font(XMFLOAT3(0.0f, 0.0f, 0.0f), FT_CONSOLE, 0.1f, result);
    if (!*result) {
        Mediator::errors->Push(L"font = new Font(XMFLOAT3(0.0f, 0.0f, 0.0f), FT_CONSOLE, 0.1f, result)");
        return;
    }
    if (!font->TextOutXY(L"FPS: dT: ", fontStartPosition, SA_TOPRIGHT, false)) {
        Mediator::errors->Push(L"font->TextOutXY(L\"FPS: dT: \", fontStartPosition, SA_TOPRIGHT, false)");
        *result = false;
        return;
    }
    fontHeight = font->GetFontHeight();
    // The number of rows that fit the panel: a font 18 pixels high gives 450 / 18 = 25.
    maxStrings = static_cast<UINT>(panelSize.y / fontHeight);
    // Binary: no newline translation; the lines end in CR LF as written.
    debugFile.open("debug.txt", std::ios::out | std::ios::trunc | std::ios::binary);
    if (!debugFile.is_open()) {
        Mediator::errors->Push(L"debugFile.is_open()");
        *result = false;
        return;
    }
    Mediator::console = this;
    *result = true;
}

Console::~Console() {
    debugFile.close();
    delete font;
}

bool Console::Push(const wchar_t* message) {
    return PushLine(message, L"font->TextOutXY(message, XMFLOAT2(fontStartPosition.x, fontStartPosition.y + curStringNumber * fontHeight), SA_TOPRIGHT, false)");
}

bool Console::PushLine(const wchar_t* message, const wchar_t* textOutFailure) {
    // Row y is the start plus curStringNumber rows. Once the count reaches maxStrings, each
    // message is written at that last row and the scroll below lifts it one row.
    if (!font->TextOutXY(message, XMFLOAT2(fontStartPosition.x, fontStartPosition.y + curStringNumber * fontHeight), SA_TOPRIGHT, false)) {
        Mediator::errors->Push(textOutFailure);
        return false;
    }
    if (curStringNumber < maxStrings) {
        ++curStringNumber;
    } else if (!font->MoveSentences(1, XMFLOAT2(0.0f, -fontHeight), true)) {
        // The oldest message goes; every later line, the new one included, moves up.
        Mediator::errors->Push(L"font->MoveSentences(1, XMFLOAT2(0.0f, -fontHeight), true)");
        return false;
    }
    if (Const::consoleToFile) {
        // One byte per character: characters outside ASCII are written as '?', so that they
        // cannot put the stream into a failed state and lose every later line.
        for (const wchar_t* c = message; *c; ++c) debugFile.put(*c < 128 ? *c : L'?');
        // The line ends with CR LF.
        debugFile << L"\r\n";
        debugFile.flush();
    }
    return true;
}

bool Console::UpdateMainData(UINT fps, float dT) {
    std::wostringstream out;
    out << L"FPS: " << fps << L"  dT: " << dT;
    // Replaces the FPS text written by the constructor as sentence 0.
    if (!font->ReplaceSentence(0, out.str().c_str())) {
        Mediator::errors->Push(L"font->ReplaceSentence(0, out.str().c_str())");
        return false;
    }
    return true;
}

bool Console::Update() {
    // Every Update that sees tab set flips visibility.
    if (Mediator::keyboard->tab) visible = !visible;
    return true;
}

bool Console::Draw() {
    // A hidden console draws nothing but still reports success.
    if (!visible) return true;
    if (!Sprite::Draw()) {
        Mediator::errors->Push(L"parent->Draw()");
        return false;
    }
    if (!font->Draw()) {
        Mediator::errors->Push(L"font->Draw()");
        return false;
    }
    return true;
}

bool Console::Reset() {
    // The panel is re-laid first, then the font.
    if (!Sprite::Reset()) {
        Mediator::errors->Push(L"parent->Reset()");
        return false;
    }
    if (!font->Reset()) {
        Mediator::errors->Push(L"font->Reset()");
        return false;
    }
    return true;
}
