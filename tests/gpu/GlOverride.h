// Test helper: replaces one OpenGL entry point for the life of the object, to make the
// driver answer what this machine's never does (a lost context, other limits, a missing
// extension) or to watch the calls. libepoxy reaches each entry point through a global
// function pointer, which is swapped; the replacement reaches the driver's own function
// through Driver().
//
//   GlOverride<&epoxy_glGetGraphicsResetStatus> lost("glGetGraphicsResetStatus",
//       []() -> GLenum { return GL_UNKNOWN_CONTEXT_RESET; });
#pragma once
#include <SDL.h>
#include <epoxy/gl.h>

#include <type_traits>

// Lets overrides of different entry points live in one container.
class AnyGlOverride {
public:
    virtual ~AnyGlOverride() = default;
};

template <auto* Slot>
class GlOverride final : public AnyGlOverride {
public:
    using Fn = std::remove_pointer_t<decltype(Slot)>;

    GlOverride(const char* entry, Fn replacement) : saved(*Slot) {
        name() = entry;
        *Slot = replacement;
    }
    ~GlOverride() override { *Slot = saved; }
    GlOverride(const GlOverride&) = delete;
    GlOverride& operator=(const GlOverride&) = delete;

    // The driver's function, asked of SDL on every call: epoxy's saved pointer may be its
    // lazy resolver, which writes the pointer it was called through, and SDL may load the
    // GL library anew with the next device.
    static Fn Driver() { return reinterpret_cast<Fn>(SDL_GL_GetProcAddress(name())); }

private:
    static const char*& name() {
        static const char* entry = nullptr;
        return entry;
    }
    Fn saved;
};
