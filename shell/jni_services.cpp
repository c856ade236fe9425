#include "shell/jni_services.h"

#include "engine/director.h"
#include "engine/headless/recording_services.h"
#ifdef DETECTIVE_JNI_GL
#include "engine/gl/renderer.h"
#endif

#ifndef DETECTIVE_ASSETS_DIR
#error "DETECTIVE_ASSETS_DIR must be set by the build"
#endif

namespace shell {

void install_jni_services(engine::UrlOpener& urls) {
    // Process-wide, like the application itself: never destroyed while the VM runs.
    static engine::headless::RecordingAudio audio;
    static engine::headless::RecordingLog log;
    log.set_echo(true);
    engine::set_content_root(DETECTIVE_ASSETS_DIR);
    engine::Services s;
    s.audio = &audio;
    s.urls = &urls;
    s.log = &log;
    engine::install_services(s);
#ifdef DETECTIVE_JNI_GL
    // The host makes the GL context current on its GL thread before the first
    // native init; the renderer touches GL only from the first frame on, and
    // a second native init rebuilds its GL state in the host's new context.
    // Never deleted: at exit the host's context may already be gone.
    static engine::GLRenderer* renderer = new engine::GLRenderer();
    engine::director().set_render_backend(renderer);
#endif
}

}  // namespace shell
