// The console on a real device: statistics line, message lines and scrolling, TAB, the
// debug file mirror, placement after a resize, and the panel drawn in the top-right corner.
#include "tests/gpu/UiFixture.h"
#include "ui/Console.h"

#include <fstream>
#include <iterator>
#include <memory>

using DirectX::XMFLOAT2;

namespace {

std::string ReadDebugFile() {
    std::ifstream in("debug.txt", std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class ConsoleGpu : public UiFixture {
protected:
    void TearDown() override {
        console.reset();
        Mediator::console = nullptr;
        Const::consoleToFile = false;
        Const::showConsole = true;
        UiFixture::TearDown();
    }

    void MakeConsole() {
        bool result = false;
        console.reset(new Console(&result));
        ASSERT_TRUE(result) << ErrorText();
        ASSERT_EQ(Mediator::console, console.get());
    }

    const Sentence* Line(UINT number) { return console->GetFont()->GetSentence(number); }

    std::unique_ptr<Console> console;
};

TEST_F(ConsoleGpu, MessagesFillNineteenLinesThenScrollOldestFirst) {
    MakeConsole();
    ASSERT_EQ(console->GetFont()->GetSentencesAmount(), 1u);
    const int xWidth = [&] {
        EXPECT_TRUE(console->Push(L"x"));
        return Line(1)->GetDimentions().x;
    }();
    // Message k is k letters long, so its width tells which message a line holds.
    for (int k = 2; k <= 25; ++k) ASSERT_TRUE(console->Push(std::wstring(k, L'x').c_str()));
    ASSERT_EQ(console->GetFont()->GetSentencesAmount(), 20u);
    for (UINT line = 1; line <= 19; ++line) {
        SCOPED_TRACE(line);
        EXPECT_EQ(Line(line)->GetDimentions().x, int(line + 6) * xWidth);
        EXPECT_FLOAT_EQ(Line(line)->GetPosition().y, 22.0f + 22.0f * line);
        EXPECT_FLOAT_EQ(Line(line)->GetTranslation()._41, 800.0f - 418.0f);
    }
    // The statistics line is replaced in place.
    ASSERT_TRUE(console->UpdateMainData(60, 0.0166667f));
    EXPECT_EQ(console->GetFont()->GetSentencesAmount(), 20u);
    EXPECT_FLOAT_EQ(Line(0)->GetPosition().x, -418.0f);
    EXPECT_FLOAT_EQ(Line(0)->GetPosition().y, 22.0f);
    EXPECT_GT(Line(0)->GetDimentions().x, 10 * xWidth);
}

TEST_F(ConsoleGpu, NamedValuesAreWrittenAsOneLine) {
    Const::consoleToFile = true;
    MakeConsole();
    ASSERT_TRUE(console->Push(L"reset", NumXY<UINT>(1024, 768)));
    ASSERT_TRUE(console->Push(L"dT", 0.25f));
    EXPECT_EQ(ReadDebugFile(), "reset 1024 768\r\ndT 0.25\r\n");
}

TEST_F(ConsoleGpu, DebugFileMirrorsMessagesOnlyWhenSwitchedOn) {
    {
        std::ofstream stale("debug.txt");
        stale << "old run";
    }
    MakeConsole();
    ASSERT_TRUE(console->Push(L"not mirrored"));
    EXPECT_EQ(ReadDebugFile(), "");

    Const::consoleToFile = true;
    // Letters the file's one-byte encoding cannot hold come out as '?' and do not stop
    // later lines.
    ASSERT_TRUE(console->Push(L"ХРЯСЬ!"));
    ASSERT_TRUE(console->Push(L"client resolution  800 600"));
    EXPECT_EQ(ReadDebugFile(), "?????" "!\r\nclient resolution  800 600\r\n");

    EXPECT_FALSE(console->Push(L""));
    EXPECT_TRUE(HasError(errors, L"font->TextOutXY(message, XMFLOAT2(fontStartPosition.x, fontStartPosition.y + curStringNumber * fontHeight), SA_TOPRIGHT, false)"));
}

TEST_F(ConsoleGpu, TabTogglesVisibilityAndAHiddenConsoleDrawsNothing) {
    Const::showConsole = false;
    MakeConsole();
    EXPECT_FALSE(console->IsVisible());
    ASSERT_TRUE(console->Update());
    EXPECT_FALSE(console->IsVisible());
    ASSERT_TRUE(console->Draw());
    ReadFrame();
    EXPECT_EQ(Count(0, 0, 800, 600, [](const Rgba8& p) { return p.r + p.g + p.b > 0; }), 0);

    keyboard.tab = true;
    ASSERT_TRUE(console->Update());
    EXPECT_TRUE(console->IsVisible());
    ASSERT_TRUE(console->Update());
    EXPECT_FALSE(console->IsVisible());
}

TEST_F(ConsoleGpu, PanelAndTextSitTwentyPixelsFromTheRightEdgeAtAnyWidth) {
    MakeConsole();
    ASSERT_TRUE(console->Push(L"MMMMMMMMMM"));
    for (NumXY<UINT> window : {NumXY<UINT>(800, 600), NumXY<UINT>(1024, 768)}) {
        SCOPED_TRACE(window.x);
        SetWindow(window.x, window.y);
        ASSERT_TRUE(console->Reset());
        ASSERT_TRUE(console->Draw());
        ReadFrame();
        const int right = int(window.x) - 20, left = right - 400;
        EXPECT_FLOAT_EQ(console->GetTranslation()._41, float(left));
        // The panel covers x from W - 420 to W - 20 and y from 20 to 470, and nothing else.
        auto drawn = [](const Rgba8& p) { return p.r + p.g + p.b > 0; };
        EXPECT_EQ(Count(0, 0, int(window.x), int(window.y), drawn), Count(left, 20, right, 470, drawn));
        EXPECT_EQ(Count(left, 70, right, 470, [](const Rgba8& p) { return p.r > 60; }), 400 * 400);
        // Black text on the pale panel: the statistics line and the message line.
        auto dark = [](const Rgba8& p) { return p.r < 30; };
        EXPECT_GT(Count(left + 2, 22, left + 120, 44, dark), 20);
        EXPECT_GT(Count(left + 2, 44, left + 120, 66, dark), 20);
        EXPECT_EQ(Count(left + 2, 66, right, 470, dark), 0);
    }
}

} // namespace
