// Fonts and sentences on a real device: text lands where its layout says in both fonts, the
// special-colour pass comes last, sentences are replaced, moved and deleted by number.
#include "tests/gpu/UiFixture.h"
#include "ui/Font.h"
#include "ui/TextLayout.h"

#include <cstdlib>
#include <memory>

using DirectX::XMFLOAT2;
using DirectX::XMFLOAT3;

namespace {

// A pixel counts as ink when its channels sum to more than 90, so the black clear colour and the
// glyphs' dark rims are not counted.
bool Lit(const Rgba8& p) { return p.r + p.g + p.b > 90; }

class TextGpu : public UiFixture {
protected:
    // EXPECT is used rather than ASSERT because ASSERT macros need a void function. A failed build
    // is reported, and the font is still returned.
    std::unique_ptr<Font> MakeFont(FONT_TYPE type, XMFLOAT3 color) {
        bool result = false;
        std::unique_ptr<Font> font(new Font(color, type, 0.5f, &result));
        EXPECT_TRUE(result) << ErrorText();
        return font;
    }

    // Screen rectangles of the glyph quads of `text` laid out at translation (tx, ty).
    struct Rect {
        int x0, y0, x1, y1;
    };
    // The text is laid out with the same routine and arguments the font uses, so the quads match
    // what Draw rendered.
    std::vector<Rect> GlyphRects(const Font& font, const std::wstring& text, float tx, float ty) {
        UINT length = SentenceLength(text.c_str());
        // Four vertices are reserved for every character. Line breaks take no quad, so the buffer
        // is never short.
        std::vector<VertexPos3Tex2> v(4 * length, VertexPos3Tex2{});
        LayOutText(text.c_str(), length, font.GetDescriptor(), 22.0f, 0.5f, v.data());
        std::vector<Rect> rects;
        for (UINT i = 0, quad = 0; i < length; ++i) {
            // A line break produces no quad and does not advance the quad index.
            if (text[i] == lineBreak) continue;
            const VertexPos3Tex2* q = &v[4 * quad++];
            // A space takes a quad but has no ink, so it uses up its index without adding a box.
            // Tab and carriage return are neither, so each must show ink.
            if (text[i] != L' ')
                rects.push_back(Rect{int(tx + q[0].pos.x), int(ty + q[0].pos.y), int(tx + q[3].pos.x), int(ty + q[3].pos.y)});
        }
        return rects;
    }
};

TEST_F(TextGpu, EachFontPutsInkInEveryGlyphBoxAndNowhereElse) {
    const struct {
        FONT_TYPE type;
        std::wstring text;
        SCREEN_ALIGN align;
        XMFLOAT2 position;
        // The expected origins follow from the anchors. Top-right (−418, 22) gives x 800 − 418 =
        // 382. Centred (−123, −256) gives (400 − 123, 300 − 256) = (277, 44).
        float tx, ty; // expected top-left of the text in the 800 × 600 window
    } cases[] = {
        {FT_CONSOLE, L"FPS: 60 dT: 0.016\nЖурнал 7~{}", SA_TOPRIGHT, XMFLOAT2(-418.0f, 22.0f), 382.0f, 22.0f},
        {FT_CONSOLE, L"Tab\tЁ\r!", SA_TOPLEFT, XMFLOAT2(10.0f, 500.0f), 10.0f, 500.0f},
        {FT_SLAVIC, L"ВЫХОД 1\nNew", SA_CENTER, XMFLOAT2(-123.0f, -256.0f), 277.0f, 44.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.type == FT_CONSOLE ? "console " : "slavic ") + std::to_string(c.text.size()));
        std::unique_ptr<Font> font = MakeFont(c.type, XMFLOAT3(1.0f, 1.0f, 1.0f));
        ASSERT_TRUE(font->TextOutXY(c.text.c_str(), c.position, c.align, false));
        Clear(0, 0, 0, 1);
        ASSERT_TRUE(font->Draw());
        ReadFrame();
        std::vector<Rect> rects = GlyphRects(*font, c.text, c.tx, c.ty);
        std::vector<bool> inside(frame.size(), false);
        for (const Rect& r : rects) {
            EXPECT_GT(Count(r.x0, r.y0, r.x1, r.y1, Lit), 0) << "no ink at " << r.x0 << "," << r.y0;
            for (int y = r.y0; y < r.y1; ++y)
                for (int x = r.x0; x < r.x1; ++x) inside[size_t(y) * 800 + x] = true;
        }
        int stray = 0;
        for (size_t i = 0; i < frame.size(); ++i)
            if (Lit(frame[i]) && !inside[i]) ++stray;
        // Every lit pixel must fall inside some glyph box, so no ink strays outside the layout.
        EXPECT_EQ(stray, 0);
    }
}

// The atlas colour tints the text colour: the slavic letters are shaded from the text
// colour at their tops to about half of it at their feet and ringed by a dark rim, while
// the console font's white ink keeps the text colour's hue.
TEST_F(TextGpu, SlavicInkIsShadedAndRimmedAndConsoleInkIsPlain) {
    std::unique_ptr<Font> slavic = MakeFont(FT_SLAVIC, XMFLOAT3(1.0f, 1.0f, 0.0f));
    ASSERT_TRUE(slavic->TextOutXY(L"НОВАЯ", XMFLOAT2(100.0f, 100.0f), SA_TOPLEFT, false));
    Clear(0.5f, 0.5f, 0.5f, 1.0f);
    ASSERT_TRUE(slavic->Draw());
    ReadFrame();
    const std::vector<Rect> rects = GlyphRects(*slavic, L"НОВАЯ", 100.0f, 100.0f);
    ASSERT_EQ(rects.size(), 5u);
    // With text colour (1, 1, 0), slavic ink is yellow: red and green stay close together and blue
    // stays low.
    auto ink = [](const Rgba8& p) { return p.r > 100 && std::abs(p.r - p.g) < 8 && p.b < 40; };
    auto rim = [](const Rgba8& p) { return p.r < 60 && p.g < 60 && p.b < 60; };
    long top = 0, topCount = 0, feet = 0, feetCount = 0;
    int rimPixels = 0;
    for (const Rect& r : rects) {
        // Each glyph box is split into thirds by height. Only the ink in the top and bottom thirds
        // is averaged.
        const int third = (r.y1 - r.y0) / 3;
        for (int y = r.y0; y < r.y1; ++y)
            for (int x = r.x0; x < r.x1; ++x) {
                const Rgba8& p = At(x, y);
                rimPixels += rim(p);
                if (!ink(p)) continue;
                if (y < r.y0 + third) top += p.r, ++topCount;
                if (y >= r.y1 - third) feet += p.r, ++feetCount;
            }
    }
    ASSERT_GT(topCount, 100);
    ASSERT_GT(feetCount, 100);
    // The mean red of the ink at the tops must exceed that at the feet by more than 25, showing
    // the top-to-bottom shading.
    EXPECT_GT(top / topCount - feet / feetCount, 25) << top / topCount << " at the tops, " << feet / feetCount << " at the feet";
    EXPECT_GT(rimPixels, 200);

    std::unique_ptr<Font> console = MakeFont(FT_CONSOLE, XMFLOAT3(1.0f, 0.0f, 1.0f));
    ASSERT_TRUE(console->TextOutXY(L"MMMM", XMFLOAT2(100.0f, 300.0f), SA_TOPLEFT, false));
    Clear(0, 0, 0, 1);
    ASSERT_TRUE(console->Draw());
    ReadFrame();
    // Over black, white ink of any coverage gives the text colour's own hue.
    EXPECT_GT(Count(100, 300, 160, 322, [](const Rgba8& p) { return p.r > 100 && p.r == p.b && p.g == 0; }), 20);
    // Within the box every pixel, background included, has no green and equal red and blue.
    // Console ink therefore only scales the magenta text colour.
    EXPECT_EQ(Count(100, 300, 160, 322, [](const Rgba8& p) { return p.g != 0 || p.r != p.b; }), 0);
}

TEST_F(TextGpu, SpecialColourSentencesDrawAfterPlainOnes) {
    std::unique_ptr<Font> font = MakeFont(FT_CONSOLE, XMFLOAT3(1.0f, 0.0f, 0.0f));
    // The green sentence comes first in the list; drawn in list order it would leave the
    // colour green for the plain sentence after it.
    ASSERT_TRUE(font->TextOutXY(L"MMMM", XMFLOAT2(100.0f, 100.0f), SA_TOPLEFT, false, true, XMFLOAT3(0.0f, 1.0f, 0.0f)));
    ASSERT_TRUE(font->TextOutXY(L"MMMM", XMFLOAT2(100.0f, 200.0f), SA_TOPLEFT, false));
    ASSERT_TRUE(font->Draw());
    ReadFrame();
    auto red = [](const Rgba8& p) { return p.r > 120 && p.g < 20 && p.b < 20; };
    auto green = [](const Rgba8& p) { return p.g > 120 && p.r < 20 && p.b < 20; };
    EXPECT_GT(Count(100, 100, 160, 122, green), 20);
    EXPECT_EQ(Count(100, 100, 160, 122, red), 0);
    EXPECT_GT(Count(100, 200, 160, 222, red), 20);
    EXPECT_EQ(Count(100, 200, 160, 222, green), 0);
}

TEST_F(TextGpu, DisabledRecordsDrawTheirSentencesDim) {
    std::unique_ptr<Font> font = MakeFont(FT_CONSOLE, XMFLOAT3(1.0f, 1.0f, 0.0f));
    ASSERT_TRUE(font->TextOutXY(L"MMMM", XMFLOAT2(100.0f, 100.0f), SA_TOPLEFT, false));
    ASSERT_TRUE(font->TextOutXY(L"MMMM", XMFLOAT2(100.0f, 200.0f), SA_TOPLEFT, false));
    // Each record pairs with the sentence of the same index. The second record, with 0 as its
    // second value, draws sentence 1 grey instead of the yellow text colour.
    ASSERT_TRUE(font->Draw({ButtonDesc{1, 1}, ButtonDesc{1, 0}}));
    ReadFrame();
    auto yellow = [](const Rgba8& p) { return p.r > 200 && p.g > 200 && p.b < 20; };
    auto grey = [](const Rgba8& p) { return p.r > 40 && p.r < 60 && p.r == p.g && p.g == p.b; };
    EXPECT_GT(Count(100, 100, 160, 122, yellow), 20);
    EXPECT_GT(Count(100, 200, 160, 222, grey), 20);
    EXPECT_EQ(Count(100, 200, 160, 222, yellow), 0);
}

TEST_F(TextGpu, SentencesAreReplacedMovedAndDeletedByNumber) {
    std::unique_ptr<Font> font = MakeFont(FT_CONSOLE, XMFLOAT3(0.0f, 0.0f, 0.0f));
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(font->TextOutXY(std::wstring(i + 1, L'x').c_str(), XMFLOAT2(-418.0f, 22.0f + 22.0f * i), SA_TOPRIGHT, false));
    const int xWidth = font->GetSentence(0)->GetDimentions().x;

    // Deleting sentence 1 and moving the rest up renumbers them.
    ASSERT_TRUE(font->MoveSentences(1, XMFLOAT2(0.0f, -22.0f), true));
    ASSERT_EQ(font->GetSentencesAmount(), 4u);
    for (UINT i = 1; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(font->GetSentence(i)->GetPosition().y, 22.0f + 22.0f * i);
        EXPECT_FLOAT_EQ(font->GetSentence(i)->GetTranslation()._42, 22.0f + 22.0f * i);
        EXPECT_EQ(font->GetSentence(i)->GetDimentions().x, int(i + 2) * xWidth);
    }

    // A replaced centred special sentence becomes plain and uncentred at the same anchor.
    ASSERT_TRUE(font->TextOutXY(L"centre", XMFLOAT2(10.0f, 20.0f), SA_CENTER, true, true, XMFLOAT3(1, 0, 0)));
    ASSERT_TRUE(font->ReplaceSentence(4, L"plain"));
    Sentence* replaced = font->GetSentence(4);
    EXPECT_FALSE(replaced->IsSpecialColor());
    EXPECT_EQ(replaced->GetFontAlign(), SA_CENTER);
    // Translation is (400 + 10, 300 + 20). Because the replacement is uncentred, no half-width
    // shift is subtracted.
    EXPECT_FLOAT_EQ(replaced->GetTranslation()._41, 410.0f);
    EXPECT_FLOAT_EQ(replaced->GetTranslation()._42, 320.0f);

    // Failures leave the list as it was.
    Sentence* before = font->GetSentence(2);
    // An empty replacement fails, and the old sentence object stays in place.
    EXPECT_FALSE(font->ReplaceSentence(2, L""));
    EXPECT_EQ(font->GetSentence(2), before);
    EXPECT_FALSE(font->TextOutXY(L"", XMFLOAT2(0.0f, 0.0f), SA_TOPLEFT, false));
    EXPECT_EQ(font->GetSentencesAmount(), 5u);
    EXPECT_TRUE(HasError(errors, L"newSentence = new Sentence(text, position, descriptor, fontConstants, fontAlign, center, specialColorB, specialColorF, &result)"));
    EXPECT_TRUE(HasError(errors, L"CreateVertextBuffer(message, wordLength, descriptor, fontConstants)"));
    // Only indices 0–4 exist, so deleting 5 fails. Moving from 9 fails through its Delete(start)
    // step.
    EXPECT_FALSE(font->Delete(5));
    EXPECT_FALSE(font->MoveSentences(9, XMFLOAT2(0.0f, 1.0f), true));
    EXPECT_TRUE(HasError(errors, L"Delete(start)"));
    EXPECT_EQ(font->GetSentencesAmount(), 5u);
}

TEST_F(TextGpu, MovedAndRepositionedTextFollowsTheWindowOnReset) {
    std::unique_ptr<Font> font = MakeFont(FT_CONSOLE, XMFLOAT3(0.0f, 0.0f, 0.0f));
    ASSERT_TRUE(font->TextOutXY(L"moved", XMFLOAT2(-418.0f, 22.0f), SA_TOPRIGHT, false));
    ASSERT_TRUE(font->TextOutXY(L"placed", XMFLOAT2(-418.0f, 44.0f), SA_TOPRIGHT, false));
    Sentence* moved = font->GetSentence(0);
    Sentence* placed = font->GetSentence(1);
    // The top-right anchor gives x 800 − 418 = 382. The move of (−5, 10) brings it to 377 and y to
    // 32.
    ASSERT_TRUE(moved->Move(-5.0f, 10.0f));
    EXPECT_FLOAT_EQ(moved->GetTranslation()._41, 377.0f);
    ASSERT_TRUE(font->SetPosition(1, XMFLOAT3(50.0f, 60.0f, 0.25f)));
    EXPECT_FLOAT_EQ(placed->GetTranslation()._41, 50.0f);
    EXPECT_FLOAT_EQ(placed->GetTranslation()._43, 0.25f);
    // Only sentences 0 and 1 exist, so index 2 is refused.
    EXPECT_FALSE(font->SetPosition(2, XMFLOAT2(1.0f, 1.0f)));

    SetWindow(1024, 768);
    ASSERT_TRUE(font->Reset());
    // The move updated the anchor offset too; the absolute position is re-anchored.
    EXPECT_FLOAT_EQ(moved->GetTranslation()._41, 1024.0f - 423.0f);
    EXPECT_FLOAT_EQ(moved->GetTranslation()._42, 32.0f);
    // After Reset the 50 set by SetPosition is applied as an offset from the top-right anchor
    // (1024 + 50), and the depth returns to 0.
    EXPECT_FLOAT_EQ(placed->GetTranslation()._41, 1024.0f + 50.0f);
    EXPECT_FLOAT_EQ(placed->GetTranslation()._43, 0.0f);
}

} // namespace
