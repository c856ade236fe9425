// The JNI entries of the game's native library. The Java side is the app's
// renderer, com.detective.game.GameRenderer (its native methods below), and
// its activity, com.detective.game.GameActivity, whose static
// openURL(String) receives the activity commands and whose static
// filesDir(), if it has one, names the folder the player's progress is kept
// in (the app's private files folder; without it, memory only).
//
// Every entry but JNI_OnLoad should arrive on the renderer's GL thread, and
// goes to the plain C++ entries of shell/native.h. Apps call the touch
// methods from their UI thread all the same, so each entry, JNI_OnLoad too,
// holds the game's lock (shell::EntryLock) from its first line to its last:
// over its own work (the activity and its files folder, the touch arrays)
// and the shell entry it calls, which takes the same lock again.

#include <jni.h>

#include <string>
#include <vector>

#include "engine/log.h"
#include "engine/services.h"
#include "shell/jni_services.h"
#include "shell/native.h"
#include "shell/saved_progress.h"

namespace {

constexpr const char* activity_class_name = "com/detective/game/GameActivity";

JavaVM* java_vm = nullptr;
// Resolved while a Java call is on the stack (JNI_OnLoad or a native init), so
// later calls from the render thread do not depend on its class loader.
jclass activity_class = nullptr;  // global reference
jmethodID open_url_method = nullptr;
jmethodID files_dir_method = nullptr;  // static String filesDir(), if the activity has one
bool activity_looked_up = false;
bool files_dir_asked = false;

// Looks the activity's openURL up once it can be found; a class or method
// that is missing leaves the channel silent.
void resolve_activity(JNIEnv* env) {
    if (activity_looked_up || !env) return;
    jclass local = env->FindClass(activity_class_name);
    if (env->ExceptionCheck()) env->ExceptionClear();
    if (!local) return;  // not loadable yet: tried again at the next native init
    activity_looked_up = true;
    jmethodID method = env->GetStaticMethodID(local, "openURL", "(Ljava/lang/String;)V");
    if (env->ExceptionCheck()) env->ExceptionClear();
    jmethodID files_dir = env->GetStaticMethodID(local, "filesDir", "()Ljava/lang/String;");
    if (env->ExceptionCheck()) env->ExceptionClear();
    // Kept whatever it has: the services may look up methods of their own on it.
    activity_class = static_cast<jclass>(env->NewGlobalRef(local));
    if (activity_class) {
        open_url_method = method;
        files_dir_method = files_dir;
    }
    env->DeleteLocalRef(local);
}

// Before the first launch: the folder the activity keeps the progress in, as
// a storage for the game. No method, a null or empty answer, or a throw: the
// progress stays in memory only.
void keep_progress_in_files_dir(JNIEnv* env) {
    if (files_dir_asked || !env) return;
    files_dir_asked = true;
    if (!activity_class || !files_dir_method) return;
    auto folder = static_cast<jstring>(env->CallStaticObjectMethod(activity_class, files_dir_method));
    if (env->ExceptionCheck()) {
        env->ExceptionClear();
        engine::log("GameActivity.filesDir() threw; the progress is kept in memory only");
        if (folder) env->DeleteLocalRef(folder);
        return;
    }
    if (!folder) return;
    const char* chars = env->GetStringUTFChars(folder, nullptr);
    if (chars && *chars) shell::keep_progress_in(chars);
    if (chars) env->ReleaseStringUTFChars(folder, chars);
    env->DeleteLocalRef(folder);
}

// The activity command channel: each text goes to GameActivity.openURL. It is
// called inside an entry, with the game's lock held, so openURL must not wait
// for a thread that may be calling into the game (the UI thread's touches).
class ActivityCommands : public engine::UrlOpener {
public:
    void open_url(const std::string& text) override {
        if (!java_vm || !activity_class || !open_url_method) return;
        JNIEnv* env = nullptr;
        if (java_vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_4) != JNI_OK || !env) return;
        if (env->ExceptionCheck()) return;  // not ours to clear; Java sees it when the entry returns
        jstring jtext = env->NewStringUTF(text.c_str());
        if (env->ExceptionCheck()) {
            env->ExceptionClear();
            if (jtext) env->DeleteLocalRef(jtext);
            return;
        }
        env->CallStaticVoidMethod(activity_class, open_url_method, jtext);
        if (env->ExceptionCheck()) env->ExceptionClear();
        env->DeleteLocalRef(jtext);
    }
};

ActivityCommands activity_commands;

bool loaded(const char* entry) {
    if (java_vm) return true;
    engine::log("%s before JNI_OnLoad; ignored", entry);
    return false;
}

using NativeTouches = void (*)(const int*, const float*, const float*, std::size_t);

void forward_touches(JNIEnv* env, jintArray ids, jfloatArray xs, jfloatArray ys, NativeTouches to_game,
                     const char* entry) {
    if (!loaded(entry) || !env) return;
    if (!ids || !xs || !ys) {
        engine::log("%s without touches; ignored", entry);
        return;
    }
    jsize n = env->GetArrayLength(ids);
    if (env->GetArrayLength(xs) < n) n = env->GetArrayLength(xs);
    if (env->GetArrayLength(ys) < n) n = env->GetArrayLength(ys);
    if (n <= 0) return;
    std::vector<jint> id(static_cast<std::size_t>(n));
    std::vector<jfloat> x(static_cast<std::size_t>(n)), y(static_cast<std::size_t>(n));
    env->GetIntArrayRegion(ids, 0, n, id.data());
    env->GetFloatArrayRegion(xs, 0, n, x.data());
    env->GetFloatArrayRegion(ys, 0, n, y.data());
    if (env->ExceptionCheck()) {
        env->ExceptionClear();
        return;
    }
    std::vector<int> plain_ids(id.begin(), id.end());
    to_game(plain_ids.data(), x.data(), y.data(), static_cast<std::size_t>(n));
}

}  // namespace

extern "C" {

JNIEXPORT jint JNI_OnLoad(JavaVM* vm, void* /*reserved*/) {
    // The VM runs it before any native method can be called, but it sets what
    // every entry reads (the services, the VM, the activity), and a second
    // call (the Java host test makes one) could otherwise meet a frame.
    const shell::EntryLock lock;
    if (!java_vm) shell::install_jni_services(activity_commands);
    java_vm = vm;
    JNIEnv* env = nullptr;
    if (vm && vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_4) == JNI_OK) resolve_activity(env);
    return JNI_VERSION_1_4;
}

JNIEXPORT void JNICALL Java_com_detective_game_GameRenderer_nativeInit(JNIEnv* env, jobject, jint width,
                                                                      jint height) {
    const shell::EntryLock lock;
    if (!loaded("native init")) return;
    resolve_activity(env);
    keep_progress_in_files_dir(env);
    shell::prepare_jni_services(env, activity_class);
    shell::native_init(width, height);
}

JNIEXPORT void JNICALL Java_com_detective_game_GameRenderer_nativeRender(JNIEnv*, jobject, jfloat seconds) {
    const shell::EntryLock lock;
    if (!loaded("a frame")) return;
    shell::step_frame(seconds);
}

JNIEXPORT void JNICALL Java_com_detective_game_GameRenderer_nativeOnPause(JNIEnv*, jobject) {
    const shell::EntryLock lock;
    if (!loaded("pause")) return;
    shell::pause();
}

JNIEXPORT void JNICALL Java_com_detective_game_GameRenderer_nativeOnResume(JNIEnv*, jobject) {
    const shell::EntryLock lock;
    if (!loaded("resume")) return;
    shell::resume();
}

JNIEXPORT void JNICALL Java_com_detective_game_GameRenderer_nativeTouchesBegin(JNIEnv* env, jobject, jintArray ids,
                                                                              jfloatArray xs, jfloatArray ys) {
    const shell::EntryLock lock;
    forward_touches(env, ids, xs, ys, shell::touches_began, "touches began");
}

JNIEXPORT void JNICALL Java_com_detective_game_GameRenderer_nativeTouchesMove(JNIEnv* env, jobject, jintArray ids,
                                                                             jfloatArray xs, jfloatArray ys) {
    const shell::EntryLock lock;
    forward_touches(env, ids, xs, ys, shell::touches_moved, "touches moved");
}

JNIEXPORT void JNICALL Java_com_detective_game_GameRenderer_nativeTouchesEnd(JNIEnv* env, jobject, jintArray ids,
                                                                            jfloatArray xs, jfloatArray ys) {
    const shell::EntryLock lock;
    forward_touches(env, ids, xs, ys, shell::touches_ended, "touches ended");
}

JNIEXPORT void JNICALL Java_com_detective_game_GameRenderer_nativeTouchesCancel(JNIEnv* env, jobject,
                                                                               jintArray ids, jfloatArray xs,
                                                                               jfloatArray ys) {
    const shell::EntryLock lock;
    forward_touches(env, ids, xs, ys, shell::touches_cancelled, "touches cancelled");
}

JNIEXPORT void JNICALL Java_com_detective_game_GameRenderer_nativeKeyBack(JNIEnv*, jobject) {
    const shell::EntryLock lock;
    if (!loaded("the Back key")) return;
    shell::key_back();
}

JNIEXPORT jboolean JNICALL Java_com_detective_game_GameRenderer_nativeEnded(JNIEnv*, jobject) {
    const shell::EntryLock lock;
    return shell::ended() ? JNI_TRUE : JNI_FALSE;
}

}  // extern "C"
