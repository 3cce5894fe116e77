// A bitmap font: its atlas, its glyph table, its constants and the ordered list of sentences
// laid out with it. Owners address sentences by their number (index in the list).
#pragma once
#include "platform/d3d11.h"
#include "platform/xmath.h"
#include "ui/GlyphTable.h"
#include "ui/ScreenSpace.h"
#include "ui/Sentence.h"

#include <vector>

// One record per sentence for Font::Draw(buttonsDesc): whether the owning button has a
// caption (the owner's business) and whether it is enabled (full colour) or not (dim colour).
struct ButtonDesc {
    BYTE hasCaption;
    BYTE enabled;
};
static_assert(sizeof(ButtonDesc) == 2, "a button record is two bytes");

class Font {
public:
    Font(DirectX::XMFLOAT3 color, FONT_TYPE type, float depth, bool* result);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    bool CreateConsoleDescriptor();
    bool CreateSlavicDescriptor();

    // Appends a sentence; its number is the previous count.
    bool TextOutXY(const wchar_t* text, DirectX::XMFLOAT2 position, SCREEN_ALIGN fontAlign,
                   bool center, bool specialColorB = false,
                   DirectX::XMFLOAT3 specialColorF = DirectX::XMFLOAT3(0.0f, 0.0f, 0.0f));
    // Plain sentences first, then those with their own colour.
    bool Draw();
    // Sentence i in the font colour when record i is enabled, else in the dim colour.
    bool Draw(const std::vector<ButtonDesc>& buttonsDesc);
    bool Reset();
    // Removes sentence `number`; later sentences' numbers drop by one.
    bool Delete(UINT number);
    bool DeleteAll();
    // A new uncentred, plainly coloured sentence at the old one's anchor position.
    bool ReplaceSentence(UINT number, const wchar_t* newText);
    bool MoveSentences(UINT start, DirectX::XMFLOAT2 shift, bool deleteStart);
    bool SetPosition(UINT number, DirectX::XMFLOAT3 newPosition);
    bool SetPosition(UINT number, DirectX::XMFLOAT2 newPosition);
    float GetFontHeight();

    UINT GetSentencesAmount() const { return static_cast<UINT>(sentences.size()); }
    Sentence* GetSentence(UINT number) const { return number < sentences.size() ? sentences[number] : nullptr; }
    const GlyphDescriptor* GetDescriptor() const { return descriptor; }

private:
    bool Bind();
    // False (with `text` pushed) when `number` names no sentence.
    bool CheckNumber(UINT number, const wchar_t* text);

    ID3D11ShaderResourceView* pSRtexture;
    GlyphDescriptor* descriptor;
    std::vector<Sentence*> sentences;
    FontConstants fontConstants;
};
