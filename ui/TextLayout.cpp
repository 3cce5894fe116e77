/*
 * Three stateless helpers, which the sentence calls in order: count the characters, write the
 * glyph quads and the box they span, then write the index list for the same character count.
 */
#include "ui/TextLayout.h"

#include <algorithm>

UINT SentenceLength(const wchar_t* text) {
    if (!text) return 0;
    UINT length = 0;
    while (length < maxSentenceLength && text[length] != 0) ++length;
    return length;
}

NumXY<int> LayOutText(const wchar_t* message, UINT wordLength, const GlyphDescriptor* descriptor,
                      float lineHeight, float depth, VertexPos3Tex2* vertices) {
    float penX = 0.0f, penY = 0.0f;
    float minX = 0.0f, minY = 0.0f, maxX = 0.0f, maxY = 0.0f;
    UINT quad = 0;
    for (UINT i = 0; i < wordLength; ++i) {
        if (message[i] == lineBreak) {
            penY += lineHeight;
            penX = 0.0f;
            continue;
        }
        const GlyphDescriptor& g = descriptor[GlyphIndex(message[i])];
        // The pen moves to each glyph's right edge, so a glyph's xOffset is its gap after the
        // previous glyph. Offsets of 1 and widths of 8 put the first glyph at 1–9 and the second
        // at 10–18.
        float left = penX + g.xOffset;
        float right = left + g.width;
        penX = right;
        float top = penY + g.yOffset;
        float bottom = top + g.height;
        VertexPos3Tex2* v = &vertices[4 * quad++];
        v[0] = {DirectX::XMFLOAT3(left, top, depth), DirectX::XMFLOAT2(g.uLeft, g.vTop)};
        v[1] = {DirectX::XMFLOAT3(right, top, depth), DirectX::XMFLOAT2(g.uRight, g.vTop)};
        v[2] = {DirectX::XMFLOAT3(left, bottom, depth), DirectX::XMFLOAT2(g.uLeft, g.vBottom)};
        v[3] = {DirectX::XMFLOAT3(right, bottom, depth), DirectX::XMFLOAT2(g.uRight, g.vBottom)};
        // The box starts at the origin, so a text with a negative offset extends past x 0, and a
        // text whose first glyph starts at x 3 is still measured from 0.
        minX = std::min(minX, left);
        minY = std::min(minY, top);
        maxX = std::max(maxX, right);
        maxY = std::max(maxY, bottom);
    }
    return NumXY<int>(static_cast<int>(maxX - minX), static_cast<int>(maxY - minY));
}

void FillGlyphIndices(UINT wordLength, UINT* indices) {
    static const UINT pattern[6] = {0, 1, 2, 2, 1, 3};
    for (UINT i = 0; i < wordLength; ++i)
        for (UINT k = 0; k < 6; ++k) indices[6 * i + k] = 4 * i + pattern[k];
}
