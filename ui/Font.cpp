/*
 * Loads one of two font atlases with its glyph table, and keeps an owned, ordered list of Sentence
 * objects laid out against that table. A sentence's number is its index in the vector, so Delete
 * renumbers everything after it while ReplaceSentence and SetPosition keep numbers as they are.
 * Both Draw overloads bind the atlas, input layout, shaders and colour buffer first and then draw
 * each sentence; the button overload also switches the colour buffer per sentence. A failing step
 * pushes its own text on Mediator::errors and returns false, so a failure leaves a trail of the
 * calls it passed through.
 */
#include "ui/Font.h"

#include "app/Errors.h"
#include "core/Mediator.h"
#include "platform/d3dx11.h"
#include "render/Shader.h"

using DirectX::XMFLOAT2;
using DirectX::XMFLOAT3;
using DirectX::XMFLOAT4;

// Colour of disabled captions.
static const XMFLOAT4 dimcolor(0.2f, 0.2f, 0.2f, 1.0f);

// The constants are set before the table is built because the table is allocated with
// symbolsAmount entries. Any type other than FT_CONSOLE takes the slavic atlas and table. On
// failure *result is false and the object may hold a texture but no table; the destructor copes
// with both, so the caller must still delete it.
Font::Font(XMFLOAT3 color, FONT_TYPE type, float depth, bool* result)
    : pSRtexture(nullptr), descriptor(nullptr) {
    fontConstants.height = 22.0f;
    fontConstants.symbolsAmount = glyphsAmount;
    fontConstants.color = XMFLOAT4(color.x, color.y, color.z, 1.0f);
    fontConstants.depth = depth;
    if (type == FT_CONSOLE) {
        if (FAILED(D3DX11CreateShaderResourceViewFromFile(Mediator::pDev, L"resources//stuff//consoleFont.png", NULL, NULL, &pSRtexture, NULL))) {
            Mediator::errors->Push(L"D3DX11CreateShaderResourceViewFromFile(Mediator::pDev, L\"resources//stuff//consoleFont.png\", NULL, NULL, &pSRtexture, NULL)");
            *result = false;
            return;
        }
        if (!CreateConsoleDescriptor()) {
            Mediator::errors->Push(L"CreateConsoleDescriptor()");
            *result = false;
            return;
        }
    } else {
        if (FAILED(D3DX11CreateShaderResourceViewFromFile(Mediator::pDev, L"resources//stuff//slavicFont.png", NULL, NULL, &pSRtexture, NULL))) {
            Mediator::errors->Push(L"D3DX11CreateShaderResourceViewFromFile(Mediator::pDev, L\"resources//stuff//slavicFont.png\", NULL, NULL, &pSRtexture, NULL)");
            *result = false;
            return;
        }
        if (!CreateSlavicDescriptor()) {
            Mediator::errors->Push(L"CreateSlavicDescriptor()");
            *result = false;
            return;
        }
    }
    *result = true;
}

// Sentences go first, before the glyph table they were laid out with and the atlas.
Font::~Font() {
    DeleteAll();
    delete[] descriptor;
    if (pSRtexture) pSRtexture->Release();
}

// Allocates symbolsAmount descriptors and has FillGlyphTable write each of them; it reports no
// failure of its own.
bool Font::CreateConsoleDescriptor() {
    descriptor = new GlyphDescriptor[fontConstants.symbolsAmount];
    FillGlyphTable(FT_CONSOLE, descriptor);
    return true;
}

bool Font::CreateSlavicDescriptor() {
    descriptor = new GlyphDescriptor[fontConstants.symbolsAmount];
    FillGlyphTable(FT_SLAVIC, descriptor);
    return true;
}

// The new sentence's number is the count before the push. If the Sentence constructor reports
// failure, the half-built object is deleted and the list stays as it was.
bool Font::TextOutXY(const wchar_t* text, XMFLOAT2 position, SCREEN_ALIGN fontAlign, bool center,
                     bool specialColorB, XMFLOAT3 specialColorF) {
    bool result = false;
    Sentence* newSentence = new Sentence(text, position, descriptor, fontConstants, fontAlign, center,
                                         specialColorB, specialColorF, &result);
    if (!result) {
        Mediator::errors->Push(L"newSentence = new Sentence(text, position, descriptor, fontConstants, fontAlign, center, specialColorB, specialColorF, &result)");
        delete newSentence;
        return false;
    }
    sentences.push_back(newSentence);
    return true;
}

// Set on every Draw, since other drawers (the HUD binds a triangle strip) leave their own
// topology, layout and shaders bound.
bool Font::Bind() {
    ID3D11DeviceContext* context = Mediator::pDevContext;
    context->IASetPrimitiveTopology(D3D11_PRIMITIVE_TOPOLOGY_TRIANGLELIST);
    context->IASetInputLayout(Mediator::pInputLayoutPos3Tex2);
    context->PSSetShaderResources(0, 1, &pSRtexture);
    if (!Mediator::shader->SetFontBuffer(&fontConstants.color)) {
        Mediator::errors->Push(L"Mediator::shader->SetFontBuffer(&fontConstants.color)");
        return false;
    }
    context->VSSetShader(Mediator::pVSPosTex, NULL, 0);
    context->PSSetShader(Mediator::pPSFont, NULL, 0);
    return true;
}

bool Font::Draw() {
    // An empty list returns before Bind, leaving the pipeline untouched.
    if (sentences.empty()) return true;
    if (!Bind()) return false;
    // Sentences with their own colour set it before drawing and leave it set, so they go last.
    for (bool special : {false, true})
        for (size_t i = 0; i < sentences.size(); ++i) {
            // For sentences plain, special, plain the drawing order is 0, 2, then 1.
            if (sentences[i]->IsSpecialColor() != special) continue;
            if (!sentences[i]->Draw()) {
                Mediator::errors->Push(L"sentences[i]->Draw()");
                return false;
            }
        }
    return true;
}

// Unlike Draw(), this binds even for an empty list. The colour buffer is set again for every
// sentence because the one before may have left the dim colour bound: with records {enabled},
// {disabled} and three sentences, the colours are full, dim, full.
bool Font::Draw(const std::vector<ButtonDesc>& buttonsDesc) {
    if (!Bind()) return false;
    for (size_t i = 0; i < sentences.size(); ++i) {
        // A sentence without a record keeps the font colour.
        bool enabled = i >= buttonsDesc.size() || buttonsDesc[i].enabled;
        if (enabled) {
            if (!Mediator::shader->SetFontBuffer(&fontConstants.color)) {
                Mediator::errors->Push(L"Mediator::shader->SetFontBuffer(&fontConstants.color)");
                return false;
            }
        } else if (!Mediator::shader->SetFontBuffer(&dimcolor)) {
            Mediator::errors->Push(L"Mediator::shader->SetFontBuffer(&dimcolor)");
            return false;
        }
        if (!sentences[i]->Draw()) {
            Mediator::errors->Push(L"sentences[i]->Draw()");
            return false;
        }
    }
    return true;
}

// Stops at the first sentence that fails; those before it stay reset.
bool Font::Reset() {
    for (auto iter = sentences.begin(); iter != sentences.end(); ++iter)
        if (!(*iter)->Reset()) {
            Mediator::errors->Push(L"(*iter)->Reset()");
            return false;
        }
    return true;
}

// UINT makes a negative index wrap to a large number, which fails here like any other out-of-range
// one.
bool Font::CheckNumber(UINT number, const wchar_t* text) {
    if (number < sentences.size()) return true;
    Mediator::errors->Push(text);
    return false;
}

// Deleting number 1 from [a, b, c] leaves c as number 1.
bool Font::Delete(UINT number) {
    if (!CheckNumber(number, L"(number < sentences.size())")) return false;
    delete sentences[number];
    sentences.erase(sentences.begin() + number);
    return true;
}

bool Font::DeleteAll() {
    for (Sentence* sentence : sentences) delete sentence;
    sentences.clear();
    return true;
}

bool Font::ReplaceSentence(UINT number, const wchar_t* newText) {
    if (!CheckNumber(number, L"(number < sentences.size())")) return false;
    XMFLOAT2 oldPosition = sentences[number]->GetPosition();
    SCREEN_ALIGN oldFontAlign = sentences[number]->GetFontAlign();
    // The new sentence is built before the old one goes, so that a failure leaves the list
    // as it was rather than holding a broken sentence.
    bool result = false;
    Sentence* replacement = new Sentence(newText, oldPosition, descriptor, fontConstants, oldFontAlign,
                                         false, false, XMFLOAT3(), &result);
    if (!result) {
        Mediator::errors->Push(L"sentences[number] = new Sentence(newText, oldPosition, descriptor, fontConstants, oldFontAlign, false, false, XMFLOAT3(), &result)");
        delete replacement;
        return false;
    }
    // Only now is the old sentence freed and its slot reused, so the number stays the same.
    delete sentences[number];
    sentences[number] = replacement;
    return true;
}

// With deleteStart the sentence at start is removed first, so the loop moves the one that followed
// it, which now holds number start; without it, start itself moves. A start at or past the end
// moves nothing, but with deleteStart it fails in Delete.
bool Font::MoveSentences(UINT start, XMFLOAT2 shift, bool deleteStart) {
    if (deleteStart && !Delete(start)) {
        Mediator::errors->Push(L"Delete(start)");
        return false;
    }
    for (size_t i = start; i < sentences.size(); ++i) sentences[i]->Move(shift.x, shift.y);
    return true;
}

// Both overloads check the number first and leave the rest to the sentence.
bool Font::SetPosition(UINT sentenceNumber, XMFLOAT3 newPosition) {
    if (!CheckNumber(sentenceNumber, L"sentences[sentenceNumber]->SetPosition(newPosition)")) return false;
    return sentences[sentenceNumber]->SetPosition(newPosition);
}

bool Font::SetPosition(UINT sentenceNumber, XMFLOAT2 newPosition) {
    if (!CheckNumber(sentenceNumber, L"sentences[sentenceNumber]->SetPosition(newPosition)")) return false;
    return sentences[sentenceNumber]->SetPosition(newPosition);
}

float Font::GetFontHeight() { return fontConstants.height; }
