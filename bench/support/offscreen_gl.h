#pragma once
// The offscreen OpenGL ES 2 context that the drawn benchmarks share, and the
// one-pixel read-back that ends each timed frame, so the frame is really drawn.

#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "engine/gl/offscreen.h"

namespace bench_support {

// A 1024 x 768 context made on first use and kept for the run; null (after a
// line naming `program`) when none can be made.
inline engine::OffscreenContext* gl_context(const char* program) {
    static std::unique_ptr<engine::OffscreenContext> context = [program] {
        std::string why;
        auto c = engine::OffscreenContext::create(1024, 768, &why);
        if (!c) std::fprintf(stderr, "%s: no offscreen OpenGL ES 2 context: %s\n", program, why.c_str());
        return c;
    }();
    return context.get();
}

inline void finish_gl() {
    std::uint8_t pixel[4];
    glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    benchmark::DoNotOptimize(pixel);
}

}  // namespace bench_support
