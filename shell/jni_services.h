#pragma once
// The services a JNI build of the game runs on, apart from the activity
// command carrier (which the JNI layer makes itself). On Linux the library
// draws with the GL ES 2 renderer into the context the host made current,
// logs to stderr and plays no sound (the engine's own defaults); the Java
// host test's flavour of the library installs recording services instead. A
// device build provides its own version of this function.

#include "engine/services.h"

namespace shell {

void install_jni_services(engine::UrlOpener& urls);

}  // namespace shell
