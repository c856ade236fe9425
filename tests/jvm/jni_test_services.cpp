// The services of the Java host test's flavour of libdetective.so: the
// recording sound and log (echoed to stderr), which the probe library looks
// into, and no renderer (a null backend makes the GL steps of a new surface
// no-ops). The library lives as long as the VM, so each keeps only its most
// recent records.

#include "engine/headless/recording_services.h"
#include "shell/jni_services.h"

#ifndef DETECTIVE_ASSETS_DIR
#error "DETECTIVE_ASSETS_DIR must be set by the build"
#endif

namespace shell {

void install_jni_services(engine::UrlOpener& urls) {
    constexpr std::size_t kept = 4096;
    // Process-wide, like the application itself: never destroyed while the VM runs.
    static engine::headless::RecordingAudio audio;
    static engine::headless::RecordingLog log;
    audio.set_limit(kept);
    log.set_limit(kept);
    log.set_echo(true);
    engine::set_content_root(DETECTIVE_ASSETS_DIR);
    engine::Services s;
    s.audio = &audio;
    s.urls = &urls;
    s.log = &log;
    engine::install_services(s);
}

// Nothing here needs the running activity.
void prepare_jni_services(JNIEnv*, jclass) {}

}  // namespace shell
