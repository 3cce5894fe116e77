// The debug overlay in the top-right corner: a flat panel with the frame-statistics line on
// top and a scrolling list of messages below it, shown and hidden with TAB, optionally
// mirrored to "debug.txt".
#pragma once
#include "ui/Font.h"
#include "ui/Sprite.h"

#include <fstream>
#include <sstream>

class Console : public Sprite {
public:
    explicit Console(bool* result);
    ~Console();

    bool Push(const wchar_t* message);
    // Writes the name, a space and the value as one message line.
    template <typename T> bool Push(const wchar_t* name, T value);
    // Rewrites the statistics line.
    bool UpdateMainData(UINT fps, float dT);
    // TAB shows and hides the panel.
    bool Update();
    bool Draw();
    bool Reset();

    bool IsVisible() const { return visible; }
    const Font* GetFont() const { return font; }

private:
    // Push with the failure text of the caller's text-out call.
    bool PushLine(const wchar_t* message, const wchar_t* textOutFailure);

    Font* font;
    UINT curStringNumber; // line of the next message; line 0 is the statistics line
    std::wofstream debugFile;
    bool visible;
    float fontHeight;
    UINT maxStrings; // last usable line number
};

template <typename T> bool Console::Push(const wchar_t* name, T value) {
    std::wostringstream out;
    out << name << L' ' << value;
    return PushLine(out.str().c_str(), L"font->TextOutXY(out.str().c_str(), XMFLOAT2(fontStartPosition.x, fontStartPosition.y + curStringNumber * fontHeight), SA_TOPRIGHT, false)");
}
