/*
 * Resolves sound names to content files and passes the paths on to the C functions of sound.js.
 * Both play calls go through the same lookup, whose empty result means there is nothing to play.
 * The only state kept here is the set of names already reported missing.
 */
#include "hosts/web/web_audio.h"

#include <sys/stat.h>

#include "engine/log.h"

// sound.js
extern "C" {
unsigned web_sound_play(const char* path, int loop, int music);
void web_sound_stop(unsigned handle);
void web_sound_effects(int what);  // 0 stop, 1 pause, 2 resume
void web_sound_music(int what);    // 0 stop, 1 pause, 2 resume
void web_sound_volume(int music, float volume);
}

namespace web {

std::string WebAudio::path_of(const std::string& name) {
    const std::string path = engine::content_path(name);
    struct stat st {};
    // An empty name or one with a slash counts as missing, whatever the stat would find.
    const bool plain = !name.empty() && name.find('/') == std::string::npos;
    if (plain && stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) return path;
    // insert reports true only for a new name, which limits the log to its first miss.
    if (missing_.insert(name).second) engine::log("sound \"%s\" not found in the page's content; skipped", name.c_str());
    return {};
}

unsigned WebAudio::play_effect(const std::string& name, bool loop) {
    const std::string path = path_of(name);
    // Handle 0 stands for no sound; stop_effect ignores it, so a caller may hand back the result
    // unchecked.
    return path.empty() ? 0 : web_sound_play(path.c_str(), loop ? 1 : 0, 0);
}

void WebAudio::stop_effect(unsigned handle) {
    if (handle != 0) web_sound_stop(handle);
}

void WebAudio::stop_all_effects() { web_sound_effects(0); }
void WebAudio::pause_all_effects() { web_sound_effects(1); }
void WebAudio::resume_all_effects() { web_sound_effects(2); }
void WebAudio::set_effects_volume(float volume) { web_sound_volume(0, volume); }

void WebAudio::play_music(const std::string& name, bool loop) {
    const std::string path = path_of(name);
    if (path.empty()) {
        // A missing track silences the music instead of leaving the previous one playing.
        web_sound_music(0);
        return;
    }
    web_sound_play(path.c_str(), loop ? 1 : 0, 1);
}

void WebAudio::stop_music() { web_sound_music(0); }
void WebAudio::pause_music() { web_sound_music(1); }
void WebAudio::resume_music() { web_sound_music(2); }
void WebAudio::set_music_volume(float volume) { web_sound_volume(1, volume); }

}  // namespace web
