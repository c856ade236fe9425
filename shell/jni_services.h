#pragma once
// The services a JNI build of the game runs on, apart from the activity
// command carrier (which the JNI layer makes itself). This build uses the
// engine's recording services (no GL, no sound device); a device build
// provides its own version of this function.

#include "engine/services.h"

namespace shell {

void install_jni_services(engine::UrlOpener& urls);

}  // namespace shell
