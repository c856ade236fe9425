#pragma once
// The services a JNI build of the game runs on, apart from the activity
// command carrier (which the JNI layer makes itself). Each flavour of the
// library gives its own version of these two functions:
//
//   shell/jni_services.cpp        Linux: the GL ES 2 renderer drawing into the
//                                 context the host made current, the content
//                                 folder of the build, the log to stderr, silence
//   shell/android/                an Android device: the same renderer, the
//                                 app's packaged assets, the system log, sound
//                                 through the activity
//   tests/jvm/jni_test_services.cpp   the Java host test: recording services

#include <jni.h>

#include "engine/services.h"

namespace shell {

// At JNI_OnLoad, before anything else of the game runs.
void install_jni_services(engine::UrlOpener& urls);

// At each native init before the game launches, with the activity class
// once it is found (a global reference; null while it is not): the services
// that need the running activity are made now. Does nothing once made.
void prepare_jni_services(JNIEnv* env, jclass activity);

}  // namespace shell
