#pragma once
// An offscreen OpenGL ES 2 context with no display: an EGL pbuffer on Mesa's
// software renderer (the surfaceless platform, else the default display). For
// render tests, benchmarks and the scripted mode's screenshots.

#include <memory>
#include <string>
#include <vector>

#include "engine/services.h"

namespace engine {

class OffscreenContext {
public:
    // A context with a `width` x `height` pbuffer, made current. Null when it
    // cannot be made; `error` (if given) then says why in one line.
    static std::unique_ptr<OffscreenContext> create(int width, int height, std::string* error = nullptr);
    ~OffscreenContext();
    OffscreenContext(const OffscreenContext&) = delete;
    OffscreenContext& operator=(const OffscreenContext&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    // Makes this context current on the calling thread.
    bool make_current();
    // A new pbuffer of another size for the same context (textures stay);
    // false (and the old size kept) when it cannot be made.
    bool resize(int width, int height);
    // The frame drawn so far, RGBA8, rows from the top (waits for the GPU).
    Image read_pixels() const;

private:
    OffscreenContext() = default;
    struct Egl;
    std::unique_ptr<Egl> egl_;
    int width_ = 0;
    int height_ = 0;
};

// Writes RGBA8 pixels (rows from the top) as a PNG file; false on failure,
// with the reason (the system's message) in `why`. The file is written under a
// temporary name beside it and renamed into place once it is whole, so a
// failed write leaves nothing under the name (an older file there stays as it
// was). A device or a pipe under the name is written straight.
bool write_png(const std::string& path, const Image& image, std::string* why = nullptr);
// The same PNG file's bytes, for a caller that writes them itself; false, with
// the reason in `why`, when there is no picture or it cannot be encoded.
bool encode_png(const Image& image, std::vector<unsigned char>& png, std::string* why = nullptr);

// Whether write_png could write at `path` (its folder exists and takes a new
// file; it is no folder itself); the reason when not. Nothing is left behind.
bool can_write_file(const std::string& path, std::string* why = nullptr);

}  // namespace engine
