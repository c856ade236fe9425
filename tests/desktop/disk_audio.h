#pragma once
// SDL's disk audio driver for the mixer tests: the mix goes into a raw file
// (16-bit stereo, 44.1 kHz), which the tests read back.

#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>

namespace desktop_test {

// A raw output file of this process in the test's temporary folder.
inline std::string raw_audio_file(const std::string& what) {
    return (std::filesystem::path(::testing::TempDir()) /
            ("detective-" + what + "-" + std::to_string(getpid()) + ".raw"))
        .string();
}

// SDL's next audio device is the disk driver writing into `file`, waiting
// `delay_ms` between buffers (1 is much faster than real time).
inline void use_disk_audio(const std::string& file, const char* delay_ms) {
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    setenv("SDL_DISKAUDIODELAY", delay_ms, 1);
}

// SDL's own choice of audio driver again.
inline void forget_audio_driver() {
    unsetenv("SDL_AUDIODRIVER");
    unsetenv("SDL_DISKAUDIOFILE");
    unsetenv("SDL_DISKAUDIODELAY");
}

// The file's size; 0 while it is not there.
inline std::uintmax_t file_size(const std::string& p) {
    std::error_code ec;
    const auto n = std::filesystem::file_size(p, ec);
    return ec ? 0 : n;
}

// Holds SDL's mixing thread still while it lives (between two of its buffers),
// so that what plays changes only by what the game asks, however fast or slow
// that thread would run on a busy machine. The mixer opens its device through
// SDL_OpenAudioDevice without saying which: the one playing is found by its status.
class HeldMixing {
public:
    HeldMixing() {
        for (SDL_AudioDeviceID id = 1; id < 64 && id_ == 0; ++id)
            if (SDL_GetAudioDeviceStatus(id) == SDL_AUDIO_PLAYING) id_ = id;
        if (id_ != 0) SDL_LockAudioDevice(id_);
    }
    ~HeldMixing() {
        if (id_ != 0) SDL_UnlockAudioDevice(id_);
    }
    HeldMixing(const HeldMixing&) = delete;
    HeldMixing& operator=(const HeldMixing&) = delete;
    bool held() const { return id_ != 0; }

private:
    SDL_AudioDeviceID id_ = 0;
};

// Whether bytes [from, to) of the file (to its end by default) hold anything but silence.
inline bool sound_between(const std::string& file, std::uintmax_t from,
                          std::uintmax_t to = std::numeric_limits<std::uintmax_t>::max()) {
    std::ifstream in(file, std::ios::binary);
    in.seekg(static_cast<std::streamoff>(from));
    char c;
    for (std::uintmax_t at = from; at < to && in.get(c); ++at)
        if (c != 0) return true;
    return false;
}

}  // namespace desktop_test
