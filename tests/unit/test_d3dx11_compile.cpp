// Compiling an entry point of an effect file on disk: code blob, message blob and result.
#include "platform/HlslTranslator.h"
#include "platform/d3dx11.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Any fault in a file concerns every entry point of it, so each case has a file of its own.
const struct {
    const char* name;
    const char* text;
} kFiles[] = {
    {"effect.fx", "\n"
                  "cbuffer cbObject : register(b1) { float4x4 world; };\n"
                  "float4 VSMain(float3 p : POSITION) : SV_Position { return mul(float4(p, 1), world); }\n"
                  "float4 PSMain(float4 p : SV_Position) : SV_Target { return p; }\n"},
    {"warn.fx", "[unknownhint] float4 VSWarn(float3 p : POSITION) : SV_Position { return float4(p, 1); }\n"},
    {"broken.fx", "\n\n"
                  "float4 PSBroken(float4 p : SV_Position) : SV_Target { return p + nothing; }\n"},
};

// Writes kFiles into a fresh temporary directory for each test and removes them afterwards; dir
// holds that directory's path.
class D3DX11Compile : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp rewrites the trailing XXXXXX in place, so pattern must be a writable array and
        // afterwards holds the directory name.
        char pattern[] = "/tmp/vell_compile_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        ASSERT_EQ(mkdir((dir + "/fx").c_str(), 0700), 0);
        // Each ofstream is a temporary, so it is flushed and closed at the end of its statement,
        // before any test reads the file.
        for (const auto& f : kFiles) std::ofstream(dir + "/fx/" + f.name) << f.text;
    }
    // Files go first, then fx, then the root, because rmdir fails on a directory that is not
    // empty.
    void TearDown() override {
        for (const auto& f : kFiles) unlink((dir + "/fx/" + f.name).c_str());
        rmdir((dir + "/fx").c_str());
        rmdir(dir.c_str());
    }
    // Widens dir one char at a time and replaces each '/' in relative with separator. For example,
    // "/fx/effect.fx" with '\\' gives dir followed by \fx\effect.fx. Only the appended part
    // changes separator.
    std::wstring WidePath(const std::string& relative, char separator) const {
        std::wstring wide(dir.begin(), dir.end());
        for (char c : relative) wide += c == '/' ? wchar_t(separator) : wchar_t(c);
        return wide;
    }

    // Owns the code and message blobs handed back by the compile call and releases them on
    // destruction. text() reads the message blob as a C string, or gives an empty string when
    // there is none.
    struct Outcome {
        HRESULT returned = S_OK;
        HRESULT reported = S_OK;
        ID3D10Blob* code = nullptr;
        ID3D10Blob* messages = nullptr;
        std::string text() const {
            return messages ? static_cast<const char*>(messages->GetBufferPointer()) : "";
        }
        ~Outcome() {
            if (code) code->Release();
            if (messages) messages->Release();
        }
    };
    void Compile(const std::wstring& path, const char* entry, const char* profile, Outcome* o) {
        // Presetting reported to a value other than S_OK makes the check below fail if the call
        // returns S_OK without writing it.
        o->reported = 12345;
        o->returned = D3DX11CompileFromFileW(path.c_str(), nullptr, nullptr, entry, profile, 0, 0,
                                             nullptr, &o->code, &o->messages, &o->reported);
        // The HRESULT returned and the one written through the last argument must agree.
        EXPECT_EQ(o->returned, o->reported);
    }

    std::string dir;
};

TEST_F(D3DX11Compile, CleanEntryGivesCodeAndNoMessages) {
    // Both separators must reach the same file.
    for (char separator : {'/', '\\'}) {
        SCOPED_TRACE(separator);
        Outcome o;
        Compile(WidePath("/fx/effect.fx", separator), "VSMain", "vs_4_0", &o);
        ASSERT_TRUE(SUCCEEDED(o.returned)) << o.text();
        EXPECT_EQ(o.messages, nullptr);
        ASSERT_NE(o.code, nullptr);
        // The code blob holds a serialized translated shader. Reading it back confirms the vertex
        // stage and that the cbuffer declared with register(b1) keeps register 1.
        vellgl::TranslatedShader shader;
        ASSERT_TRUE(vellgl::DeserializeShader(o.code->GetBufferPointer(), o.code->GetBufferSize(),
                                              &shader));
        EXPECT_EQ(shader.stage, vellgl::ShaderStage::Vertex);
        ASSERT_EQ(shader.blocks.size(), 1u);
        EXPECT_EQ(shader.blocks[0].cbufferRegister, 1u);
    }
}

// A warning still succeeds and yields code, while an error or an unknown entry point yields no
// code. In every case the messages form a string whose only NUL is its last byte, as the size and
// strlen checks require.
TEST_F(D3DX11Compile, MessagesComeBackAsTextWithOrWithoutSuccess) {
    const struct {
        const char* file;
        const char* entry;
        const char* profile;
        bool succeeds;
        const char* messagePart;
    } cases[] = {
        {"/fx/warn.fx", "VSWarn", "vs_5_0", true, "WARNING"},
        {"/fx/broken.fx", "PSBroken", "ps_5_0", false, "broken.fx:3:"},
        {"/fx/effect.fx", "PSNowhere", "ps_5_0", false, "PSNowhere"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry);
        Outcome o;
        Compile(WidePath(c.file, '/'), c.entry, c.profile, &o);
        EXPECT_EQ(SUCCEEDED(o.returned), c.succeeds);
        EXPECT_EQ(o.code != nullptr, c.succeeds);
        ASSERT_NE(o.messages, nullptr);
        const char* text = static_cast<const char*>(o.messages->GetBufferPointer());
        const size_t size = o.messages->GetBufferSize();
        ASSERT_GT(size, 1u);
        EXPECT_EQ(text[size - 1], '\0');
        EXPECT_EQ(std::strlen(text), size - 1);
        EXPECT_NE(o.text().find(c.messagePart), std::string::npos) << o.text();
    }
}

// The path is passed with backslashes, yet the message names it with forward slashes, followed by
// a single "file not found" line.
TEST_F(D3DX11Compile, MissingFileFailsWithItsName) {
    Outcome o;
    Compile(WidePath("/fx/absent.fx", '\\'), "VSMain", "vs_5_0", &o);
    EXPECT_TRUE(FAILED(o.returned));
    EXPECT_EQ(o.code, nullptr);
    EXPECT_EQ(o.text(), dir + "/fx/absent.fx: file not found\n");
}

// With null code, message and result pointers, the call must still return success for the good
// file and failure for the broken one.
TEST_F(D3DX11Compile, OptionalOutputsMayBeOmitted) {
    const std::wstring good = WidePath("/fx/effect.fx", '/');
    const std::wstring broken = WidePath("/fx/broken.fx", '/');
    EXPECT_TRUE(SUCCEEDED(D3DX11CompileFromFileW(good.c_str(), nullptr, nullptr, "PSMain", "ps_5_0",
                                                 0, 0, nullptr, nullptr, nullptr, nullptr)));
    EXPECT_TRUE(FAILED(D3DX11CompileFromFileW(broken.c_str(), nullptr, nullptr, "PSBroken",
                                              "ps_5_0", 0, 0, nullptr, nullptr, nullptr, nullptr)));
}

} // namespace
