// The Java host's GL surface, as the app's GL surface view gives the renderer
// one: an EGL pbuffer context made current on the calling thread (the host's
// GL thread). The game's library never makes a context; it draws into this one.
// Class: com.detective.game.jvmtest.EglSurface. Independent of libdetective.so.

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES2/gl2.h>
#include <jni.h>

#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

struct Surface {
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLContext context = EGL_NO_CONTEXT;
    EGLSurface pbuffer = EGL_NO_SURFACE;
};

// Mesa's surfaceless platform needs no display server; other stacks get the default display.
EGLDisplay display() {
    const char* client = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    EGLDisplay d = EGL_NO_DISPLAY;
    if (client && std::strstr(client, "EGL_MESA_platform_surfaceless"))
        d = eglGetPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (d == EGL_NO_DISPLAY) d = eglGetDisplay(EGL_DEFAULT_DISPLAY);
    return d != EGL_NO_DISPLAY && eglInitialize(d, nullptr, nullptr) ? d : EGL_NO_DISPLAY;
}

jlong fail(Surface* s, const char* what) {
    std::fprintf(stderr, "EglSurface: %s (EGL error 0x%04x)\n", what, eglGetError());
    if (s->pbuffer != EGL_NO_SURFACE) eglDestroySurface(s->display, s->pbuffer);
    if (s->context != EGL_NO_CONTEXT) eglDestroyContext(s->display, s->context);
    delete s;
    return 0;
}

}  // namespace

extern "C" {

JNIEXPORT jint JNI_OnLoad(JavaVM*, void*) { return JNI_VERSION_1_4; }

// A width x height RGBA8 pbuffer with a GL ES 2 context, current on this thread; 0 on failure.
JNIEXPORT jlong JNICALL Java_com_detective_game_jvmtest_EglSurface_create(JNIEnv*, jclass, jint width,
                                                                         jint height) {
    auto* s = new Surface();
    s->display = display();
    if (s->display == EGL_NO_DISPLAY) return fail(s, "no EGL display");
    if (!eglBindAPI(EGL_OPENGL_ES_API)) return fail(s, "no OpenGL ES");
    const EGLint config_attribs[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT,
                                     EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8, EGL_ALPHA_SIZE, 8,
                                     EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    if (!eglChooseConfig(s->display, config_attribs, &config, 1, &count) || count < 1)
        return fail(s, "no RGBA8 pbuffer config");
    const EGLint context_attribs[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    s->context = eglCreateContext(s->display, config, EGL_NO_CONTEXT, context_attribs);
    if (s->context == EGL_NO_CONTEXT) return fail(s, "no context");
    const EGLint surface_attribs[] = {EGL_WIDTH, width, EGL_HEIGHT, height, EGL_NONE};
    s->pbuffer = eglCreatePbufferSurface(s->display, config, surface_attribs);
    if (s->pbuffer == EGL_NO_SURFACE) return fail(s, "no pbuffer");
    if (!eglMakeCurrent(s->display, s->pbuffer, s->pbuffer, s->context)) return fail(s, "cannot make it current");
    return static_cast<jlong>(reinterpret_cast<std::intptr_t>(s));
}

// The context is lost: released from this thread and destroyed with its GL objects.
JNIEXPORT void JNICALL Java_com_detective_game_jvmtest_EglSurface_destroy(JNIEnv*, jclass, jlong handle) {
    auto* s = reinterpret_cast<Surface*>(static_cast<std::intptr_t>(handle));
    if (!s) return;
    eglMakeCurrent(s->display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroySurface(s->display, s->pbuffer);
    eglDestroyContext(s->display, s->context);
    delete s;
}

// The current framebuffer, width x height RGBA8, rows from the bottom as GL reads them.
JNIEXPORT jbyteArray JNICALL Java_com_detective_game_jvmtest_EglSurface_readPixels(JNIEnv* env, jclass, jint width,
                                                                                  jint height) {
    if (width < 1 || height < 1) return nullptr;
    const jsize size = width * height * 4;
    jbyteArray out = env->NewByteArray(size);
    if (!out) return nullptr;
    jbyte* bytes = env->GetByteArrayElements(out, nullptr);
    if (!bytes) return out;
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bytes);
    env->ReleaseByteArrayElements(out, bytes, 0);
    return out;
}

}  // extern "C"
