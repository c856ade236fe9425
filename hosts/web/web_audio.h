#pragma once
// The game's sound in a browser: Web Audio, through the functions of
// sound.js. Effects and music are decoded by the browser from the packed
// content the first time they are asked for; an effect asked for while its
// sound still decodes starts once it is ready (unless it was stopped first).
//
// Browsers start sound only after a gesture: until the page's first touch,
// click or key the sound is held (the music and any loop start then, from
// their beginning; a one-off effect asked for before it is dropped). A page
// whose sound is blocked or muted plays on all the same.

#include <set>
#include <string>

#include "engine/services.h"

namespace web {

class WebAudio : public engine::Audio {
public:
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
    // The content file of a sound; empty (and one log line per name) when it is missing.
    std::string path_of(const std::string& name);
    std::set<std::string> missing_;
};

}  // namespace web
