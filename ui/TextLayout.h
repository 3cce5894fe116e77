// Lays a string out into glyph quads with a font's glyph table. Pure arithmetic: the
// sentence turns the result into its buffers.
#pragma once
#include "core/NumXY.h"
#include "ui/GlyphTable.h"
#include "ui/ScreenSpace.h"

// Characters beyond this many are not shown.
const UINT maxSentenceLength = 128;

// The laid-out length of a text: its characters up to the terminator, at most
// maxSentenceLength; 0 for a null text.
UINT SentenceLength(const wchar_t* text);

// Writes four vertices (top-left, top-right, bottom-left, bottom-right) per glyph of the first
// wordLength characters into `vertices` (4 × wordLength entries, zeroed by the caller). A line
// break moves the pen one lineHeight down and back to x 0 and writes no quad, so its slots
// stay zero at the end of the array. Returns the width and height of the box spanned by the
// quads and the origin, truncated to whole pixels.
NumXY<int> LayOutText(const wchar_t* message, UINT wordLength, const GlyphDescriptor* descriptor,
                      float lineHeight, float depth, VertexPos3Tex2* vertices);

// Two triangles per character: 4i, 4i+1, 4i+2, 4i+2, 4i+1, 4i+3 (6 × wordLength entries).
void FillGlyphIndices(UINT wordLength, UINT* indices);
