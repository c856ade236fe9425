/*
 * Gives GL a place to draw without a window, reads the frame back as an Image and writes such an
 * Image as a PNG. create opens a display, then makes the context and its pbuffer; resize swaps the
 * pbuffer and keeps the rest. read_pixels reads whatever context is current on the calling thread,
 * so this one must be current first. On the file side, write_png and can_write_file both look at
 * what lies under the path and, unless it is a folder or a special file, work through a part file
 * in the same folder.
 */
#include "engine/gl/offscreen.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES2/gl2.h>
#include <stb/stb_image_write.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "engine/log.h"

namespace engine {

// Each handle starts as EGL's "none", which tells the destructor how far create got. The config is
// kept because a pbuffer made later by resize must suit the same context.
struct OffscreenContext::Egl {
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLConfig config = nullptr;
    EGLContext context = EGL_NO_CONTEXT;
    EGLSurface surface = EGL_NO_SURFACE;
};

namespace {

// eglGetError also resets the error it returns, so this has to run straight after the call that
// failed.
std::string egl_error(const char* what) { return format("%s (EGL error 0x%04x)", what, eglGetError()); }

bool has_extension(const char* list, const char* name) {
    if (!list) return false;
    const std::size_t n = std::strlen(name);
    // A hit counts only as a whole word, since one extension's name can begin another's: looking
    // for EGL_a in "EGL_a_b EGL_a" passes over the first hit, which is followed by "_", and
    // accepts the second.
    for (const char* p = list; (p = std::strstr(p, name)); p += n)
        if ((p == list || p[-1] == ' ') && (p[n] == ' ' || p[n] == '\0')) return true;
    return false;
}

// Mesa's surfaceless platform needs no display server at all; the default
// display is the fallback for EGL stacks without it.
EGLDisplay open_display() {
    // Asked without a display, EGL lists its client extensions, or returns null when it has no
    // such list; has_extension takes null as "not there".
    const char* client = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    if (has_extension(client, "EGL_MESA_platform_surfaceless")) {
        auto get_platform_display =
            reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
        if (get_platform_display) {
            EGLDisplay d = get_platform_display(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
            if (d != EGL_NO_DISPLAY) {
                EGLint major = 0, minor = 0;
                // A platform display that does not initialise is no failure yet: control falls
                // through to the default display.
                if (eglInitialize(d, &major, &minor)) return d;
            }
        }
    }
    EGLDisplay d = eglGetDisplay(EGL_DEFAULT_DISPLAY);
    if (d == EGL_NO_DISPLAY) return d;
    EGLint major = 0, minor = 0;
    return eglInitialize(d, &major, &minor) ? d : EGL_NO_DISPLAY;
}

EGLSurface make_pbuffer(EGLDisplay d, EGLConfig c, int w, int h) {
    const EGLint attribs[] = {EGL_WIDTH, w, EGL_HEIGHT, h, EGL_NONE};
    return eglCreatePbufferSurface(d, c, attribs);
}

}  // namespace

std::unique_ptr<OffscreenContext> OffscreenContext::create(int width, int height, std::string* error) {
    // Once ctx exists, returning through here also destroys it, and its destructor releases the
    // handles made so far.
    auto fail = [&](std::string why) -> std::unique_ptr<OffscreenContext> {
        if (error) *error = "cannot make an offscreen GL ES 2 context: " + why;
        return nullptr;
    };
    if (width < 1 || height < 1) return fail(format("a %d x %d surface is empty", width, height));

    std::unique_ptr<OffscreenContext> ctx(new OffscreenContext());
    ctx->egl_ = std::make_unique<Egl>();
    Egl& e = *ctx->egl_;
    e.display = open_display();
    if (e.display == EGL_NO_DISPLAY) return fail(egl_error("no EGL display (is Mesa's libegl-mesa0 installed?)"));
    // eglCreateContext makes a context for the API bound on this thread, so this comes before it.
    if (!eglBindAPI(EGL_OPENGL_ES_API)) return fail(egl_error("EGL has no OpenGL ES"));

    const EGLint config_attribs[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT,   EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT,
                                     EGL_RED_SIZE,     8,                 EGL_GREEN_SIZE,      8,
                                     EGL_BLUE_SIZE,    8,                 EGL_ALPHA_SIZE,      8,
                                     EGL_NONE};
    EGLint count = 0;
    // The call may succeed with no match at all, hence the check of count as well.
    if (!eglChooseConfig(e.display, config_attribs, &e.config, 1, &count) || count < 1)
        return fail(egl_error("no RGBA8 pbuffer config with OpenGL ES 2"));

    const EGLint context_attribs[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    e.context = eglCreateContext(e.display, e.config, EGL_NO_CONTEXT, context_attribs);
    if (e.context == EGL_NO_CONTEXT) return fail(egl_error("eglCreateContext failed"));
    e.surface = make_pbuffer(e.display, e.config, width, height);
    if (e.surface == EGL_NO_SURFACE) return fail(egl_error(format("no %d x %d pbuffer", width, height).c_str()));
    ctx->width_ = width;
    ctx->height_ = height;
    if (!ctx->make_current()) return fail(egl_error("eglMakeCurrent failed"));
    return ctx;
}

OffscreenContext::~OffscreenContext() {
    if (!egl_ || egl_->display == EGL_NO_DISPLAY) return;
    Egl& e = *egl_;
    // Another context that is current on this thread is left alone. Ours is let go first, because
    // EGL puts off destroying a context or surface that is still current.
    if (eglGetCurrentContext() == e.context) eglMakeCurrent(e.display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (e.surface != EGL_NO_SURFACE) eglDestroySurface(e.display, e.surface);
    if (e.context != EGL_NO_CONTEXT) eglDestroyContext(e.display, e.context);
    // The display stays initialised: EGL shares it per process, and other
    // contexts (a successor made after a loss) may still use it.
}

bool OffscreenContext::make_current() {
    // One surface serves for both drawing and reading, so glReadPixels sees what was drawn.
    return eglMakeCurrent(egl_->display, egl_->surface, egl_->surface, egl_->context) == EGL_TRUE;
}

// Makes the new surface before giving up the old one, so a failure can fall back on it. On success
// this context is current on the calling thread, even if another was before.
bool OffscreenContext::resize(int width, int height) {
    if (width < 1 || height < 1) return false;
    Egl& e = *egl_;
    EGLSurface s = make_pbuffer(e.display, e.config, width, height);
    if (s == EGL_NO_SURFACE) {
        log("offscreen surface of %d x %d cannot be made; keeping %d x %d", width, height, width_, height_);
        return false;
    }
    if (!eglMakeCurrent(e.display, s, s, e.context)) {
        eglDestroySurface(e.display, s);
        make_current();
        return false;
    }
    // The old surface is no longer current here, so it can go at once.
    eglDestroySurface(e.display, e.surface);
    e.surface = s;
    width_ = width;
    height_ = height;
    return true;
}

Image OffscreenContext::read_pixels() const {
    Image img;
    img.width = width_;
    img.height = height_;
    img.rgba.resize(static_cast<std::size_t>(width_) * height_ * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, img.rgba.data());
    // GL reads from the bottom row up.
    const std::size_t row = static_cast<std::size_t>(width_) * 4;
    std::vector<std::uint8_t> tmp(row);
    // Swaps rows from the outside in; with 5 rows, 0 and 4 then 1 and 3 change places and row 2
    // stays.
    for (int y = 0; y < height_ / 2; ++y) {
        std::uint8_t* a = img.rgba.data() + y * row;
        std::uint8_t* b = img.rgba.data() + (height_ - 1 - y) * row;
        std::memcpy(tmp.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, tmp.data(), row);
    }
    return img;
}

namespace {

// Returns false in every case, so that a caller can set the reason and leave in one statement.
bool failed(std::string* why, std::string reason) {
    if (why) *why = std::move(reason);
    return false;
}

// A name beside `path` that no other write of this process uses.
std::string part_name(const std::string& path) {
    // The process id keeps processes apart and the atomic count keeps threads apart. For
    // "out/a.png" in process 120 the first name is "out/.a.png.120-0.part"; being in the same
    // folder, it can be renamed into place without crossing file systems.
    static std::atomic<unsigned> count{0};
    const std::filesystem::path p(path);
    return (p.parent_path() / ("." + p.filename().string() + "." + std::to_string(getpid()) + "-" +
                               std::to_string(count++) + ".part"))
        .string();
}

// Makes a new file at `part`; -1 with the reason in `why`.
int make_file(const std::string& part, std::string* why) {
    // O_EXCL refuses a name that is already taken, even by a link. The mode is cut down by the
    // process's umask, as for an ordinary new file.
    const int fd = ::open(part.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) return fd;
    // Saved at once, as the calls below may change errno.
    const int err = errno;
    // The caller names the file; the reason does not repeat its path. A folder
    // that is there may still refuse a new file with ENOENT (/proc does).
    std::error_code ec;
    const std::filesystem::path folder = std::filesystem::path(part).parent_path();
    // A bare file name has an empty parent path, which stands for the current folder.
    if (err == ENOENT && !std::filesystem::is_directory(folder.empty() ? "." : folder, ec))
        failed(why, "its folder does not exist");
    else if (err == ENOENT)
        failed(why, std::string("its folder takes no new file: ") + std::strerror(err));
    else
        failed(why, std::strerror(err));
    return -1;
}

// Writes all the bytes and closes the file; false with errno's reason.
bool write_and_close(int fd, const std::vector<unsigned char>& bytes, bool sync, std::string* why) {
    const unsigned char* p = bytes.data();
    std::size_t left = bytes.size();
    int err = 0;
    while (left > 0 && err == 0) {
        const ssize_t n = ::write(fd, p, left);
        // An interrupted write leaves err at 0, so the loop tries the same bytes again; a short
        // write goes on from where it stopped.
        if (n < 0 && errno != EINTR) err = errno;
        if (n > 0) {
            p += n;
            left -= static_cast<std::size_t>(n);
        }
    }
    // A full disk may only say so when the data reaches it.
    if (err == 0 && sync && ::fsync(fd) != 0) err = errno;
    // The file is closed whatever happened before, and an earlier error is kept over one from
    // close.
    if (::close(fd) != 0 && err == 0) err = errno;
    return err == 0 || failed(why, std::strerror(err));
}

struct Stat {
    bool exists = false, folder = false, regular = false;
};
Stat stat_of(const std::string& path) {
    struct stat st {};
    // When stat fails for whatever reason the path counts as absent, and making the part file then
    // brings out the real reason. Links are followed, so a link to a folder counts as a folder.
    if (::stat(path.c_str(), &st) != 0) return {};
    return {true, S_ISDIR(st.st_mode), S_ISREG(st.st_mode)};
}

}  // namespace

bool encode_png(const Image& image, std::vector<unsigned char>& png, std::string* why) {
    png.clear();
    // The encoder reads width * height * 4 bytes on trust, so the buffer must be exactly that
    // long: 24 bytes for 2 x 3.
    if (image.width < 1 || image.height < 1 ||
        image.rgba.size() != static_cast<std::size_t>(image.width) * image.height * 4)
        return failed(why, "there is no picture to write");
    // stb takes a plain function pointer, so the lambda captures nothing and the vector reaches it
    // as the void pointer.
    auto append = [](void* into, void* data, int size) {
        auto* bytes = static_cast<unsigned char*>(data);
        static_cast<std::vector<unsigned char>*>(into)->insert(static_cast<std::vector<unsigned char>*>(into)->end(),
                                                               bytes, bytes + size);
    };
    if (!stbi_write_png_to_func(append, &png, image.width, image.height, 4, image.rgba.data(), image.width * 4))
        return failed(why, "the picture cannot be encoded");
    return true;
}

bool write_png(const std::string& path, const Image& image, std::string* why) {
    std::vector<unsigned char> png;
    // Encoding comes before any file is touched, so a picture that fails here changes nothing on
    // disk.
    if (!encode_png(image, png, why)) return false;

    const Stat st = stat_of(path);
    if (st.folder) return failed(why, "it is a folder");
    // Renaming over a device or pipe would put an ordinary file in its place, so it is opened and
    // written itself, and without a flush, which a pipe does not support.
    if (st.exists && !st.regular) {
        const int fd = ::open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
        if (fd < 0) return failed(why, std::strerror(errno));
        return write_and_close(fd, png, false, why);
    }
    const std::string part = part_name(path);
    const int fd = make_file(part, why);
    if (fd < 0) return false;
    // The bytes are flushed before the rename, so the final name is not given to a file whose
    // contents are still on their way to the disk.
    if (!write_and_close(fd, png, true, why)) {
        ::unlink(part.c_str());
        return false;
    }
    if (::rename(part.c_str(), path.c_str()) != 0) {
        // Kept before unlink can overwrite it.
        const int err = errno;
        ::unlink(part.c_str());
        return failed(why, std::strerror(err));
    }
    return true;
}

bool can_write_file(const std::string& path, std::string* why) {
    const Stat st = stat_of(path);
    if (st.folder) return failed(why, "it is a folder");
    if (st.exists && !st.regular) return ::access(path.c_str(), W_OK) == 0 || failed(why, std::strerror(errno));
    // Making and removing a real part file tests what write_png will need, including a folder that
    // refuses new files whatever its permissions say; an older file at the path is not touched.
    const std::string part = part_name(path);
    const int fd = make_file(part, why);
    if (fd < 0) return false;
    ::close(fd);
    ::unlink(part.c_str());
    return true;
}

}  // namespace engine
