/*
 * Forwards each sound request to a static Java method through JNI. The constructor stores the Java
 * VM and fills the method IDs; an ID that stays null turns its request into a no-op. Every later
 * request first asks env() for a usable environment, then makes the Java call, then passes through
 * cleared() so that no exception from it stays pending. Requests without a result share the call()
 * and call_with_name() helpers, while play_effect and stop_effect do the same steps themselves
 * because they deal in handles.
 */
#include "shell/android/activity_audio.h"

#include "engine/log.h"

namespace shell::android {
namespace {

// Ties a Java method's name and JNI signature to the member that receives its ID, so one loop can
// fill them all.
struct Lookup {
    jmethodID* id;
    const char* name;
    const char* signature;
};

}  // namespace

ActivityAudio::ActivityAudio(JNIEnv* env, jclass activity) : activity_(activity) {
    // On this early return vm_ and every method ID are null, so later requests do nothing.
    if (!env || !activity || env->GetJavaVM(&vm_) != JNI_OK) {
        vm_ = nullptr;
        engine::log("sound: no activity to play it; the game goes on in silence");
        return;
    }
    const Lookup methods[] = {
        {&play_effect_, "playEffect", "(Ljava/lang/String;Z)I"},
        {&stop_effect_, "stopEffect", "(I)V"},
        {&stop_all_effects_, "stopAllEffects", "()V"},
        {&pause_all_effects_, "pauseAllEffects", "()V"},
        {&resume_all_effects_, "resumeAllEffects", "()V"},
        {&set_effects_volume_, "setEffectsVolume", "(F)V"},
        {&play_music_, "playMusic", "(Ljava/lang/String;Z)V"},
        {&stop_music_, "stopMusic", "()V"},
        {&pause_music_, "pauseMusic", "()V"},
        {&resume_music_, "resumeMusic", "()V"},
        {&set_music_volume_, "setMusicVolume", "(F)V"},
    };
    std::string missing;
    for (const Lookup& m : methods) {
        *m.id = env->GetStaticMethodID(activity, m.name, m.signature);
        // A failed lookup leaves NoSuchMethodError pending, and the next lookup must not run with
        // an exception pending.
        if (env->ExceptionCheck()) env->ExceptionClear();
        if (!*m.id) missing += std::string(missing.empty() ? "" : ", ") + m.name;
    }
    // Lacking both play methods counts as silence even if others, such as stopMusic, were found.
    if (missing.size() > 0 && !play_effect_ && !play_music_)
        engine::log("sound: GameActivity plays no sound (it has no playEffect or playMusic); the game goes on in "
                    "silence");
    else if (!missing.empty())
        engine::log("sound: GameActivity has no %s; those calls are left out", missing.c_str());
}

JNIEnv* ActivityAudio::env() const {
    JNIEnv* env = nullptr;
    // GetEnv does not attach a thread: on one the VM does not know it fails, and the request is
    // dropped.
    if (!vm_ || vm_->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_4) != JNI_OK || !env) return nullptr;
    if (env->ExceptionCheck()) return nullptr;  // not ours to clear: Java sees it when the entry returns
    return env;
}

void ActivityAudio::cleared(JNIEnv* env, const char* method) {
    if (!env->ExceptionCheck()) return;
    env->ExceptionClear();
    // One flag serves all methods, so after the first throw later ones are cleared without a log
    // line.
    if (!told_a_throw_) engine::log("sound: GameActivity.%s threw; the game goes on", method);
    told_a_throw_ = true;
}

void ActivityAudio::call(jmethodID m, const char* method) {
    JNIEnv* e = m ? env() : nullptr;
    if (!e) return;
    e->CallStaticVoidMethod(activity_, m);
    cleared(e, method);
}

void ActivityAudio::call(jmethodID m, const char* method, float volume) {
    JNIEnv* e = m ? env() : nullptr;
    if (!e) return;
    e->CallStaticVoidMethod(activity_, m, static_cast<jfloat>(volume));
    cleared(e, method);
}

void ActivityAudio::call_with_name(jmethodID m, const char* method, const std::string& name, bool loop) {
    JNIEnv* e = m ? env() : nullptr;
    if (!e) return;
    jstring jname = e->NewStringUTF(name.c_str());
    // A null string comes with a pending OutOfMemoryError, which is cleared here too.
    if (!jname) {
        cleared(e, method);
        return;
    }
    e->CallStaticVoidMethod(activity_, m, jname, loop ? JNI_TRUE : JNI_FALSE);
    cleared(e, method);
    // Without this, local references would pile up until control returns to Java.
    e->DeleteLocalRef(jname);
}

unsigned ActivityAudio::play_effect(const std::string& name, bool loop) {
    JNIEnv* e = play_effect_ ? env() : nullptr;
    if (!e) return 0;
    jstring jname = e->NewStringUTF(name.c_str());
    if (!jname) {
        cleared(e, "playEffect");
        return 0;
    }
    const jint handle = e->CallStaticIntMethod(activity_, play_effect_, jname, loop ? JNI_TRUE : JNI_FALSE);
    // Read before cleared() wipes the exception; after a throw the returned handle means nothing.
    const bool threw = e->ExceptionCheck();
    cleared(e, "playEffect");
    e->DeleteLocalRef(jname);
    // A negative handle also becomes 0: a cast of -1 would otherwise give 4294967295.
    return !threw && handle > 0 ? static_cast<unsigned>(handle) : 0;
}

void ActivityAudio::stop_effect(unsigned handle) {
    // Handle 0 is what play_effect returns when nothing plays, so there is nothing to stop.
    JNIEnv* e = stop_effect_ && handle != 0 ? env() : nullptr;
    if (!e) return;
    e->CallStaticVoidMethod(activity_, stop_effect_, static_cast<jint>(handle));
    cleared(e, "stopEffect");
}

void ActivityAudio::stop_all_effects() { call(stop_all_effects_, "stopAllEffects"); }
void ActivityAudio::pause_all_effects() { call(pause_all_effects_, "pauseAllEffects"); }
void ActivityAudio::resume_all_effects() { call(resume_all_effects_, "resumeAllEffects"); }
void ActivityAudio::set_effects_volume(float volume) { call(set_effects_volume_, "setEffectsVolume", volume); }
void ActivityAudio::play_music(const std::string& name, bool loop) {
    call_with_name(play_music_, "playMusic", name, loop);
}
void ActivityAudio::stop_music() { call(stop_music_, "stopMusic"); }
void ActivityAudio::pause_music() { call(pause_music_, "pauseMusic"); }
void ActivityAudio::resume_music() { call(resume_music_, "resumeMusic"); }
void ActivityAudio::set_music_volume(float volume) { call(set_music_volume_, "setMusicVolume", volume); }

}  // namespace shell::android
