// Start-up of the Shader against damaged effect files: each one stops start-up with the
// compiler's messages shown (the message box also writes them to standard error) and the
// failure texts on the error stack.
#include "render/Shader.h"
#include "tests/gpu/RenderFixture.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string Replace(std::string text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

// Runs with the working directory in a fresh folder whose resources/ holds the given
// effect file (or none), and without a display, so that no message box can wait.
class ShaderStartup : public RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        original = ReadText("resources/sh11.fx");
        ASSERT_FALSE(original.empty()) << "the baked effect file";
        home = fs::current_path();
        char pattern[] = "/tmp/vell-shader-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
        fs::create_directory(folder / "resources");
        if (const char* display = std::getenv("DISPLAY")) savedDisplay = display;
        unsetenv("DISPLAY");
    }
    void TearDown() override {
        fs::current_path(home);
        fs::remove_all(folder);
        if (!savedDisplay.empty()) setenv("DISPLAY", savedDisplay.c_str(), 1);
        Mediator::shader = nullptr;
        RenderFixture::TearDown();
    }

    // Builds a Shader from `effect` (nothing is written when it is null); returns its result
    // and the text written to standard error.
    bool Start(const std::string* effect, std::string* messages) {
        if (effect) std::ofstream(folder / "resources" / "sh11.fx", std::ios::binary) << *effect;
        fs::current_path(folder);
        testing::internal::CaptureStderr();
        bool result = true;
        Shader* shader = new Shader(&result);
        *messages = testing::internal::GetCapturedStderr();
        delete shader;
        fs::current_path(home);
        return result;
    }

    static std::vector<std::wstring> Entries(const Errors& stack) {
        return std::vector<std::wstring>(stack.Entries().begin(), stack.Entries().end());
    }

    std::string original;
    fs::path home, folder;
    std::string savedDisplay;
};

const wchar_t* const compileVSPos = L"D3DX11CompileFromFile(L\"resources//sh11.fx\", NULL, NULL, \"VSPos\", "
                                    L"profilePointerVS, shaderFlags, 0, NULL, &VSBlob, &pErrorMsg, NULL)";

TEST_F(ShaderStartup, DamagedEffectFilesStopStartUp) {
    struct Case {
        const char* name;
        std::function<std::string(const std::string&)> damage; // null: no file at all
        std::vector<std::wstring> errors;
        std::string shown; // part of the compiler's message
    };
    const Case cases[] = {
        {"missing file", nullptr, {compileVSPos, L"CreateVertexShadersAndLayouts()"}, "file not found"},
        {"syntax error",
         [](const std::string& fx) { return fx + "\nfloat4 Broken(float4 p : SV_POSITION) : SV_TARGET { return p }\n"; },
         {compileVSPos, L"CreateVertexShadersAndLayouts()"},
         "ERROR"},
        {"a warning only",
         [](const std::string& fx) { return "#pragma once\n" + fx; },
         {L"CreateVertexShadersAndLayouts()"},
         "#pragma once"},
        {"missing pixel entry",
         [](const std::string& fx) { return Replace(fx, "void PSEmpty(", "void PSNothing("); },
         {L"D3DX11CompileFromFile(L\"resources//sh11.fx\", NULL, NULL, \"PSEmpty\", profilePointerPS, shaderFlags, "
          L"0, NULL, &PSBlob, &pErrorMsg, NULL)",
          L"CreatePixelShaders()"},
         "PSEmpty"},
    };
    for (const Case& c : cases) {
        Errors caseErrors; // the error stack of this start only
        std::string messages;
        const std::string effect = c.damage ? c.damage(original) : std::string();
        EXPECT_FALSE(Start(c.damage ? &effect : nullptr, &messages)) << c.name;
        EXPECT_EQ(Entries(caseErrors), c.errors) << c.name;
        Mediator::errors = &errors;
        EXPECT_NE(messages.find(c.shown), std::string::npos) << c.name << ": " << messages;
    }
}

// A constant buffer the program declares differently from the game's buffer image, or in
// a register of the other stage, is found before anything draws with it.
TEST_F(ShaderStartup, ConstantBufferLayoutMismatchStopsStartUp) {
    struct Case {
        const char* name;
        std::string from, to;
        std::vector<std::wstring> errors;
    };
    const Case cases[] = {
        {"member missing",
         "    float4 camFocus;\n",
         "",
         {L"cbufFrame (vertex b5) in VSPosNor: 80 bytes, cbufFrame has 96", L"CreateVertexShadersAndLayouts()"}},
        {"members swapped",
         "    float4x4 animWorld;\n    float4x4 bones[32];\n",
         "    float4x4 bones[32];\n    float4x4 animWorld;\n",
         {L"cbufAnimModel (vertex b0) in VSPosNorTexWBone: member animWorld at byte 2048, cbufAnimModel has it at 64",
          L"CreateVertexShadersAndLayouts()"}},
        {"vertex buffer read by a pixel program",
         "return float4(0.88, 0.88, 0.82, 0.6);",
         "return float4(0.88, 0.88, 0.82, screenData.x);",
         {L"cbufReset (pixel b1) in PSPos: no constant buffer is bound there", L"CreatePixelShaders()"}},
    };
    for (const Case& c : cases) {
        Errors caseErrors;
        std::string messages;
        const std::string effect = Replace(original, c.from, c.to);
        EXPECT_FALSE(Start(&effect, &messages)) << c.name;
        EXPECT_EQ(Entries(caseErrors), c.errors) << c.name;
        Mediator::errors = &errors;
    }
}

// Below feature level 11.0 the programs compile with the 4.0 profiles.
TEST_F(ShaderStartup, FeatureLevel10CompilesWithTheOlderProfiles) {
    Mediator::featureLevel = D3D_FEATURE_LEVEL_10_0;
    std::string messages;
    EXPECT_TRUE(Start(&original, &messages)) << messages;
    EXPECT_TRUE(errors.Entries().empty());
}

} // namespace
