// The test's stand-in for the game's library. Loaded as libdetective.so by
// the app's own GameActivity, it takes the renderer's entries and writes
// down each call (the entry, its touches, the Java thread it came on) for
// the test to read back through com.detective.game.apptest.Recorder. Like
// the game's library, its JNI_OnLoad looks up the activity's static methods
// by name and signature, and its nativeInit asks the activity for its files
// folder and its assets.

#include <jni.h>

#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

namespace {

// One row of the lookup table that JNI_OnLoad walks. The signature is a JNI descriptor and must
// match the Java declaration exactly: "(Ljava/lang/String;Z)I" takes a String and a boolean and
// returns an int.
struct Method {
    const char* name;
    const char* signature;
};

// What the game's library calls on GameActivity.
constexpr Method activity_methods[] = {
    {"openURL", "(Ljava/lang/String;)V"},
    {"filesDir", "()Ljava/lang/String;"},
    {"assets", "()Landroid/content/res/AssetManager;"},
    {"playEffect", "(Ljava/lang/String;Z)I"},
    {"stopEffect", "(I)V"},
    {"stopAllEffects", "()V"},
    {"pauseAllEffects", "()V"},
    {"resumeAllEffects", "()V"},
    {"setEffectsVolume", "(F)V"},
    {"playMusic", "(Ljava/lang/String;Z)V"},
    {"stopMusic", "()V"},
    {"pauseMusic", "()V"},
    {"resumeMusic", "()V"},
    {"setMusicVolume", "(F)V"},
};

// Guards calls and ended, which the renderer's entries and the test may touch from different
// threads. It is not recursive and record() locks it, so nothing may call record() while holding
// it. The variables below ended are written only in JNI_OnLoad.
std::mutex mutex;
std::vector<std::string> calls;
// Filled in by JNI_OnLoad as name and signature run together, separated by ", ". Empty means every
// lookup succeeded.
std::string missing_methods;
bool ended = false;
// FindClass gives a local reference that dies when JNI_OnLoad returns, so a global one is kept. It
// also keeps the class loaded, and with it the method IDs below valid.
jclass activity = nullptr;  // global reference
jmethodID files_dir = nullptr;
jmethodID assets = nullptr;

// Returns whether a Java exception was pending, after printing and clearing it. Most JNI calls are
// not allowed while one is pending, so this runs after each call that may throw and before the
// next one.
bool cleared(JNIEnv* env) {
    if (!env->ExceptionCheck()) return false;
    env->ExceptionDescribe();
    env->ExceptionClear();
    return true;
}

// Null becomes "null", and a string whose characters cannot be had becomes "?", so a recorded line
// always has something in that place. The reference stays the caller's to delete.
std::string text(JNIEnv* env, jstring s) {
    if (!s) return "null";
    const char* chars = env->GetStringUTFChars(s, nullptr);
    std::string out = chars ? chars : "?";
    if (chars) env->ReleaseStringUTFChars(s, chars);
    return out;
}

// The name of the Java thread that made the call.
std::string thread_name(JNIEnv* env) {
    jclass thread = env->FindClass("java/lang/Thread");
    if (cleared(env) || !thread) return "?";
    jmethodID current = env->GetStaticMethodID(thread, "currentThread", "()Ljava/lang/Thread;");
    // Each step runs only if the one before left no exception and gave a result. A failed lookup
    // is cleared here and leaves the later values null, so the name ends as "null"; a throw from
    // getName itself gives "?".
    jmethodID get_name = cleared(env) ? nullptr : env->GetMethodID(thread, "getName", "()Ljava/lang/String;");
    jobject t = !cleared(env) && current && get_name ? env->CallStaticObjectMethod(thread, current) : nullptr;
    auto name = !cleared(env) && t ? static_cast<jstring>(env->CallObjectMethod(t, get_name)) : nullptr;
    std::string out = cleared(env) ? "?" : text(env, name);
    if (name) env->DeleteLocalRef(name);
    if (t) env->DeleteLocalRef(t);
    env->DeleteLocalRef(thread);
    return out;
}

void record(JNIEnv* env, const std::string& what) {
    // The thread's name is asked for before the lock is taken, so no call into Java runs while the
    // mutex is held.
    std::string line = what + " on " + thread_name(env);
    const std::lock_guard<std::mutex> lock(mutex);
    calls.push_back(line);
}

// %g keeps six significant digits and drops trailing zeros: 300.0 gives "300", 100.5 gives "100.5"
// and 1234.567 gives "1234.57". Expected lines in a test must be written the same way.
std::string number(float v) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g", static_cast<double>(v));
    return buffer;
}

// "began ids 0,7 xs 100.5,300 ys 200.25,400"
void record_touches(JNIEnv* env, const char* entry, jintArray ids, jfloatArray xs, jfloatArray ys) {
    // GetArrayLength must not be given null. The bad call is still recorded, so the test sees it.
    if (!ids || !xs || !ys) {
        record(env, std::string(entry) + " without arrays");
        return;
    }
    const jsize n = env->GetArrayLength(ids);
    // Checked before the copies below, which read n elements from each array and would throw on a
    // shorter one.
    if (env->GetArrayLength(xs) != n || env->GetArrayLength(ys) != n) {
        record(env, std::string(entry) + " with arrays of different lengths");
        return;
    }
    std::vector<jint> id(static_cast<std::size_t>(n));
    std::vector<jfloat> x(static_cast<std::size_t>(n)), y(static_cast<std::size_t>(n));
    env->GetIntArrayRegion(ids, 0, n, id.data());
    env->GetFloatArrayRegion(xs, 0, n, x.data());
    env->GetFloatArrayRegion(ys, 0, n, y.data());
    std::string line = entry;
    const char* lists[] = {" ids ", " xs ", " ys "};
    // Pass 0 writes the ids, pass 1 the xs and pass 2 the ys. With no touches the three labels are
    // still written, with nothing after them.
    for (int list = 0; list < 3; ++list) {
        line += lists[list];
        for (jsize i = 0; i < n; ++i) {
            if (i > 0) line += ",";
            line += list == 0 ? std::to_string(id[static_cast<std::size_t>(i)])
                              : number((list == 1 ? x : y)[static_cast<std::size_t>(i)]);
        }
    }
    record(env, line);
}

// The activity's answer to a static method returning an object, as a string.
std::string ask_activity(JNIEnv* env, jmethodID method, bool asset_manager) {
    // Either is null when its lookup in JNI_OnLoad failed; the recorded line then says so in place
    // of an answer.
    if (!activity || !method) return "no method";
    jobject answer = env->CallStaticObjectMethod(activity, method);
    if (cleared(env)) return "threw";
    if (!answer) return "null";
    std::string out;
    // An asset manager is not a string, so it is asked for one through folderForTests, looked up
    // on the object's own class. If that method is missing, the call is skipped and the pending
    // exception turns the answer into "threw".
    if (asset_manager) {
        jclass c = env->GetObjectClass(answer);
        jmethodID folder = env->GetMethodID(c, "folderForTests", "()Ljava/lang/String;");
        auto s = folder ? static_cast<jstring>(env->CallObjectMethod(answer, folder)) : nullptr;
        out = cleared(env) ? "threw" : text(env, s);
        if (s) env->DeleteLocalRef(s);
        env->DeleteLocalRef(c);
    } else {
        // The cast holds only for a method that returns a String, so asset_manager must be true
        // for any other.
        out = text(env, static_cast<jstring>(answer));
    }
    env->DeleteLocalRef(answer);
    return out;
}

}  // namespace

extern "C" {

JNIEXPORT jint JNI_OnLoad(JavaVM* vm, void*) {
    JNIEnv* env = nullptr;
    if (vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_4) != JNI_OK) return JNI_ERR;
    jclass local = env->FindClass("com/detective/game/GameActivity");
    if (cleared(env) || !local) {
        // The load still succeeds, so that the test can read what was missing through
        // missingActivityMethods.
        missing_methods = "the class itself";
    } else {
        activity = static_cast<jclass>(env->NewGlobalRef(local));
        env->DeleteLocalRef(local);
        for (const Method& m : activity_methods) {
            jmethodID id = env->GetStaticMethodID(activity, m.name, m.signature);
            // The exception of a failed lookup is cleared here, so the loop goes on and lists
            // every missing method, not just the first.
            if (cleared(env) || !id) missing_methods += std::string(missing_methods.empty() ? "" : ", ") + m.name + m.signature;
            if (std::string(m.name) == "filesDir") files_dir = id;
            if (std::string(m.name) == "assets") assets = id;
        }
    }
    record(env, "loaded");
    return JNI_VERSION_1_4;
}

JNIEXPORT void JNICALL Java_com_detective_game_GameRenderer_nativeInit(JNIEnv* env, jobject, jint width, jint height) {
    record(env, "init " + std::to_string(width) + "x" + std::to_string(height) + " files " +
                    ask_activity(env, files_dir, false) + " assets " + ask_activity(env, assets, true));
}

JNIEXPORT void JNICALL Java_com_detective_game_GameRenderer_nativeRender(JNIEnv* env, jobject, jfloat seconds) {
    record(env, "render " + number(seconds));
}

JNIEXPORT void JNICALL Java_com_detective_game_GameRenderer_nativeOnPause(JNIEnv* env, jobject) {
    record(env, "pause");
}

JNIEXPORT void JNICALL Java_com_detective_game_GameRenderer_nativeOnResume(JNIEnv* env, jobject) {
    record(env, "resume");
}

JNIEXPORT void JNICALL Java_com_detective_game_GameRenderer_nativeTouchesBegin(JNIEnv* env, jobject, jintArray ids,
                                                                              jfloatArray xs, jfloatArray ys) {
    record_touches(env, "began", ids, xs, ys);
}

JNIEXPORT void JNICALL Java_com_detective_game_GameRenderer_nativeTouchesMove(JNIEnv* env, jobject, jintArray ids,
                                                                             jfloatArray xs, jfloatArray ys) {
    record_touches(env, "moved", ids, xs, ys);
}

JNIEXPORT void JNICALL Java_com_detective_game_GameRenderer_nativeTouchesEnd(JNIEnv* env, jobject, jintArray ids,
                                                                            jfloatArray xs, jfloatArray ys) {
    record_touches(env, "ended", ids, xs, ys);
}

JNIEXPORT void JNICALL Java_com_detective_game_GameRenderer_nativeTouchesCancel(JNIEnv* env, jobject, jintArray ids,
                                                                               jfloatArray xs, jfloatArray ys) {
    record_touches(env, "cancelled", ids, xs, ys);
}

JNIEXPORT void JNICALL Java_com_detective_game_GameRenderer_nativeKeyBack(JNIEnv* env, jobject) {
    record(env, "back");
}

JNIEXPORT jboolean JNICALL Java_com_detective_game_GameRenderer_nativeEnded(JNIEnv* env, jobject) {
    bool answer;
    {
        // The answer is copied out in a block of its own because record() below locks the same
        // mutex.
        const std::lock_guard<std::mutex> lock(mutex);
        answer = ended;
    }
    record(env, answer ? "ended? yes" : "ended? no");
    return answer ? JNI_TRUE : JNI_FALSE;
}

// ------------------------------------------------- the test's side: Recorder

JNIEXPORT jobjectArray JNICALL Java_com_detective_game_apptest_Recorder_take(JNIEnv* env, jclass) {
    std::vector<std::string> taken;
    {
        const std::lock_guard<std::mutex> lock(mutex);
        // The swap empties the log, so each line is handed out once and the next take starts after
        // it. The Java strings are built after the lock is released, so entries recording
        // meanwhile do not wait for them.
        taken.swap(calls);
    }
    jclass string_class = env->FindClass("java/lang/String");
    jobjectArray out = env->NewObjectArray(static_cast<jsize>(taken.size()), string_class, nullptr);
    env->DeleteLocalRef(string_class);
    if (!out) return nullptr;
    for (std::size_t i = 0; i < taken.size(); ++i) {
        jstring s = env->NewStringUTF(taken[i].c_str());
        if (!s) return nullptr;
        env->SetObjectArrayElement(out, static_cast<jsize>(i), s);
        // Deleted on every turn, or a long log would fill the table of local references before the
        // method returns.
        env->DeleteLocalRef(s);
    }
    return out;
}

// The answer stays in force for every later nativeEnded until it is set again; it begins as false.
JNIEXPORT void JNICALL Java_com_detective_game_apptest_Recorder_answerEnded(JNIEnv*, jclass, jboolean answer) {
    const std::lock_guard<std::mutex> lock(mutex);
    ended = answer == JNI_TRUE;
}

JNIEXPORT jstring JNICALL Java_com_detective_game_apptest_Recorder_missingActivityMethods(JNIEnv* env, jclass) {
    return env->NewStringUTF(missing_methods.c_str());
}

}  // extern "C"
