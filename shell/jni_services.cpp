#include "shell/jni_services.h"

#include "engine/director.h"
#include "engine/gl/renderer.h"

#ifndef DETECTIVE_ASSETS_DIR
#error "DETECTIVE_ASSETS_DIR must be set by the build"
#endif

namespace shell {

void install_jni_services(engine::UrlOpener& urls) {
    engine::set_content_root(DETECTIVE_ASSETS_DIR);
    // The log and the sound stay the engine's defaults: each line to stderr
    // as it comes (nothing kept), and silence.
    engine::Services s;
    s.urls = &urls;
    engine::install_services(s);
    // The host makes the GL context current on its GL thread before the first
    // native init; the renderer touches GL only from the first frame on, and
    // a second native init rebuilds its GL state in the host's new context.
    // Never deleted: at exit the host's context may already be gone.
    static engine::GLRenderer* renderer = new engine::GLRenderer();
    engine::director().set_render_backend(renderer);
}

// Nothing here needs the running activity.
void prepare_jni_services(JNIEnv*, jclass) {}

}  // namespace shell
