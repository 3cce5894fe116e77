// Test helper: counts the OpenGL calls the device layer makes. While a counter lives,
// every entry point the layer calls is overridden (GlOverride) by a wrapper that counts
// the call and forwards it to the driver.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "tests/gpu/GlOverride.h"

// Only the entry points listed in Install are wrapped and counted; any other call the layer makes
// reaches the driver unseen. For example, two glEnable calls while a counter is active give
// Total() 2 and ByName()["glEnable"] 2.
class GlCallCounter {
public:
    // Install runs before the counter becomes active, so any wrapped call made while the overrides
    // are being put in place is not counted.
    GlCallCounter() {
        Install();
        active() = this;
    }
    // Clearing the active pointer in the body stops counting before the member overrides are
    // destroyed, so calls made during their teardown still reach the driver but are not recorded.
    ~GlCallCounter() { active() = nullptr; }
    // The active pointer holds this exact object's address. Deleting the copy operations also
    // removes the implicit moves, so the counted object cannot be duplicated or relocated.
    GlCallCounter(const GlCallCounter&) = delete;
    GlCallCounter& operator=(const GlCallCounter&) = delete;

    // The sum over all wrapped entry points since construction or the last Reset. It always equals
    // the sum of the values in ByName.
    uint64_t Total() const { return total; }
    // Calls per entry point since the last Reset, for finding the costly ones.
    const std::map<std::string, uint64_t>& ByName() const { return byName; }
    // Both tallies are cleared together, so Total keeps matching the per-name sum.
    void Reset() {
        total = 0;
        byName.clear();
    }

private:
    // A single slot shared by every counter. Only the most recently built counter receives counts.
    static GlCallCounter*& active() {
        static GlCallCounter* counter = nullptr;
        return counter;
    }
    // The wrappers are plain static functions with the driver's signature and have no object, so
    // they reach the counter through the shared slot. With no active counter the call is still
    // forwarded, only left uncounted.
    static void Count(const char* name) {
        if (GlCallCounter* c = active()) {
            ++c->total;
            ++c->byName[name];
        }
    }

    // Declared only; the partial specialisation below is the one used. It matches the slot's
    // function-pointer type to pull out its return and argument types.
    template <auto* Slot, typename Fn = std::remove_pointer_t<decltype(Slot)>>
    struct Counted;
    // Call gets exactly the entry point's return type, parameters and calling convention, so it
    // can be installed in the slot in place of the driver function.
    template <auto* Slot, typename R, typename... A>
    struct Counted<Slot, R(EPOXY_CALLSPEC*)(A...)> {
        // One name per slot, shared by every counter, and set by Add before the override is made.
        static inline const char* name = nullptr;
        static R EPOXY_CALLSPEC Call(A... args) {
            Count(name);
            // Forwards to the driver's own function, not the slot, which now points at this
            // wrapper; calling the slot would recurse.
            return GlOverride<Slot>::Driver()(args...);
        }
    };
    template <auto* Slot>
    void Add(const char* name) {
        Counted<Slot>::name = name;
        // The override lives in the owned vector, so the wrapper stays installed exactly as long
        // as this counter lives.
        overrides.push_back(std::make_unique<GlOverride<Slot>>(name, &Counted<Slot>::Call));
    }

// Stringising the bare name makes the ByName keys read like "glEnable", without the epoxy_ prefix
// of the slot.
#define VELL_COUNT_GL(fn) Add<&epoxy_##fn>(#fn)
    void Install() {
        VELL_COUNT_GL(glBindBufferBase);
        VELL_COUNT_GL(glBindFramebuffer);
        VELL_COUNT_GL(glBindProgramPipeline);
        VELL_COUNT_GL(glBindSampler);
        VELL_COUNT_GL(glBindTextureUnit);
        VELL_COUNT_GL(glBindVertexArray);
        VELL_COUNT_GL(glBlendColor);
        VELL_COUNT_GL(glBlendEquationSeparate);
        VELL_COUNT_GL(glBlendEquationSeparatei);
        VELL_COUNT_GL(glBlendFuncSeparate);
        VELL_COUNT_GL(glBlendFuncSeparatei);
        VELL_COUNT_GL(glBlitNamedFramebuffer);
        VELL_COUNT_GL(glCheckNamedFramebufferStatus);
        VELL_COUNT_GL(glClearNamedFramebufferfi);
        VELL_COUNT_GL(glClearNamedFramebufferfv);
        VELL_COUNT_GL(glClearNamedFramebufferiv);
        VELL_COUNT_GL(glClipControl);
        VELL_COUNT_GL(glColorMask);
        VELL_COUNT_GL(glColorMaski);
        VELL_COUNT_GL(glCompressedTextureSubImage2D);
        VELL_COUNT_GL(glCopyImageSubData);
        VELL_COUNT_GL(glCopyNamedBufferSubData);
        VELL_COUNT_GL(glCreateBuffers);
        VELL_COUNT_GL(glCreateFramebuffers);
        VELL_COUNT_GL(glCreateProgramPipelines);
        VELL_COUNT_GL(glCreateSamplers);
        VELL_COUNT_GL(glCreateShaderProgramv);
        VELL_COUNT_GL(glCreateTextures);
        VELL_COUNT_GL(glCreateVertexArrays);
        VELL_COUNT_GL(glCullFace);
        VELL_COUNT_GL(glDebugMessageCallback);
        VELL_COUNT_GL(glDebugMessageControl);
        VELL_COUNT_GL(glDeleteBuffers);
        VELL_COUNT_GL(glDeleteFramebuffers);
        VELL_COUNT_GL(glDeleteProgram);
        VELL_COUNT_GL(glDeleteProgramPipelines);
        VELL_COUNT_GL(glDeleteSamplers);
        VELL_COUNT_GL(glDeleteTextures);
        VELL_COUNT_GL(glDeleteVertexArrays);
        VELL_COUNT_GL(glDepthFunc);
        VELL_COUNT_GL(glDepthMask);
        VELL_COUNT_GL(glDepthRangeIndexed);
        VELL_COUNT_GL(glDisable);
        VELL_COUNT_GL(glDisablei);
        VELL_COUNT_GL(glDrawArraysInstancedBaseInstance);
        VELL_COUNT_GL(glDrawElementsInstancedBaseVertexBaseInstance);
        VELL_COUNT_GL(glEnable);
        VELL_COUNT_GL(glEnablei);
        VELL_COUNT_GL(glEnableVertexArrayAttrib);
        VELL_COUNT_GL(glFinish);
        VELL_COUNT_GL(glFlush);
        VELL_COUNT_GL(glFrontFace);
        VELL_COUNT_GL(glGenTextures);
        VELL_COUNT_GL(glGetCompressedTextureImage);
        VELL_COUNT_GL(glGetFloatv);
        VELL_COUNT_GL(glGetGraphicsResetStatus);
        VELL_COUNT_GL(glGetIntegerv);
        VELL_COUNT_GL(glGetInternalformativ);
        VELL_COUNT_GL(glGetNamedBufferSubData);
        VELL_COUNT_GL(glGetProgramInfoLog);
        VELL_COUNT_GL(glGetProgramiv);
        VELL_COUNT_GL(glGetProgramPipelineInfoLog);
        VELL_COUNT_GL(glGetProgramPipelineiv);
        VELL_COUNT_GL(glGetTextureImage);
        VELL_COUNT_GL(glNamedBufferData);
        VELL_COUNT_GL(glNamedBufferStorage);
        VELL_COUNT_GL(glNamedBufferSubData);
        VELL_COUNT_GL(glNamedFramebufferDrawBuffer);
        VELL_COUNT_GL(glNamedFramebufferDrawBuffers);
        VELL_COUNT_GL(glNamedFramebufferReadBuffer);
        VELL_COUNT_GL(glNamedFramebufferTexture);
        VELL_COUNT_GL(glPixelStorei);
        VELL_COUNT_GL(glPolygonMode);
        VELL_COUNT_GL(glPolygonOffset);
        VELL_COUNT_GL(glPolygonOffsetClampEXT);
        VELL_COUNT_GL(glProvokingVertex);
        VELL_COUNT_GL(glSampleMaski);
        VELL_COUNT_GL(glSamplerParameterf);
        VELL_COUNT_GL(glSamplerParameterfv);
        VELL_COUNT_GL(glSamplerParameteri);
        VELL_COUNT_GL(glStencilFuncSeparate);
        VELL_COUNT_GL(glStencilMask);
        VELL_COUNT_GL(glStencilOpSeparate);
        VELL_COUNT_GL(glTextureParameteri);
        VELL_COUNT_GL(glTextureStorage2D);
        VELL_COUNT_GL(glTextureStorage2DMultisample);
        VELL_COUNT_GL(glTextureSubImage2D);
        VELL_COUNT_GL(glTextureView);
        VELL_COUNT_GL(glUseProgramStages);
        VELL_COUNT_GL(glValidateProgramPipeline);
        VELL_COUNT_GL(glVertexArrayAttribBinding);
        VELL_COUNT_GL(glVertexArrayAttribFormat);
        VELL_COUNT_GL(glVertexArrayAttribIFormat);
        VELL_COUNT_GL(glVertexArrayBindingDivisor);
        VELL_COUNT_GL(glVertexArrayElementBuffer);
        VELL_COUNT_GL(glVertexArrayVertexBuffer);
        VELL_COUNT_GL(glViewportIndexedf);
    }
#undef VELL_COUNT_GL

    // Owns one override for each wrapped entry point.
    std::vector<std::unique_ptr<AnyGlOverride>> overrides;
    uint64_t total = 0;
    // A sorted map, so ByName lists the entry points in name order.
    std::map<std::string, uint64_t> byName;
};
