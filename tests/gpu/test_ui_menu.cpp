// Sprites, gauges, buttons and the main menu on a real device: placement and resize, the
// gauge buffer, click results, caption changes, enabled and disabled captions, the load screen.
#include "tests/gpu/UiFixture.h"
#include "ui/Button.h"
#include "ui/HealthGauge.h"
#include "ui/Liquid.h"
#include "ui/MainMenu.h"

#include <fstream>
#include <cstdlib>
#include <iterator>
#include <memory>

using DirectX::XMFLOAT2;
using DirectX::XMFLOAT3;

namespace {

// Caption ink: the text colour darkened by the font's top-to-bottom shading (down to 55 %);
// the dark rim around each letter counts as neither.
bool Yellow(const Rgba8& p) { return p.r > 120 && p.g > 120 && p.b < 60 && std::abs(p.r - p.g) < 16; }
bool Grey(const Rgba8& p) { return p.r > 20 && p.r < 60 && p.r == p.g && p.g == p.b; }

// Each sprite is reset and drawn at 800 × 600 and then at 1024 × 768. At 800 × 600 the
// bottom-right square must cover x 770–790 and y 570–590, and the centred 246 × 64 face must cover
// x 277–523 and y 268–332.
TEST_F(UiFixture, SpritesFollowTheirAnchorsAcrossAResize) {
    bool result = false;
    // A sprite with no texture still reports success. Its 20 × 20 quad fills exactly 400 pixels,
    // which the counts below rely on.
    Sprite topLeft(nullptr, XMFLOAT3(10.0f, 10.0f, 5.0f), NumXY<float>(20.0f, 20.0f), SA_TOPLEFT, &result);
    ASSERT_TRUE(result);
    Sprite bottomRight(nullptr, XMFLOAT3(-10.0f, -10.0f, 5.0f), NumXY<float>(20.0f, 20.0f), SA_BOTTOMRIGHT, &result);
    ASSERT_TRUE(result);
    // Alignment value 9 is outside the named anchors. The test expects the sprite to land at (30,
    // 40) from the top-left corner, like SA_TOPLEFT.
    Sprite outOfRange(nullptr, XMFLOAT3(30.0f, 40.0f, 5.0f), NumXY<float>(20.0f, 20.0f), SCREEN_ALIGN(9), &result);
    ASSERT_TRUE(result);
    Sprite textured(L"resources//menu//b_background.png", XMFLOAT3(0.0f, 0.0f, 5.0f), NumXY<float>(246.0f, 64.0f), SA_CENTER, &result);
    ASSERT_TRUE(result) << ErrorText();

    for (NumXY<UINT> window : {NumXY<UINT>(800, 600), NumXY<UINT>(1024, 768)}) {
        SCOPED_TRACE(window.x);
        SetWindow(window.x, window.y);
        // Every Reset runs before any Draw, so each position is recomputed from the new window
        // size before anything is rendered.
        for (Sprite* s : {&topLeft, &bottomRight, &outOfRange, &textured}) ASSERT_TRUE(s->Reset());
        for (Sprite* s : {&topLeft, &bottomRight, &outOfRange, &textured}) ASSERT_TRUE(s->Draw());
        ReadFrame();
        auto drawn = [](const Rgba8& p) { return p.r + p.g + p.b > 0; };
        const int W = int(window.x), H = int(window.y);
        EXPECT_EQ(Count(10, 10, 30, 30, drawn), 400);
        EXPECT_EQ(Count(W - 30, H - 30, W - 10, H - 10, drawn), 400);
        EXPECT_EQ(Count(30, 40, 50, 60, drawn), 400);
        // The button face fills its rectangle but for the rounded corners.
        EXPECT_GT(Count((W - 246) / 2, (H - 64) / 2, (W + 246) / 2, (H + 64) / 2, drawn), 246 * 64 - 100);
        // The window-wide count must equal the three squares plus the face's own count. This
        // proves nothing is drawn outside the four rectangles and that the rectangles do not
        // overlap.
        EXPECT_EQ(Count(0, 0, W, H, drawn), 3 * 400 + Count((W - 246) / 2, (H - 64) / 2, (W + 246) / 2, (H + 64) / 2, drawn));
    }
}

// The constructor reports failure through result, and the error log holds the text of the failing
// texture-loading call.
TEST_F(UiFixture, SpriteWithAMissingTextureFails) {
    bool result = true;
    Sprite missing(L"resources//menu//nothing.png", XMFLOAT3(0.0f, 0.0f, 5.0f), NumXY<float>(10.0f, 10.0f), SA_CENTER, &result);
    EXPECT_FALSE(result);
    EXPECT_TRUE(HasError(errors, L"D3DX11CreateShaderResourceViewFromFile(Mediator::pDev, filePath, NULL, NULL, &pSRtexture, NULL)"));
}

TEST_F(UiFixture, HealthGaugeSlidesItsTextureWindowInTheShapeChosenAtSetLevel) {
    // A gauge picture whose red channel is the texel row, so that the colour drawn tells
    // the texture coordinate v.
    std::vector<uint32_t> rows(256);
    // The picture is 1 texel wide and 256 tall. Texel i has red i, so a drawn pixel's red channel
    // reads back the v it sampled, scaled to rows.
    for (int i = 0; i < 256; ++i) rows[i] = Texel(i, 0, 0, 255);
    ID3D11ShaderResourceView* picture = MakeTexture(1, 256, rows);
    VertexPos3Tex2 table[6];
    HealthGaugeVertices(MS_MEDIUM, 1.0f, table);
    bool result = false;
    // The gauge starts from the medium shape at level 1. It is anchored top-left at the origin, so
    // its table coordinates are screen pixels.
    Liquid gauge(table, ARRAYSIZE(table), XMFLOAT2(0.0f, 0.0f), SA_TOPLEFT, &result);
    ASSERT_TRUE(result) << ErrorText();
    // The lambda binds the topology, input layout, test picture and position-texture shaders
    // itself before gauge.Draw, so the gauge samples the row-coded picture.
    auto drawGauge = [&] {
        Clear(0, 0, 0, 1);
        context->IASetPrimitiveTopology(D3D11_PRIMITIVE_TOPOLOGY_TRIANGLESTRIP);
        context->IASetInputLayout(Mediator::pInputLayoutPos3Tex2);
        context->PSSetShaderResources(0, 1, &picture);
        context->VSSetShader(Mediator::pVSPosTex, NULL, 0);
        context->PSSetShader(Mediator::pPSPosTex, NULL, 0);
        ASSERT_TRUE(gauge.Draw());
        ReadFrame();
    };
    // (76, 82) and (43, 343) are the centroids of the second triangle of each shape, where
    // v is the mean of the base values 0.43359375 (medium) and 0.59765625 (small) plus
    // level × k.
    const struct {
        MENU_SIZE size;
        int x, y;
        float baseV, k;
    } shapes[] = {{MS_MEDIUM, 76, 82, 0.43359375f, 0.117188f}, {MS_SMALL, 43, 343, 0.59765625f, 0.0820316f}};
    for (const auto& shape : shapes) {
        SCOPED_TRACE(shape.size);
        Liquid::SetMenuSize(shape.size);
        for (float level : {0.0f, 1.0f}) {
            ASSERT_TRUE(gauge.SetLevel(level));
            drawGauge();
            // Texel centres lie at half rows, so v maps to row v·256 − 0.5. For medium, level 0
            // gives 0.43359375·256 − 0.5 = 110.5 and level 1 gives (0.43359375 + 0.117188)·256 −
            // 0.5 ≈ 140.5. For small, the same levels give 152.5 and ≈ 173.5.
            const float row = (shape.baseV + level * shape.k) * 256.0f - 0.5f;
            EXPECT_NEAR(At(shape.x, shape.y).r, row, 2.0f) << "level " << level;
        }
        // The other shape's centroid stays black. After Liquid::SetMenuSize, SetLevel rebuilt the
        // vertices in the current size's shape only.
        for (const auto& other : shapes) {
            if (other.size != shape.size) {
                EXPECT_EQ(At(other.x, other.y).r, 0);
            }
        }
    }
    // The menu size is static state, so it is put back to medium for later tests.
    Liquid::SetMenuSize(MS_MEDIUM);

    // A strip too small for the gauge shape is refused, not overrun.
    VertexPos3Tex2 strip[4] = {};
    // The constructor accepts a 4-vertex strip. Only SetLevel, which needs at least 6 vertices for
    // the gauge shape, refuses it.
    Liquid small(strip, ARRAYSIZE(strip), XMFLOAT2(0.0f, 0.0f), SA_TOPLEFT, &result);
    ASSERT_TRUE(result);
    EXPECT_FALSE(small.SetLevel(1.0f));
    EXPECT_TRUE(HasError(errors, L"(verticesAmount >= 6)"));
}

TEST_F(UiFixture, ButtonClickAreaFollowsTheWindowAndWorksWithoutTexture) {
    bool result = false;
    // This button has no texture and no caption, and its centre is offset (0, −192) from the
    // window centre. At 800 × 600 that gives (400, 108) and a click area of x 187.5–612.5 and y
    // 76–140. So (188, 76) is the top-left pixel inside it and (187, 76) lies one pixel to its
    // left.
    Button hotSpot(nullptr, XMFLOAT3(0.0f, -192.0f, 9.0f), NumXY<float>(425.0f, 64.0f), nullptr, &result);
    ASSERT_TRUE(result);
    EXPECT_TRUE(hotSpot.transparent);
    EXPECT_EQ(hotSpot.caption, nullptr);
    const struct {
        NumXY<UINT> window;
        NumXY<int> inside, outside;
        float centerX, centerY;
    } cases[] = {
        {{800, 600}, {188, 76}, {187, 76}, 400.0f, 108.0f},
        {{1024, 768}, {512, 192}, {512, 159}, 512.0f, 192.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.window.x);
        // Only the window dimensions change here. Reset must recompute the screen centre from them
        // before IsCursorOver is asked.
        winDimentions = c.window;
        // At 1024 × 768 the centre is (512, 384 − 192) = (512, 192) and the top edge is 192 − 32 =
        // 160, so (512, 159) is the first row above it.
        ASSERT_TRUE(hotSpot.Reset());
        EXPECT_FLOAT_EQ(hotSpot.GetScreenPosition().x, c.centerX);
        EXPECT_FLOAT_EQ(hotSpot.GetScreenPosition().y, c.centerY);
        mouse.position = c.inside;
        EXPECT_TRUE(hotSpot.IsCursorOver());
        mouse.position = c.outside;
        EXPECT_FALSE(hotSpot.IsCursorOver());
    }
    // A caption can be set on a button that was built without one.
    ASSERT_TRUE(hotSpot.ChangeCaption(L"new"));
    EXPECT_STREQ(hotSpot.caption, L"new");
}

class MainMenuGpu : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        bool result = false;
        menu.reset(new MainMenu(&result));
        ASSERT_TRUE(result) << ErrorText();
    }
    void TearDown() override {
        menu.reset();
        UiFixture::TearDown();
    }

    // The picture file's pixels (a 32-bit BGRA DDS), row 0 at the top.
    static std::vector<Rgba8> LoadScreenPicture() {
        std::ifstream in("resources/menu/loadscreen.dds", std::ios::binary);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::vector<Rgba8> pixels;
        // A file of any other size yields an empty vector, which the caller's size assertion then
        // reports.
        if (bytes.size() != 128 + 800 * 600 * 4) return pixels;
        for (size_t i = 128; i < bytes.size(); i += 4)
            pixels.push_back(Rgba8{bytes[i + 2], bytes[i + 1], bytes[i], bytes[i + 3]});
        return pixels;
    }

    std::unique_ptr<MainMenu> menu;
};

// The four buttons are centred at x 400 and y 108, 236, 364 and 492, each 64 rows tall. Button 1
// is wider than button 0, so (120, 204) hits it. Buttons 1 and 2, drawn grey as disabled
// elsewhere, still report their numbers when clicked.
TEST_F(MainMenuGpu, ClicksReportTheButtonUnderTheCursor) {
    const struct {
        NumXY<int> cursor;
        bool pressed;
        BYTE expected;
    } cases[] = {
        {{400, 108}, true, 0},   {{188, 76}, true, 0},    {{612, 140}, true, 0},
        {{400, 236}, true, 1},   {{120, 204}, true, 1},   {{400, 364}, true, 2},
        {{277, 460}, true, 3},   {{523, 524}, true, 3},   {{400, 492}, false, 255},
        {{187, 108}, true, 255}, {{276, 492}, true, 255}, {{400, 170}, true, 255},
        {{10, 10}, true, 255},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.cursor.x << "," << c.cursor.y);
        mouse.position = c.cursor;
        mouse.pressed[0] = c.pressed;
        BYTE menuResult = menuNothingChosen;
        ASSERT_TRUE(menu->Update(&menuResult));
        EXPECT_EQ(menuResult, c.expected);
    }
}

TEST_F(MainMenuGpu, EnabledCaptionsAreYellowAndDisabledOnesGrey) {
    ASSERT_TRUE(menu->Draw());
    ReadFrame();
    // Each caption lies on its button: from the button's left edge, the letters' rows.
    const struct {
        int x0, x1, y;
    } captions[] = {{187, 612, 108}, {110, 689, 236}, {106, 693, 364}, {277, 523, 492}};
    const bool enabled[] = {true, false, false, true};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const auto& c = captions[i];
        const int yellow = Count(c.x0, c.y - 32, c.x1, c.y + 32, Yellow);
        const int grey = Count(c.x0, c.y - 32, c.x1, c.y + 32, Grey);
        if (enabled[i]) {
            EXPECT_GT(yellow, 2000);
            EXPECT_EQ(grey, 0);
        } else {
            EXPECT_GT(grey, 2000);
            EXPECT_EQ(yellow, 0);
        }
    }
    // The rest of the window shows the picture and the button faces, no caption ink.
    // (The descender of Д reaches a few pixels below its button.)
    EXPECT_EQ(Count(0, 0, 800, 600, Yellow), Count(187, 76, 612, 140, Yellow) + Count(277, 460, 523, 532, Yellow));
}

TEST_F(MainMenuGpu, ChangedCaptionKeepsItsPlaceAndTheOthersStay) {
    const Font* font = menu->GetFont();
    ASSERT_EQ(font->GetSentencesAmount(), 4u);
    // Sentence 0's position is stored relative to the window centre: 400 − 212 = 188 and 300 − 256
    // = 44.
    const XMFLOAT2 firstPosition = font->GetSentence(0)->GetPosition();
    EXPECT_FLOAT_EQ(firstPosition.x, -212.0f);
    EXPECT_FLOAT_EQ(firstPosition.y, -256.0f);
    const Sentence* others[] = {font->GetSentence(1), font->GetSentence(2), font->GetSentence(3)};

    ASSERT_TRUE(menu->ChangeCaption(L"ПРОДОЛЖИТЬ", 0));
    EXPECT_STREQ(menu->GetButtons()[0]->caption, L"ПРОДОЛЖИТЬ");
    ASSERT_EQ(font->GetSentencesAmount(), 4u);
    EXPECT_FLOAT_EQ(font->GetSentence(0)->GetPosition().x, firstPosition.x);
    EXPECT_FLOAT_EQ(font->GetSentence(0)->GetPosition().y, firstPosition.y);
    // The other sentences keep the same pointers, so changing one caption neither rebuilds nor
    // reorders the rest.
    for (UINT i = 1; i < 4; ++i) EXPECT_EQ(font->GetSentence(i), others[i - 1]);
    EXPECT_STREQ(menu->GetButtons()[3]->caption, L"ВЫХОД");

    ASSERT_TRUE(menu->Draw());
    ReadFrame();
    EXPECT_GT(Count(187, 76, 612, 140, Yellow), 2000);

    // A null text, or a button that does not exist, is refused.
    EXPECT_FALSE(menu->ChangeCaption(nullptr, 0));
    EXPECT_FALSE(menu->ChangeCaption(L"x", 4));
    // Exactly two errors were logged, one for each refused call, so the successful replacement
    // above logged nothing.
    EXPECT_EQ(errors.Entries().size(), 2u);
    EXPECT_TRUE(HasError(errors, L"can't change null pointer"));
}

TEST_F(MainMenuGpu, LoadScreenShowsThePictureAloneAndTheMenuComesBack) {
    const std::vector<Rgba8> picture = LoadScreenPicture();
    ASSERT_EQ(picture.size(), 800u * 600u);
    ASSERT_TRUE(menu->DrawLoadScreen());
    ReadFrame();
    int differing = 0;
    for (size_t i = 0; i < picture.size(); ++i)
        if (!Near(frame[i], Rgba8{picture[i].r, picture[i].g, picture[i].b, 255}, 2)) ++differing;
    EXPECT_EQ(differing, 0) << "no buttons or captions over the load screen";
    // Drawing the load screen leaves each button's visible flag set, so the next ordinary Draw
    // shows the menu again.
    for (const Button* button : menu->GetButtons()) EXPECT_TRUE(button->visible);

    Clear(0, 0, 0, 1);
    ASSERT_TRUE(menu->Draw());
    ReadFrame();
    EXPECT_GT(Count(187, 76, 612, 140, Yellow), 2000);
}

// The window grows by (224, 168), so everything must move by half of that, (112, 84), and the 800
// × 600 picture must cover x 112–912 and y 84–684.
TEST_F(MainMenuGpu, ResetCentresPictureButtonsAndCaptionsInALargerWindow) {
    SetWindow(1024, 768);
    ASSERT_TRUE(menu->Reset());
    ASSERT_TRUE(menu->Draw());
    ReadFrame();
    // Everything moved by (112, 84); the border around the picture stays black.
    auto drawn = [](const Rgba8& p) { return p.r + p.g + p.b > 0; };
    EXPECT_EQ(Count(0, 0, 1024, 84, drawn) + Count(0, 684, 1024, 768, drawn), 0);
    EXPECT_EQ(Count(0, 0, 112, 768, drawn) + Count(912, 0, 1024, 768, drawn), 0);
    EXPECT_GT(Count(187 + 112, 76 + 84, 612 + 112, 140 + 84, Yellow), 2000);
    // Button 3's centre (400, 492) shifted by (112, 84). The click still resolves to button 3 only
    // if Reset also moved the click areas.
    mouse.position = NumXY<int>(512, 576);
    mouse.pressed[0] = true;
    BYTE menuResult = menuNothingChosen;
    ASSERT_TRUE(menu->Update(&menuResult));
    EXPECT_EQ(menuResult, 3);
}

} // namespace
