// Sound through SDL2_mixer on SDL's disk audio driver: every sound of the
// content decodes and is really mixed into the output file; the arrest's
// sounds over the music cannot clip wherever they start; the player's mute
// silences the mix and gives back the game's volumes; no device and
// undecodable files leave the game silent with a log line.

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "engine/headless/recording_services.h"
#include "engine/sdl/sdl_audio.h"
#include "hosts/desktop/host.h"
#include "tests/desktop/disk_audio.h"

namespace {

namespace fs = std::filesystem;
using desktop_test::file_size;
using desktop_test::sound_between;

// The sounds the manifest lists (".mp3" and ".wav").
std::vector<std::string> manifest_sounds() {
    std::ifstream in(std::string(DETECTIVE_ASSETS_DIR) + "/manifest.txt");
    std::vector<std::string> out;
    for (std::string l; std::getline(in, l);) {
        std::istringstream words(l);
        std::string kind, name;
        if (!(words >> kind >> name) || kind != "sound" || name.size() < 3 || name.front() != '"') continue;
        name = name.substr(1, name.find('"', 1) - 1);
        const std::string ext = name.size() > 4 ? name.substr(name.size() - 4) : "";
        if (ext == ".mp3" || ext == ".wav") out.push_back(name);
    }
    return out;
}

class SdlAudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::set_content_root(DETECTIVE_ASSETS_DIR);
        engine::Services s;
        s.log = &log_;
        engine::install_services(s);
    }
    void TearDown() override {
        engine::install_services({});
        desktop_test::forget_audio_driver();
    }
    engine::headless::RecordingLog log_;
};

// Waits until the mixer has nothing left to play and the driver has written
// sound after `from`; false if that does not happen within a generous while
// (a guard against hanging, not a measure of time).
bool mixed_and_quiet(const engine::sdl::SdlAudio& audio, const std::string& file, std::uintmax_t from) {
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while ((audio.effects_playing() || audio.music_playing()) && std::chrono::steady_clock::now() < give_up)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    while (!sound_between(file, from) && std::chrono::steady_clock::now() < give_up)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return sound_between(file, from) && !audio.effects_playing() && !audio.music_playing();
}

TEST_F(SdlAudioTest, EverySoundOfTheContentDecodesAndIsMixedIntoTheOutput) {
    const auto sounds = manifest_sounds();
    ASSERT_GE(sounds.size(), 5u) << "the manifest lists the game's sounds";
    const std::string out = desktop_test::raw_audio_file("mixed");
    fs::remove(out);
    desktop_test::use_disk_audio(out, "1");  // a millisecond a buffer: much faster than real time

    engine::sdl::SdlAudio audio;
    ASSERT_TRUE(audio.open()) << ::testing::PrintToString(log_.lines().empty() ? "" : log_.lines()[0].what);
    for (const std::string& name : sounds) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(audio.preload_effect(name)) << "does not decode";
        const auto before = file_size(out);
        if (name == "mainbg.mp3") {
            audio.play_music(name, false);
            EXPECT_TRUE(audio.music_playing());
        } else {
            EXPECT_NE(audio.play_effect(name, false), 0u);
        }
        EXPECT_TRUE(mixed_and_quiet(audio, out, before)) << "nothing was mixed";
    }
    audio.close();
    fs::remove(out);
    for (const auto& l : log_.lines()) ADD_FAILURE() << "logged: " << l.what;
}

// Samples of the disk driver's output (16-bit stereo, as the mixer opens it)
// at full scale: the mix clipped there.
long clipped_samples(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    long n = 0;
    for (char b[2]; in.read(b, 2);) {
        const auto v =
            static_cast<std::int16_t>(static_cast<unsigned char>(b[0]) | static_cast<unsigned char>(b[1]) << 8);
        n += v >= 32767 || v <= -32767;
    }
    return n;
}

// The launch plays the music at half volume.
constexpr float game_music_volume = 0.5f;

// The highest and the lowest sample of a sound as the mixer adds it in: decoded
// into the device's format (the mixer must be open) and scaled by a channel's
// volume the way SDL scales it.
struct Peaks {
    int high = 0, low = 0;
};
Peaks peaks_of(const std::string& name, int volume = MIX_MAX_VOLUME) {
    Peaks p;
    Mix_Chunk* c = Mix_LoadWAV(engine::content_path(name).c_str());
    if (!c) {
        ADD_FAILURE() << name << " does not decode: " << Mix_GetError();
        return p;
    }
    for (Uint32 at = 0; at + 1 < c->alen; at += 2) {
        std::int16_t v;
        std::memcpy(&v, c->abuf + at, 2);
        const int mixed = v * volume / MIX_MAX_VOLUME;
        p.high = std::max(p.high, mixed);
        p.low = std::min(p.low, mixed);
    }
    Mix_FreeChunk(c);
    return p;
}

// The arrest plays the siren and the cell door at once over the music, with
// the click or blip of a touch: the one that made the arrest, or a button
// pressed while they sound. Where they start in the music and in each other
// depends on the moment and on the mixer's buffers; the mix cannot clip at
// any of those alignments only if their four peaks together stay under full
// scale, each side of zero.
TEST_F(SdlAudioTest, TheArrestOverTheMusicCannotClipWhereverItsSoundsStart) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    engine::sdl::SdlAudio audio;
    ASSERT_TRUE(audio.open());
    int rate = 0, channels = 0;
    Uint16 format = 0;
    ASSERT_TRUE(Mix_QuerySpec(&rate, &format, &channels));
    ASSERT_EQ(format, AUDIO_S16SYS) << "the peaks are read as 16-bit samples";
    const Peaks music = peaks_of("mainbg.mp3", static_cast<int>(std::lround(game_music_volume * MIX_MAX_VOLUME)));
    const Peaks siren = peaks_of("policeavechhe.mp3"), door = peaks_of("jailsound.mp3");
    Peaks touch;
    for (const char* name : {"button_click.mp3", "button_tap.mp3", "touch.mp3"}) {
        const Peaks p = peaks_of(name);
        touch.high = std::max(touch.high, p.high);
        touch.low = std::min(touch.low, p.low);
    }
    const auto parts = [](int m, int s, int d, int t) {
        return "music " + std::to_string(m) + ", siren " + std::to_string(s) + ", door " + std::to_string(d) +
               ", touch " + std::to_string(t);
    };
    EXPECT_LT(music.high + siren.high + door.high + touch.high, 32767)
        << parts(music.high, siren.high, door.high, touch.high);
    EXPECT_GT(music.low + siren.low + door.low + touch.low, -32767) << parts(music.low, siren.low, door.low, touch.low);
}

// The same on the real mixer with every sound started in one buffer (the
// mixing thread is held still while they are asked for), so that what is
// mixed does not depend on how far that thread got on a busy machine: the
// arrest does not clip; the siren eight times over does, as the count must see.
TEST_F(SdlAudioTest, TheArrestsSirenAndCellDoorOverTheMusicDoNotClip) {
    for (const int sirens : {1, 8}) {
        SCOPED_TRACE(std::to_string(sirens) + " sirens");
        const std::string out = desktop_test::raw_audio_file("arrest");
        fs::remove(out);
        desktop_test::use_disk_audio(out, "1");
        engine::sdl::SdlAudio audio;
        ASSERT_TRUE(audio.open());
        audio.set_music_volume(game_music_volume);
        {
            const desktop_test::HeldMixing held;
            ASSERT_TRUE(held.held());
            audio.play_music("mainbg.mp3", true);
            for (int i = 0; i < sirens; ++i) EXPECT_NE(audio.play_effect("policeavechhe.mp3", false), 0u);
            EXPECT_NE(audio.play_effect("jailsound.mp3", false), 0u);
            EXPECT_NE(audio.play_effect("button_click.mp3", false), 0u);
        }
        const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (audio.effects_playing() && std::chrono::steady_clock::now() < give_up)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        EXPECT_FALSE(audio.effects_playing()) << "the effects did not end";
        audio.stop_music();
        audio.close();
        EXPECT_GT(file_size(out), 44100u * 4 / 2) << "half a second of sound at least";
        if (sirens == 1) EXPECT_EQ(clipped_samples(out), 0);
        else EXPECT_GT(clipped_samples(out), 0);
        fs::remove(out);
    }
}

// The loudest sample (either side of zero) in bytes [from, to) of the disk driver's output.
int loudest_between(const std::string& file, std::uintmax_t from, std::uintmax_t to) {
    std::ifstream in(file, std::ios::binary);
    in.seekg(static_cast<std::streamoff>(from & ~std::uintmax_t{1}));
    int loudest = 0;
    char b[2];
    for (std::uintmax_t at = from; at + 2 <= to && in.read(b, 2); at += 2) {
        const auto v =
            static_cast<std::int16_t>(static_cast<unsigned char>(b[0]) | static_cast<unsigned char>(b[1]) << 8);
        loudest = std::max(loudest, std::abs(int(v)));
    }
    return loudest;
}

// The player's M in the window: the game's music (at the launch's half volume)
// and a looping effect fall silent and stay so while the game sets the
// music's volume to a quarter; M again, and the music is heard at a quarter.
// Over four seconds this music peaks above four fifths of its loudest, so at
// the launch's half it would peak well above a quarter's loudest.
TEST_F(SdlAudioTest, TheMuteKeySilencesTheMixAndAVolumeSetMeanwhileIsHeardAfter) {
    const std::string out = desktop_test::raw_audio_file("mute");
    const std::string trace = desktop_test::raw_audio_file("mute-trace");
    fs::remove(out);
    desktop_test::use_disk_audio(out, "1");
    {
        desktop::HostServices services([] { return 0.0; });
        ASSERT_EQ(services.trace_to(trace), desktop::exit_ok);
        services.install();
        services.open_audio();
        ASSERT_TRUE(services.audio().is_open());
        engine::audio().play_music("mainbg.mp3", true);  // what the game asks, through the trace
        engine::audio().set_music_volume(game_music_volume);
        EXPECT_NE(engine::audio().play_effect("button_click.mp3", true), 0u);

        // Waits for the driver to write `bytes` more (a guard against hanging
        // on a loaded machine, not a measure of time); the output's size then.
        const auto written = [&](std::uintmax_t bytes) {
            const std::uintmax_t until = file_size(out) + bytes;
            const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(20);
            while (file_size(out) < until && std::chrono::steady_clock::now() < give_up)
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            EXPECT_GE(file_size(out), until) << "the mixer did not write on";
            return file_size(out);
        };
        constexpr std::uintmax_t in_flight = 16 * 1024, second = 44100 * 4;
        std::uintmax_t from = written(in_flight);
        EXPECT_TRUE(sound_between(out, from, written(second))) << "heard before M";

        services.toggle_mute();
        EXPECT_TRUE(services.audio().muted());
        from = written(in_flight);
        EXPECT_FALSE(sound_between(out, from, written(second))) << "muted";
        engine::audio().set_music_volume(0.25f);
        from = written(in_flight);
        EXPECT_FALSE(sound_between(out, from, written(second))) << "muted, with the game's new volume";

        engine::audio().stop_all_effects();  // the music alone, to hear its volume
        services.toggle_mute();
        from = written(in_flight);
        const int loudest = loudest_between(out, from, written(4 * second));
        const Peaks quarter = peaks_of("mainbg.mp3", MIX_MAX_VOLUME / 4);
        const int quarters_loudest = std::max(quarter.high, -quarter.low);
        EXPECT_GT(loudest, quarters_loudest / 2) << "heard again";
        EXPECT_LE(loudest, quarters_loudest + 64) << "at the volume the game set while muted";

        const std::vector<std::string>& lines = services.trace().lines();
        const auto line = [&](const std::string& what) {
            return std::find_if(lines.begin(), lines.end(),
                                [&](const std::string& l) { return l.find(what) != std::string::npos; }) -
                   lines.begin();
        };
        EXPECT_LT(line("host mute"), line("sound music volume 0.25"));
        EXPECT_LT(line("sound music volume 0.25"), line("host unmute"));
        EXPECT_LT(line("host unmute"), static_cast<long>(lines.size()));
    }
    fs::remove(out);
    fs::remove(trace);
}

TEST_F(SdlAudioTest, LoopsPauseResumeAndStopAllEffects) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    engine::sdl::SdlAudio audio;
    ASSERT_TRUE(audio.open());
    ASSERT_NE(audio.play_effect("button_click.mp3", true), 0u);
    audio.play_music("mainbg.mp3", true);
    std::this_thread::sleep_for(std::chrono::milliseconds(150));  // longer than the click: it loops
    EXPECT_TRUE(audio.effects_playing());
    audio.pause_all_effects();
    audio.pause_music();
    EXPECT_TRUE(audio.effects_playing()) << "a paused effect still holds its channel";
    audio.resume_all_effects();
    audio.resume_music();
    audio.stop_all_effects();
    audio.stop_music();
    EXPECT_FALSE(audio.effects_playing());
    EXPECT_FALSE(audio.music_playing());
}

TEST_F(SdlAudioTest, ALoopStopsByItsHandleAndAnOldHandleLeavesTheChannelsNewSound) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    engine::sdl::SdlAudio audio;
    ASSERT_TRUE(audio.open());
    const unsigned loop = audio.play_effect("button_click.mp3", true);
    ASSERT_NE(loop, 0u);
    audio.stop_effect(loop);
    EXPECT_FALSE(audio.effects_playing());
    // The freed channel takes the next sound; the stale handle must not cut it.
    const unsigned next = audio.play_effect("button_click.mp3", true);
    ASSERT_NE(next, 0u);
    audio.stop_effect(loop);
    EXPECT_TRUE(audio.effects_playing());
    audio.stop_effect(next);
    EXPECT_FALSE(audio.effects_playing());
}

TEST_F(SdlAudioTest, MusicAskedForBeforeTheDeviceOpensStartsWhenItDoes) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    engine::sdl::SdlAudio audio;
    audio.play_music("mainbg.mp3", true);
    audio.set_music_volume(0.5f);
    EXPECT_EQ(audio.play_effect("button_click.mp3", false), 0u) << "no effects before the device opens";
    EXPECT_FALSE(audio.music_playing());
    ASSERT_TRUE(audio.open());
    EXPECT_TRUE(audio.music_playing());
    EXPECT_EQ(Mix_VolumeMusic(-1), MIX_MAX_VOLUME / 2);
}

TEST_F(SdlAudioTest, NoAudioDeviceIsOneLogLineAndSilence) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    engine::sdl::SdlAudio audio;
    EXPECT_FALSE(audio.open());
    ASSERT_EQ(log_.lines().size(), 1u);
    EXPECT_NE(log_.lines()[0].what.find("no audio device"), std::string::npos) << log_.lines()[0].what;
    EXPECT_EQ(audio.play_effect("button_click.mp3", true), 0u);
    audio.play_music("mainbg.mp3", true);
    audio.pause_all_effects();
    audio.resume_music();
    audio.stop_all_effects();
    audio.set_effects_volume(0.3f);
    EXPECT_FALSE(audio.open()) << "a second try stays silent";
    EXPECT_FALSE(audio.music_playing());
}

TEST_F(SdlAudioTest, ASoundThatCannotBeDecodedIsSkippedWithOneLogLine) {
    const fs::path root = fs::path(::testing::TempDir()) / ("detective-bad-sounds-" + std::to_string(getpid()));
    fs::create_directories(root / "sounds");
    std::ofstream(root / "sounds" / "broken.mp3") << "this is not a sound";
    engine::set_content_root(root.string());
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    engine::sdl::SdlAudio audio;
    ASSERT_TRUE(audio.open());
    for (const char* name : {"broken.mp3", "missing.wav", "../escape.wav"}) {
        SCOPED_TRACE(name);
        log_.clear();
        EXPECT_EQ(audio.play_effect(name, false), 0u);
        EXPECT_EQ(audio.play_effect(name, true), 0u);
        audio.play_music(name, true);
        EXPECT_FALSE(audio.music_playing());
        // One line for the effect and one for the music; asking again adds none.
        EXPECT_EQ(log_.lines().size(), 2u);
        for (const auto& l : log_.lines()) EXPECT_NE(l.what.find(name), std::string::npos) << l.what;
    }
    fs::remove_all(root);
}

}  // namespace
