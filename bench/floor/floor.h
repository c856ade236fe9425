#pragma once
// The machine's floor for a 2D frame: the least a program can do to paint a
// frame's pixels on this GPU, in the same offscreen context and with the same
// one-pixel read-back as the drawn benchmarks. One full-screen textured quad,
// opaque and unblended, then `layers - 1` more blended over it (a fraction of
// one layer covers that fraction of the frame's height), one plain shader,
// nearest sampling, one draw call a layer.

#include <GLES2/gl2.h>

namespace bench_floor {

class Floor {
public:
    // Needs a current GL ES 2 context of `width` x `height`.
    Floor(int width, int height, double layers);
    ~Floor();
    Floor(const Floor&) = delete;
    Floor& operator=(const Floor&) = delete;
    void draw();
    double layers() const { return layers_; }

private:
    int width_, height_;
    double layers_;
    GLuint program_ = 0, buffer_ = 0, opaque_ = 0, see_through_ = 0;
    int quads_ = 0;
};

}  // namespace bench_floor
