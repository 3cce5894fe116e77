// A device with the game's Shader built on it, for tests that draw with the game's own
// programs; a test that needs a camera makes it and the fixture deletes it.
#pragma once
#include "render/Camera.h"
#include "render/Shader.h"
#include "tests/gpu/RenderFixture.h"

#include <string>

class ShaderFixture : public RenderFixture {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(RenderFixture::SetUp());
        bool result = false;
        shader = new Shader(&result);
        ASSERT_TRUE(result) << ErrorText();
    }

    void TearDown() override {
        delete camera;
        delete shader;
        Mediator::camera = nullptr;
        Mediator::shader = nullptr;
        RenderFixture::TearDown();
    }

    std::wstring ErrorText() const {
        std::wstring text;
        for (const wchar_t* entry : errors.Entries()) text += std::wstring(entry) + L"\n";
        return text;
    }

    Shader* shader = nullptr;
    Camera* camera = nullptr;
};
