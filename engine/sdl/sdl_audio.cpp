/*
 * Plays sound effects and one music track through SDL_mixer, and lets the game go on silent when
 * no audio device opens. Sounds are loaded by name on first use and cached until `close`, failures
 * included. Music asked for before `open` is remembered and started by it; effects asked for then
 * are dropped. Volumes and the mute flag are kept here whether or not the device is open, and
 * `open` hands the resulting levels to the mixer.
 */
#include "engine/sdl/sdl_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string_view>
#include <vector>

#include "engine/log.h"

namespace engine::sdl {
namespace {

// The most effects that sound at once; with all of them busy, `play_effect` logs and returns 0.
constexpr int effect_channels = 32;

// Maps 0..1 to the mixer's 0..128, rounded: 0.3 gives 38.4, so 38. A NaN or infinity counts as
// full volume, since clamping would let a NaN through to `lround`.
int mixer_volume(float volume) {
    if (!std::isfinite(volume)) volume = 1.0f;
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

// The music's kind by its file name's extension, as the mixer tells it from a
// path; anything else it finds out from the bytes.
Mix_MusicType music_type(const std::string& name) {
    // The match is case-sensitive: "a.MP3" falls through to MUS_NONE.
    const auto ends = [&](std::string_view suffix) {
        return name.size() >= suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0;
    };
    if (ends(".mp3")) return MUS_MP3;
    if (ends(".ogg")) return MUS_OGG;
    if (ends(".wav")) return MUS_WAV;
    return MUS_NONE;
}

bool plain_name(const std::string& name) {
    return !name.empty() && name.find('/') == std::string::npos && name.find('\\') == std::string::npos;
}

// While SDL looks for a device, the sound libraries underneath print their
// own complaints on stderr; the game says it in one log line instead.
class QuietStderr {
public:
    QuietStderr() {
        // Flushed first, so that text buffered before the switch still reaches the real stderr.
        std::fflush(stderr);
        saved_ = dup(STDERR_FILENO);
        const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (saved_ >= 0 && null >= 0) dup2(null, STDERR_FILENO);
        // Descriptor 2 is by now its own duplicate of /dev/null, so this one is no longer needed.
        if (null >= 0) ::close(null);
    }
    ~QuietStderr() {
        if (saved_ < 0) return;
        // Flushed while stderr still leads to /dev/null, or buffered complaints would come out
        // after the restore.
        std::fflush(stderr);
        dup2(saved_, STDERR_FILENO);
        ::close(saved_);
    }
    // A copy would restore and close the same saved descriptor a second time.
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

private:
    int saved_ = -1;
};

}  // namespace

SdlAudio::~SdlAudio() { close(); }

bool SdlAudio::open() {
    if (open_) return true;
    bool failed = false;
    std::string failure;
    {
        // Lives only in this block: stderr is back before anything below logs.
        QuietStderr quiet;
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            failed = true;
            failure = SDL_GetError();
        } else {
            audio_subsystem_ = true;
            Mix_Init(MIX_INIT_MP3);
            if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
                failed = true;
                // The error text is copied before the clean-up calls, which could replace it.
                failure = Mix_GetError();
                Mix_Quit();
                SDL_QuitSubSystem(SDL_INIT_AUDIO);
                audio_subsystem_ = false;
            }
        }
    }
    if (failed) {
        log("no audio device (%s); the game goes on without sound", failure.c_str());
        // From here `play_music` stops remembering requests, as no device is there to start them.
        failed_ = true;
        pending_music_.clear();
        return false;
    }
    // The channels must exist before the volume is set, as -1 reaches only those allocated.
    Mix_AllocateChannels(effect_channels);
    // Set before the pending music is played, or `play_music` would only queue it again.
    open_ = true;
    Mix_Volume(-1, effects_level());
    Mix_VolumeMusic(music_level());
    if (!pending_music_.empty()) {
        const std::string name = std::move(pending_music_);
        pending_music_.clear();
        play_music(name, pending_loop_);
        if (pending_paused_) pause_music();
    }
    return true;
}

void SdlAudio::close() {
    if (!open_) return;
    // Everything is halted before its data is freed, and the music's bytes go only after the
    // `Mix_Music` objects that read from them.
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    for (auto& [name, c] : chunks_)
        if (c) Mix_FreeChunk(c);
    for (auto& [name, m] : musics_)
        if (m) Mix_FreeMusic(m);
    chunks_.clear();
    musics_.clear();
    music_bytes_.clear();
    Mix_CloseAudio();
    Mix_Quit();
    if (audio_subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    audio_subsystem_ = false;
    open_ = false;
}

Mix_Chunk* SdlAudio::chunk(const std::string& name) {
    auto it = chunks_.find(name);
    if (it != chunks_.end()) return it->second;
    Mix_Chunk* c = nullptr;
    if (!plain_name(name)) log("sound \"%s\" is not a plain file name; skipped", name.c_str());
    else if (const auto bytes = content_reader().read(content_file(name)); !bytes)
        log("sound \"%s\" cannot be read or decoded (Couldn't open %s); skipped", name.c_str(),
            content_path(name).c_str());
    else if (!(c = Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size())), 1)))
        log("sound \"%s\" cannot be read or decoded (%s); skipped", name.c_str(), Mix_GetError());
    // A null is cached too, so a bad name is logged and tried once, not at every play. The file's
    // bytes can go when this returns, because the mixer has decoded the whole effect into the
    // chunk.
    chunks_.emplace(name, c);
    return c;
}

Mix_Music* SdlAudio::music(const std::string& name) {
    auto it = musics_.find(name);
    if (it != musics_.end()) return it->second;
    Mix_Music* m = nullptr;
    std::vector<unsigned char> bytes;
    if (!plain_name(name)) {
        log("music \"%s\" is not a plain file name; skipped", name.c_str());
    } else if (auto read = content_reader().read(content_file(name)); !read) {
        log("music \"%s\" cannot be read or decoded (Couldn't open %s); skipped", name.c_str(),
            content_path(name).c_str());
    } else {
        // The mixer streams music from its bytes as it plays: they stay while it does.
        bytes = std::move(*read);
        SDL_RWops* from = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
        if (!(m = Mix_LoadMUSType_RW(from, music_type(name), 1)))
            log("music \"%s\" cannot be read or decoded (%s); skipped", name.c_str(), Mix_GetError());
    }
    // Moving the vector hands over its buffer without relocating it, so the address the mixer
    // streams from stays valid.
    if (m) music_bytes_.emplace(name, std::move(bytes));
    musics_.emplace(name, m);
    return m;
}

// Counts the names asked for so far, not the files that exist; a name used both as effect and as
// music counts twice.
SdlAudio::SoundCount SdlAudio::sound_count() const {
    SoundCount n;
    for (const auto& [name, c] : chunks_) ++(c ? n.found : n.missing);
    for (const auto& [name, m] : musics_) ++(m ? n.found : n.missing);
    return n;
}

bool SdlAudio::preload_effect(const std::string& name) { return open_ && chunk(name) != nullptr; }

unsigned SdlAudio::play_effect(const std::string& name, bool loop) {
    if (!open_) return 0;
    Mix_Chunk* c = chunk(name);
    if (!c) return 0;
    // Channel -1 takes any free one. The loop count is of repeats after the first play, so 0 plays
    // once; for music, 1 does.
    const int channel = Mix_PlayChannel(-1, c, loop ? -1 : 0);
    if (channel < 0) {
        log("sound \"%s\" not played: %s", name.c_str(), Mix_GetError());
        return 0;
    }
    Mix_Volume(channel, effects_level());
    // Replaces the channel's former owner. If handle 5 played on channel 3 and handle 9 now does,
    // `stop_effect(5)` finds no match and leaves the new sound alone.
    channel_handles_[channel] = next_id_;
    return next_id_++;
}

void SdlAudio::stop_effect(unsigned handle) {
    if (!open_ || handle == 0) return;
    for (const auto& [channel, owner] : channel_handles_) {
        if (owner != handle) continue;
        if (Mix_Playing(channel)) Mix_HaltChannel(channel);
        return;
    }
}

void SdlAudio::stop_all_effects() {
    if (open_) Mix_HaltChannel(-1);
}

void SdlAudio::pause_all_effects() {
    if (open_) Mix_Pause(-1);
}

void SdlAudio::resume_all_effects() {
    if (open_) Mix_Resume(-1);
}

void SdlAudio::set_effects_volume(float volume) {
    if (!std::isfinite(volume)) return;
    effects_volume_ = std::clamp(volume, 0.0f, 1.0f);
    if (open_) Mix_Volume(-1, effects_level());
}

void SdlAudio::play_music(const std::string& name, bool loop) {
    if (!open_) {
        if (!failed_) {
            pending_music_ = name;
            pending_loop_ = loop;
            // A new request drops an earlier pause: pause then play starts sounding at `open`,
            // play then pause starts paused.
            pending_paused_ = false;
        }
        return;
    }
    Mix_Music* m = music(name);
    if (!m) return;
    if (Mix_PlayMusic(m, loop ? -1 : 1) != 0) log("music \"%s\" not played: %s", name.c_str(), Mix_GetError());
}

void SdlAudio::stop_music() {
    // Forgets queued music as well, so that `open` does not start what was stopped before it.
    pending_music_.clear();
    if (open_) Mix_HaltMusic();
}

void SdlAudio::pause_music() {
    pending_paused_ = true;
    if (open_) Mix_PauseMusic();
}

void SdlAudio::resume_music() {
    pending_paused_ = false;
    if (open_) Mix_ResumeMusic();
}

void SdlAudio::set_music_volume(float volume) {
    if (!std::isfinite(volume)) return;
    music_volume_ = std::clamp(volume, 0.0f, 1.0f);
    if (open_) Mix_VolumeMusic(music_level());
}

// Muting leaves the stored volume untouched, so unmuting brings back the latest one, even if it
// was set while muted.
int SdlAudio::effects_level() const { return muted_ ? 0 : mixer_volume(effects_volume_); }

int SdlAudio::music_level() const { return muted_ ? 0 : mixer_volume(music_volume_); }

void SdlAudio::set_muted(bool muted) {
    muted_ = muted;
    if (!open_) return;
    Mix_Volume(-1, effects_level());
    Mix_VolumeMusic(music_level());
}

bool SdlAudio::effects_playing() const { return open_ && Mix_Playing(-1) > 0; }

// Paused music still counts as playing, as do paused effects above.
bool SdlAudio::music_playing() const { return open_ && Mix_PlayingMusic() != 0; }

}  // namespace engine::sdl
