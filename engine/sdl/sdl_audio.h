#pragma once
// Sound on the desktop: effects and background music through SDL2_mixer.
//
// Sounds are found by file name in the content (engine::content_file) and read
// through the content reader, as every other content file is.
// Effects are decoded once and kept by name; a sound that cannot be decoded is
// skipped with one log line. Without an audio device the game stays silent:
// one log line when opening fails, and every call afterwards does nothing.
//
// A host may open the device late (after its first frame, so the window shows
// sooner): until then the music asked for, its volume and whether it is paused
// are kept and take effect when the device opens; effects are not played.
//
// The player may mute the sound (the host's key for it): the music and the
// effects go on playing silent, and the game's own calls are kept as they
// come, so a volume the game sets while muted is the one heard once unmuted.

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/services.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace engine::sdl {

class SdlAudio : public Audio {
public:
    SdlAudio() = default;
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    // Opens the audio device (SDL's audio subsystem and the mixer). Returns
    // false, after one log line, when there is none; the object then stays silent.
    bool open();
    bool is_open() const { return open_; }
    // Frees every sound and closes the device.
    void close();

    // An effect's id (non-zero) while it plays; 0 when nothing was played.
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

    // The player's mute, over the game's volumes (which it leaves as the game
    // set them); before the device opens too.
    void set_muted(bool muted);
    bool muted() const { return muted_; }

    // Decodes an effect into the cache without playing it; false if it cannot be decoded.
    bool preload_effect(const std::string& name);
    // Whether any effect channel is sounding (paused ones count).
    bool effects_playing() const;
    bool music_playing() const;
    // The effects and music asked for since the device opened: decoded, and
    // missing or undecodable.
    struct SoundCount {
        std::size_t found = 0, missing = 0;
    };
    SoundCount sound_count() const;

private:
    Mix_Chunk* chunk(const std::string& name);
    Mix_Music* music(const std::string& name);
    // The mixer's volumes: the game's, or none while muted.
    int effects_level() const;
    int music_level() const;

    bool open_ = false;
    bool failed_ = false;  // no device: silent for good
    bool audio_subsystem_ = false;
    // The music asked for before the device was open.
    std::string pending_music_;
    bool pending_loop_ = false;
    bool pending_paused_ = false;
    std::unordered_map<std::string, Mix_Chunk*> chunks_;  // null: could not be decoded
    std::unordered_map<std::string, Mix_Music*> musics_;  // null: could not be decoded
    // The file of each music decoded: the mixer reads it as the music plays.
    std::unordered_map<std::string, std::vector<unsigned char>> music_bytes_;
    unsigned next_id_ = 1;
    // The handle of the effect each mixer channel was last given.
    std::unordered_map<int, unsigned> channel_handles_;
    float effects_volume_ = 1.0f;
    float music_volume_ = 1.0f;
    bool muted_ = false;
};

}  // namespace engine::sdl
