#include "engine/headless/recording_services.h"
#include "shell/jni_services.h"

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
}

}  // namespace shell
