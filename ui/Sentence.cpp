/*
 * Builds one text element on the GPU and keeps it placed. The constructor measures the text and
 * lays it out into an immutable vertex buffer, recording the text's pixel size. It then computes
 * the screen translation and builds the index buffer. The translation must come after the vertex
 * buffer, because a centred text is offset by half the recorded size. Afterwards, Reset re-places
 * the text for a new window size, Move and SetPosition edit the matrix directly, and Draw binds
 * both buffers with the matrix as the object constant.
 */
#include "ui/Sentence.h"

#include "app/Errors.h"
#include "core/Mediator.h"
#include "render/BufferDesc.h"
#include "render/Shader.h"
#include "ui/TextLayout.h"

#include <vector>

using DirectX::XMFLOAT2;
using DirectX::XMFLOAT3;
using DirectX::XMFLOAT4;

Sentence::Sentence(const wchar_t* text, XMFLOAT2 position, const GlyphDescriptor* descriptor,
                   FontConstants fontConstants, SCREEN_ALIGN fontAlign, bool center,
                   bool specialColorB, XMFLOAT3 specialColorF, bool* result)
    : specialColorB(specialColorB), pVertexBuffer(nullptr), pIndexBuffer(nullptr),
      indicesAmount(0), translationF(TranslationMatrix(0.0f, 0.0f, 0.0f)), fontAlign(fontAlign),
      position(position), center(center), specialColorF(specialColorF) {
    const wchar_t* message = text;
    // At most maxSentenceLength characters are laid out. A line break counts as a character, so
    // the buffers have room for it even though it writes no quad.
    UINT wordLength = SentenceLength(text);
    if (!CreateVertextBuffer(message, wordLength, descriptor, fontConstants)) {
        Mediator::errors->Push(L"CreateVertextBuffer(message, wordLength, descriptor, fontConstants)");
        *result = false;
        return;
    }
    if (!RebuildMatrixTranslation()) {
        Mediator::errors->Push(L"RebuildMatrixTranslation()");
        *result = false;
        return;
    }
    if (!CreateIndexBuffer(wordLength)) {
        Mediator::errors->Push(L"CreateIndexBuffer(wordLength)");
        *result = false;
        return;
    }
    *result = true;
}

// A constructor that failed part-way leaves the later buffers null, so each release is guarded.
Sentence::~Sentence() {
    if (pIndexBuffer) pIndexBuffer->Release();
    if (pVertexBuffer) pVertexBuffer->Release();
}

bool Sentence::CreateVertextBuffer(const wchar_t* message, UINT wordLength,
                                   const GlyphDescriptor* descriptor, FontConstants fontConstants) {
    // Four zeroed vertices per character: "Hi" needs 8 vertices here and 12 indices later. Slots
    // left over by line breaks stay zero, so their triangles have no area.
    std::vector<VertexPos3Tex2> vertices(static_cast<size_t>(wordLength) * 4, VertexPos3Tex2{});
    NumXY<int> laidOut = LayOutText(message, wordLength, descriptor, fontConstants.height,
                                    fontConstants.depth, vertices.data());
    D3D11_BUFFER_DESC bufferVertDesc = ImmutableBufferDesc(wordLength * 4 * sizeof(VertexPos3Tex2),
                                                           D3D11_BIND_VERTEX_BUFFER);
    D3D11_SUBRESOURCE_DATA subVertData = {};
    subVertData.pSysMem = vertices.data();
    if (FAILED(Mediator::pDev->CreateBuffer(&bufferVertDesc, &subVertData, &pVertexBuffer))) {
        Mediator::errors->Push(L"Mediator::pDev->CreateBuffer(&bufferVertDesc, &subVertData, &pVertexBuffer)");
        return false;
    }
    // The size is stored only once the buffer exists; RebuildMatrixTranslation reads it through
    // CenterOffset.
    dimentions = laidOut;
    return true;
}

bool Sentence::CreateIndexBuffer(UINT wordLength) {
    indicesAmount = 6 * wordLength;
    std::vector<UINT> indices(indicesAmount);
    FillGlyphIndices(wordLength, indices.data());
    D3D11_BUFFER_DESC bufferIndDesc = ImmutableBufferDesc(indicesAmount * sizeof(UINT), D3D11_BIND_INDEX_BUFFER);
    D3D11_SUBRESOURCE_DATA subIndData = {};
    subIndData.pSysMem = indices.data();
    if (FAILED(Mediator::pDev->CreateBuffer(&bufferIndDesc, &subIndData, &pIndexBuffer))) {
        Mediator::errors->Push(L"Mediator::pDev->CreateBuffer(&bufferIndDesc, &subIndData, &pIndexBuffer)");
        return false;
    }
    return true;
}

NumXY<int> Sentence::CenterOffset() const {
    // The halves are whole numbers: a 101 × 20 text is shifted by (50, 10).
    return center ? NumXY<int>(dimentions.x / 2, dimentions.y / 2) : NumXY<int>(0, 0);
}

bool Sentence::RebuildMatrixTranslation() {
    XMFLOAT2 t = SentenceTranslation(fontAlign, position, CenterOffset(), *Mediator::winDimentions);
    translationF = TranslationMatrix(t.x, t.y, 0.0f);
    return true;
}

bool Sentence::Reset() {
    if (!RebuildMatrixTranslation()) {
        Mediator::errors->Push(L"RebuildMatrixTranslation()");
        return false;
    }
    return true;
}

bool Sentence::Draw() {
    // Without a special colour, the font colour constant keeps whatever value it was last set to.
    if (specialColorB) {
        const XMFLOAT4 color(specialColorF.x, specialColorF.y, specialColorF.z, 1.0f);
        if (!Mediator::shader->SetFontBuffer(&color)) {
            Mediator::errors->Push(L"Mediator::shader->SetFontBuffer(&XMFLOAT4(specialColorF.x, specialColorF.y, specialColorF.z, 1.0f))");
            return false;
        }
    }
    const UINT stride = sizeof(VertexPos3Tex2), offset = 0;
    Mediator::pDevContext->IASetVertexBuffers(0, 1, &pVertexBuffer, &stride, &offset);
    // The 32-bit index format matches the UINT array built in CreateIndexBuffer.
    Mediator::pDevContext->IASetIndexBuffer(pIndexBuffer, DXGI_FORMAT_R32_UINT, 0);
    if (!Mediator::shader->SetObjectBuffer(&translationF)) {
        Mediator::errors->Push(L"Mediator::shader->SetObjectBuffer(&translationF)");
        return false;
    }
    Mediator::pDevContext->DrawIndexed(indicesAmount, 0, 0);
    return true;
}

bool Sentence::Move(float dx, float dy) {
    // Moving both the matrix and the stored position keeps the text at its moved place after a
    // later Reset, since Reset recomputes from the stored position.
    translationF._41 += dx;
    translationF._42 += dy;
    position.x += dx;
    position.y += dy;
    return true;
}

bool Sentence::SetPosition(XMFLOAT3 newPosition) {
    NumXY<int> c = CenterOffset();
    // The anchor is skipped here, but a later Reset reads the stored position as an offset from
    // the anchor again; the two agree only for SA_TOPLEFT.
    translationF._41 = newPosition.x - static_cast<float>(c.x);
    translationF._42 = newPosition.y - static_cast<float>(c.y);
    // This z goes into the matrix and adds to the depth already in the vertices; Reset sets it
    // back to 0.
    translationF._43 = newPosition.z;
    position = XMFLOAT2(newPosition.x, newPosition.y);
    return true;
}

bool Sentence::SetPosition(XMFLOAT2 newPosition) {
    NumXY<int> c = CenterOffset();
    translationF._41 = newPosition.x - static_cast<float>(c.x);
    translationF._42 = newPosition.y - static_cast<float>(c.y);
    position = newPosition;
    return true;
}
