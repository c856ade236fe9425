#pragma once
// The services a JNI build of the game runs on, apart from the activity
// command carrier (which the JNI layer makes itself). The Linux builds use
// the engine's recording sound and log; the GL flavour also draws with the GL
// ES 2 renderer into the context the host made current. A device build
// provides its own version of this function.

#include "engine/services.h"

namespace shell {

void install_jni_services(engine::UrlOpener& urls);

}  // namespace shell
