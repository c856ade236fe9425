// The JNI entries called before the VM has run JNI_OnLoad (a host that got its
// order wrong): each is ignored with a log line and touches nothing.

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// Everything the library writes to stderr while `fn` runs.
template <class F>
std::string stderr_of(F&& fn) {
    // Text already waiting in stdio's buffer goes to the real stderr here; flushed later, it would
    // land in the capture.
    std::fflush(stderr);
    char path[] = "/tmp/detective_before_load_XXXXXX";
    // mkstemp writes the unique name back into path, so the array must be writable, and the read
    // and the unlink below use the final name.
    const int fd = mkstemp(path);
    // The swap is made on descriptor 2 itself, so it also catches what the separately loaded
    // library prints; saved is the way back to the real stderr.
    const int saved = dup(2);
    dup2(fd, 2);
    fn();
    std::fflush(stderr);
    dup2(saved, 2);
    close(saved);
    close(fd);
    // Opened by name, so reading starts at the first byte; the unlink has to come after this.
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    unlink(path);
    return text.str();
}

TEST(JniBeforeLoad, EveryEntryIsIgnoredWithALogLine) {
    // dlopen does not call JNI_OnLoad, as a VM loading the library would, which leaves the library
    // in the state under test.
    void* lib = dlopen(DETECTIVE_JNI_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(lib, nullptr) << dlerror();
    auto entry = [&](const char* name) {
        void* f = dlsym(lib, (std::string("Java_com_detective_game_GameRenderer_") + name).c_str());
        EXPECT_NE(f, nullptr) << name;
        return f;
    };
    using Init = void (*)(void*, void*, int, int);
    using Frame = void (*)(void*, void*, float);
    using Plain = void (*)(void*, void*);
    using Touches = void (*)(void*, void*, void*, void*, void*);
    using Ended = unsigned char (*)(void*, void*);

    const std::string out = stderr_of([&] {
        // With a null env and class, an entry that went on to use either would crash here.
        reinterpret_cast<Init>(entry("nativeInit"))(nullptr, nullptr, 800, 480);
        reinterpret_cast<Frame>(entry("nativeRender"))(nullptr, nullptr, 1.0f / 60);
        reinterpret_cast<Plain>(entry("nativeOnPause"))(nullptr, nullptr);
        reinterpret_cast<Plain>(entry("nativeOnResume"))(nullptr, nullptr);
        reinterpret_cast<Touches>(entry("nativeTouchesBegin"))(nullptr, nullptr, nullptr, nullptr, nullptr);
        reinterpret_cast<Touches>(entry("nativeTouchesMove"))(nullptr, nullptr, nullptr, nullptr, nullptr);
        reinterpret_cast<Touches>(entry("nativeTouchesEnd"))(nullptr, nullptr, nullptr, nullptr, nullptr);
        reinterpret_cast<Touches>(entry("nativeTouchesCancel"))(nullptr, nullptr, nullptr, nullptr, nullptr);
        reinterpret_cast<Plain>(entry("nativeKeyBack"))(nullptr, nullptr);
        // nativeEnded is judged by its result, 0 being JNI_FALSE; the nine lines searched for
        // below include none for it.
        EXPECT_EQ(reinterpret_cast<Ended>(entry("nativeEnded"))(nullptr, nullptr), 0);
    });
    for (const char* line : {"native init before JNI_OnLoad; ignored", "a frame before JNI_OnLoad; ignored",
                             "pause before JNI_OnLoad; ignored", "resume before JNI_OnLoad; ignored",
                             "touches began before JNI_OnLoad; ignored", "touches moved before JNI_OnLoad; ignored",
                             "touches ended before JNI_OnLoad; ignored",
                             "touches cancelled before JNI_OnLoad; ignored",
                             "the Back key before JNI_OnLoad; ignored"})
        EXPECT_NE(out.find(line), std::string::npos) << line << "\n" << out;
    dlclose(lib);
}

}  // namespace
