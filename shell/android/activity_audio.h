#pragma once
// The game's sound on Android, played by the app's Java side: effects and
// music go to static methods of the activity class (the app plays them with
// its SoundPool and MediaPlayer), each looked up once when the activity is
// found. Every method is optional: one the activity lacks is not called, and
// one line in the log names what is missing (an activity with none gives a
// game in silence). Called on the GL thread, inside the library's entries.
//
//     static int  playEffect(String name, boolean loop)   a handle > 0, or 0
//     static void stopEffect(int handle)
//     static void stopAllEffects(), pauseAllEffects(), resumeAllEffects()
//     static void setEffectsVolume(float volume)
//     static void playMusic(String name, boolean loop)
//     static void stopMusic(), pauseMusic(), resumeMusic()
//     static void setMusicVolume(float volume)

#include <jni.h>

#include <string>

#include "engine/services.h"

namespace shell::android {

class ActivityAudio : public engine::Audio {
public:
    // Looks the methods up on `activity` (a global reference the caller keeps).
    ActivityAudio(JNIEnv* env, jclass activity);

    unsigned play_effect(const std::string& name, bool loop) override;
    void stop_effect(unsigned handle) override;
    void stop_all_effects() override;
    void pause_all_effects() override;
    void resume_all_effects() override;
    void set_effects_volume(float volume) override;
    void play_music(const std::string& name, bool loop) override;
    void stop_music() override;
    void pause_music() override;
    void resume_music() override;
    void set_music_volume(float volume) override;

private:
    // The current thread's JNI environment, with no Java exception pending;
    // null when there is none (nothing is called then).
    JNIEnv* env() const;
    // After a call: a Java exception it threw is cleared (and logged once).
    void cleared(JNIEnv* env, const char* method);
    void call(jmethodID m, const char* method);
    void call(jmethodID m, const char* method, float volume);
    void call_with_name(jmethodID m, const char* method, const std::string& name, bool loop);

    JavaVM* vm_ = nullptr;
    jclass activity_ = nullptr;
    jmethodID play_effect_ = nullptr, stop_effect_ = nullptr, stop_all_effects_ = nullptr,
              pause_all_effects_ = nullptr, resume_all_effects_ = nullptr, set_effects_volume_ = nullptr,
              play_music_ = nullptr, stop_music_ = nullptr, pause_music_ = nullptr, resume_music_ = nullptr,
              set_music_volume_ = nullptr;
    bool told_a_throw_ = false;
};

}  // namespace shell::android
