#include <set>
#include <gtest/gtest.h>

#include <stb/stb_image_write.h>

#include <atomic>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <optional>

#include "engine/font.h"
#include "engine/headless/harness.h"
#include "engine/label.h"
#include "engine/particles.h"
#include "engine/picture_check.h"
#include "engine/sprite.h"
#include "engine/texture_cache.h"

// The sanitizer build can watch allocations (largest_allocation below).
#if defined(__SANITIZE_ADDRESS__)
#define WATCH_ALLOCATIONS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
// The test sits in its own nested condition because a preprocessor without __has_feature could not
// parse the call, even behind a defined() in the same line.
#define WATCH_ALLOCATIONS 1
#endif
#endif
#ifdef WATCH_ALLOCATIONS
// From the sanitizer runtime (its header is not installed with every compiler).
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*)(const volatile void*, std::size_t),
                                                         void (*)(const volatile void*));
#endif

namespace fs = std::filesystem;

namespace {

// A content folder of small fixtures made by the test.
struct Content : ::testing::Test {
    // A fresh harness for each test, so counts of log lines start from nothing.
    engine::headless::Harness h;
    fs::path root;
    void SetUp() override {
        // The process id keeps apart test processes that run at the same time. Tests in one
        // process reuse the same path in turn, which works because TearDown removes the whole
        // folder.
        root = fs::temp_directory_path() / ("engine-content-" + std::to_string(::getpid()));
        fs::create_directories(root / "pictures");
        fs::create_directories(root / "particles");
        fs::create_directories(root / "fonts");
        engine::set_content_root(root.string());
        // Textures are looked up by name, so one left from another content root could answer for a
        // fixture of the same name.
        engine::texture_cache().clear();
    }
    void TearDown() override {
        engine::texture_cache().clear();
        // The root is global: it goes back to the real assets before the folder is deleted, or
        // later tests in this process would read from a path that is gone.
        engine::set_content_root(DETECTIVE_ASSETS_DIR);
        fs::remove_all(root);
    }
    // Writes a flat RGBA picture with every byte 200. The tests that use it look at its size, not
    // at its colours. The last argument is the row stride in bytes, four to a pixel.
    void picture(const std::string& name, int w, int h) {
        std::vector<unsigned char> px(static_cast<std::size_t>(w) * h * 4, 200);
        stbi_write_png((root / "pictures" / name).c_str(), w, h, 4, px.data(), w * 4);
    }
    // The stream is a temporary, so it is flushed and closed at the end of the statement and the
    // engine can read the file at once. An existing file is replaced, which the version check
    // relies on.
    void file(const fs::path& path, const std::string& text) { std::ofstream(path) << text; }
};

}  // namespace

// The engine's own reader, over the files under the content folder.
TEST_F(Content, TheFolderReaderReadsAFileOrItsHeadAndNothingOutsideTheFolder) {
    file(root / "particles" / "a.plist", "0123456789");
    engine::ContentReader& reader = engine::content_reader();
    // The largest std::size_t, so that no file reaches the limit and all of it is read.
    const std::size_t whole = static_cast<std::size_t>(-1);
    // Climbs out of the root and comes back in by its name. The file does exist there, so a
    // refusal must come from the form of the path and not from a missing file.
    const std::string escape = "../" + root.filename().string() + "/particles/a.plist";  // the same file
    const struct {
        std::string path;
        std::size_t most;
        std::optional<std::string> got;
    } cases[] = {{"particles/a.plist", whole, "0123456789"},
                 {"particles/a.plist", 4, "0123"},
                 {"particles/a.plist", 0, ""},
                 {"particles/a.plist", 99, "0123456789"},
                 {"particles/none.plist", whole, std::nullopt},
                 {"particles", whole, std::nullopt},  // a folder
                 {escape, whole, std::nullopt},
                 {root.string() + "/particles/a.plist", whole, std::nullopt},
                 {"particles/./a.plist", whole, std::nullopt},
                 {"particles//a.plist", whole, std::nullopt},
                 {"particles\\a.plist", whole, std::nullopt},
                 {"", whole, std::nullopt}};
    for (const auto& c : cases) {
        // An absent value and an empty one differ: a limit of 0 on a real file gives an empty
        // result that is present, while a refused path gives none.
        const auto bytes = reader.read(c.path, c.most);
        EXPECT_EQ(bytes.has_value(), c.got.has_value()) << c.path << " " << c.most;
        if (bytes && c.got) {
            EXPECT_EQ(std::string(bytes->begin(), bytes->end()), *c.got) << c.path << " " << c.most;
        }
        // The version must agree with read about which paths exist: it is empty for exactly those
        // that read refuses.
        EXPECT_EQ(reader.version_of(c.path).empty(), !c.got) << c.path;
    }
    const std::string before = reader.version_of("particles/a.plist");
    EXPECT_EQ(reader.version_of("particles/a.plist"), before);
    // The new text is 11 bytes against 10, so the two files differ in length as well as in
    // content, even if both writes fall within one tick of the file clock.
    file(root / "particles" / "a.plist", "01234567890");
    EXPECT_NE(reader.version_of("particles/a.plist"), before) << "written anew";
}

TEST_F(Content, ASpritesSizeComesFromItsFileAndASwapKeepsPlaceScaleAndBox) {
    picture("wire.png", 120, 30);
    picture("wire_cut.png", 60, 60);
    auto sprite = engine::Sprite::create("wire.png");
    EXPECT_EQ(sprite->content_size(), (engine::Size{120, 30}));
    sprite->set_position(300, 200);
    // 120 x 30 scaled by 0.5 and 2 gives a box of 60 x 60. If the swap took the new picture's 60 x
    // 60 as the content size and kept the scale, the box would turn into 30 x 120 and the
    // comparison below would fail.
    sprite->set_scale(0.5f, 2.0f);
    const engine::Rect box = sprite->bounding_box();
    sprite->set_texture("wire_cut.png");
    EXPECT_EQ(sprite->texture()->name, "wire_cut.png");
    EXPECT_EQ(sprite->bounding_box(), box);
}

TEST_F(Content, MissingOrCorruptPicturesGetTheStandInAndOneLogLineEach) {
    file(root / "pictures" / "corrupt.png", "this is not a picture");
    for (const char* name : {"missing.png", "corrupt.png", "../escape.png"}) {
        auto a = engine::Sprite::create(name);
        auto b = engine::Sprite::create(name);
        EXPECT_TRUE(a->texture()->stand_in) << name;
        EXPECT_EQ(a->content_size(), (engine::Size{64, 64})) << name;
        // Both sprites share one texture object, so the failure is remembered by name and not
        // worked out again for the second sprite.
        EXPECT_EQ(a->texture(), b->texture());
    }
    // Six sprites were created from three names, so three lines mean that the second request for a
    // name logs nothing. Each comparison adds 0 or 1.
    std::size_t lines = 0;
    for (const auto& r : h.log().lines()) lines += r.what.find("stand-in") != std::string::npos;
    EXPECT_EQ(lines, 3u);
}

namespace {

// Found by fuzzing the picture reader: a 70-byte PNG that declares
// 16384 x 16384 pixels made the decoder ask for a gigabyte before it found
// out that the data was not there.
const unsigned char huge_picture[] = {
        0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n',                          // signature
        0, 0, 0, 13, 'I', 'H', 'D', 'R', 0, 0, 0x40, 0, 0, 0, 0x40, 0,        // 16384 x 16384
        8, 6, 0, 0, 0, 0x12, 0x34, 0x56, 0x78,                                // RGBA, 8 bits
        0, 0, 0, 11, 'I', 'D', 'A', 'T', 0x78, 0x9c, 0x63, 0x60, 0x18, 0x05,  // a few zeros
        0xa3, 0x60, 0x14, 0, 0, 0, 0, 0, 0,
        0, 0, 0, 0, 'I', 'E', 'N', 'D', 0xae, 0x42, 0x60, 0x82};

// Found by the same fuzzer: a 1 x 1 picture whose data chunk claims 2 GB that
// the file does not hold; the decoder set the room aside before reading.
const unsigned char chunk_claims_2gb[] = {
    0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n',                  // signature
    0, 0, 0, 13, 'I', 'H', 'D', 'R', 0, 0, 0, 1, 0, 0, 0, 1,    // 1 x 1
    8, 6, 0, 0, 0, 0x1f, 0x15, 0xc4, 0x89,                      // RGBA, 8 bits
    0x7f, 0xf0, 0, 0, 'I', 'D', 'A', 'T', 0x78, 0x9c, 0x63, 0x60};  // 2 GB, says the length

// And the fuzzer's next find: the same 1 GB claim with the file ending right
// after the chunk's name.
const unsigned char chunk_cut_after_its_name[] = {
    0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n',                  // signature
    0, 0, 0, 13, 'I', 'H', 'D', 'R', 0, 0, 0, 6, 0, 0, 0, 1,    // 6 x 1
    16, 0, 0, 0, 0, 0x81, 0xd9, 0xfc, 0x4a,                     // grey, 16 bits
    0x42, 0x67, 0x43, 0x0d, 'I', 'D', 'A', 'T', 0x82};          // 1.1 GB, and one byte

// The largest single allocation while `fn` runs; nothing where they cannot
// be watched.
#ifdef WATCH_ALLOCATIONS
std::atomic<bool> watching{false};
// Atomic because the hook runs on whichever thread allocates.
std::atomic<std::size_t> largest{0};
// Runs inside the allocation itself, so it must not allocate: that would call it again. Sizes are
// ignored unless a measurement is under way.
void on_malloc(const volatile void*, std::size_t size) {
    if (watching && size > largest) largest = size;
}
// The hooks are installed as a pair. Frees do not matter here, since the largest single request is
// sought and not the total in use.
void on_free(const volatile void*) {}
#endif
// Runs `fn` exactly once on either path, so callers can rely on its side effects in every build.
// Callers must test the result before comparing it: an unwatched run gives no value, where a 0
// would pass any upper bound without having measured anything.
template <class F>
std::optional<std::size_t> largest_allocation(F&& fn) {
#ifdef WATCH_ALLOCATIONS
    // The static belongs to one instantiation, and each lambda has its own type, so each call site
    // installs the hooks once. Being called twice for one allocation does no harm, because
    // on_malloc keeps a maximum and not a sum.
    static const bool hooked = __sanitizer_install_malloc_and_free_hooks(on_malloc, on_free) != 0;
    // Cleared before watching starts, so that an earlier measurement cannot show through.
    largest = 0;
    watching = hooked;
    fn();
    // Switched off right after `fn`, so that what the test framework allocates afterwards does not
    // count.
    watching = false;
    if (hooked) return largest.load();
#else
    fn();
#endif
    return std::nullopt;
}

}  // namespace

TEST_F(Content, APictureThatClaimsAHugeSizeIsRefusedBeforeDecoding) {
    // Binary mode keeps the carriage return and line feed in the PNG signature as they are on
    // every platform.
    std::ofstream(root / "pictures" / "huge.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(huge_picture), sizeof huge_picture);
    auto sprite = engine::Sprite::create("huge.png");
    EXPECT_TRUE(sprite->texture()->stand_in);
    EXPECT_TRUE(h.log().contains("\"huge.png\" is 16384 x 16384 pixels, larger than the engine loads"));
    // Asked for separately, because a sprite needs just the size while this path decodes the
    // pixels: both must refuse the file.
    EXPECT_FALSE(engine::texture_source().pixels_of("huge.png"));
}

TEST_F(Content, PicturesThatClaimMoreThanTheyHoldAreRefusedWithoutAskingForTheRoom) {
    const struct {
        const char* what;
        const unsigned char* bytes;
        std::size_t size;
    } cases[] = {{"16384 x 16384 pixels", huge_picture, sizeof huge_picture},
                 {"a 2 GB chunk", chunk_claims_2gb, sizeof chunk_claims_2gb},
                 {"a chunk cut after its name", chunk_cut_after_its_name, sizeof chunk_cut_after_its_name}};
    for (const auto& c : cases) {
        std::optional<engine::Image> image;
        // The bytes go straight to the decoder, with no file and no cache between, so the figure
        // is the decoder's own. The image is declared outside the lambda so that its result
        // outlives the measurement.
        const auto most = largest_allocation([&] { image = engine::decode_picture(c.bytes, c.size); });
        EXPECT_FALSE(image) << c.what;
        if (most) {
            // The limit is 1 MiB. Room for the first case at four bytes a pixel would be 16384 x
            // 16384 x 4 = 1,073,741,824 bytes, a thousand times more.
            EXPECT_LT(*most, 1u << 20) << c.what;
        }
    }
}

// Found by fuzzing the picture reader: 337 bytes of another format than the
// game ships, declaring a big picture, had the decoder spend a second and
// 211 MB on it. Such a file, a picture stb would read but the game does not
// ship, and one past the bounds are each unreadable: the stand-in, a log line.
TEST_F(Content, PicturesOfOtherFormatsOrPastTheBoundsGetTheStandIn) {
    std::vector<unsigned char> psd = {'8', 'B', 'P',  'S',  0, 1, 0,    0,    0, 0, 0, 0, 0, 3,  // RGB
                                      0,   0,   0x12, 0xc0, 0, 0, 0x12, 0xc0, 0, 8, 0, 3};       // 4800 x 4800
    // The 26 bytes above are the whole header; the other 311 are zeros. They bring the file to the
    // length of the one found, with no real picture data behind the claimed size.
    psd.resize(337);
    std::ofstream(root / "pictures" / "layers.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(psd.data()), static_cast<std::streamsize>(psd.size()));
    const unsigned char px[2 * 2 * 3] = {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255};
    // A complete, valid bitmap under a .png name: nothing but its format can be the reason to
    // refuse it, and the format has to be told from the bytes and not from the extension.
    stbi_write_bmp((root / "pictures" / "bitmap.png").c_str(), 2, 2, 3, px);
    // One pixel past the limit, 4097 by the log line below, and the next is exactly at it.
    // Together they fix the bound as inclusive: the first is refused and the second loads.
    picture("wide.png", engine::longest_picture_side + 1, 1);
    picture("widest.png", engine::longest_picture_side, 1);
    for (const char* name : {"layers.png", "bitmap.png", "wide.png"}) {
        EXPECT_TRUE(engine::Sprite::create(name)->texture()->stand_in) << name;
        std::optional<engine::Image> image;
        // The pixels are asked for after the sprite has already met the bad file, so the single
        // log line expected below covers both requests.
        const auto most = largest_allocation([&] { image = engine::texture_source().pixels_of(name); });
        EXPECT_FALSE(image) << name;
        if (most) {
            EXPECT_LT(*most, 1u << 20) << name;
        }
    }
    EXPECT_TRUE(h.log().contains("\"wide.png\" is 4097 x 1 pixels, larger than the engine loads"));
    EXPECT_EQ(h.log().count("picture \"layers.png\" is missing or unreadable; showing a stand-in"), 1u);
    EXPECT_EQ(h.log().count("picture \"bitmap.png\" is missing or unreadable; showing a stand-in"), 1u);
    EXPECT_FALSE(engine::Sprite::create("widest.png")->texture()->stand_in);
    EXPECT_TRUE(engine::texture_source().pixels_of("widest.png"));
}

TEST_F(Content, ParticleFilesParseAndMalformedOnesGiveAnEmptyEffect) {
    file(root / "particles" / "good.plist", R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
<key>maxParticles</key><real>50</real><key>duration</key><real>-1</real>
<key>particleLifespan</key><real>1</real><key>speed</key><real>100</real>
<key>angleVariance</key><real>180</real><key>startParticleSize</key><real>8</real>
<key>blendFuncDestination</key><integer>1</integer>
</dict></plist>)");
    file(root / "particles" / "broken.plist", "<plist><dict><key>maxParticles</key><real>5");
    // 1e12 does not fit an int, so the number must be brought into range before it is converted.
    // The last check of this test holds the result to 10000.
    file(root / "particles" / "huge.plist", "<plist><dict><key>maxParticles</key><real>1e12</real></dict></plist>");

    auto good = engine::ParticleSystem::create("good.plist");
    EXPECT_EQ(good->config().max_particles, 50);
    // A destination factor of 1 is GL_ONE: the particle's colour is added to what is already
    // there.
    EXPECT_TRUE(good->config().additive);
    h.advance(0.5);
    EXPECT_GT(good->particles().size(), 10u);
    // The file's maxParticles is a ceiling on live particles, while the lower bound above shows
    // that emission has started.
    EXPECT_LE(good->particles().size(), 50u);

    // A file that cannot be used still yields an emitter, so the caller can hold it and let time
    // pass without a special case.
    for (const char* name : {"broken.plist", "missing.plist"}) {
        auto empty = engine::ParticleSystem::create(name);
        h.advance(0.2);
        EXPECT_TRUE(empty->particles().empty()) << name;
    }
    EXPECT_TRUE(h.log().contains("malformed"));
    EXPECT_TRUE(h.log().contains("missing"));
    EXPECT_LE(engine::ParticleSystem::create("huge.plist")->config().max_particles, 10000);
}

// Found by fuzzing the particle-file reader: a blend factor of 3e9 was made
// an int as it stood, which is undefined.
TEST_F(Content, ABlendFactorThatIsNoneOfGLsRefusesTheFile) {
    // 0, 1 and 771 are GL_ZERO, GL_ONE and GL_ONE_MINUS_SRC_ALPHA, and of these just GL_ONE makes
    // the effect additive. 32773 is one past GL_ONE_MINUS_CONSTANT_ALPHA, the last of the
    // constant-colour factors. The refused column is spelled as the message prints the number, so
    // 3e9 becomes 3e+09.
    const struct {
        const char* value;
        const char* refused;  // as the reason says it; null: read
        bool additive;
    } cases[] = {{"1", nullptr, true},      {"771", nullptr, false},   {"0", nullptr, false},
                 {"inf", nullptr, false},  // no number: the default
                 {"3e9", "3e+09", false},   {"-3e9", "-3e+09", false}, {"-1", "-1", false},
                 {"32773", "32773", false}, {"1e30", "1e+30", false}};
    for (const auto& c : cases) {
        const std::string xml = std::string("<plist><dict><key>maxParticles</key><integer>5</integer>") +
                                "<key>blendFuncDestination</key><real>" + c.value + "</real></dict></plist>";
        // New for each case, so that neither a blend mode nor a message from the row before can
        // pass for this one's.
        engine::EmitterConfig config;
        std::string error;
        EXPECT_EQ(engine::parse_emitter(xml, config, error), !c.refused) << c.value;
        if (!c.refused) EXPECT_EQ(config.additive, c.additive) << c.value;
        else EXPECT_EQ(error, std::string("blendFuncDestination ") + c.refused + " is not a blend factor");
    }
    // The same refusal through the whole path: the parser's reason must reach the log inside the
    // line that names the file, and the emitter must stay empty.
    file(root / "particles" / "blend.plist",
         "<plist><dict><key>maxParticles</key><integer>5</integer>"
         "<key>blendFuncDestination</key><real>3e9</real></dict></plist>");
    auto refused = engine::ParticleSystem::create("blend.plist");
    h.advance(0.5);
    EXPECT_TRUE(refused->particles().empty());
    EXPECT_TRUE(h.log().contains(
        "particle file \"blend.plist\" is malformed (blendFuncDestination 3e+09 is not a blend factor)"));
}

TEST_F(Content, AnEffectOfFiniteDurationStopsEmittingAndEmptiesItself) {
    file(root / "particles" / "brief.plist", R"(<plist version="1.0"><dict>
<key>maxParticles</key><integer>40</integer><key>duration</key><real>3.0</real>
<key>particleLifespan</key><real>0.8</real><key>particleLifespanVariance</key><real>0.3</real>
<key>speed</key><real>20</real><key>startParticleSize</key><real>30</real>
</dict></plist>)");
    auto brief = engine::ParticleSystem::create("brief.plist");
    h.advance(2.5);
    EXPECT_TRUE(brief->active());
    EXPECT_FALSE(brief->particles().empty());
    // The clock is now at 2.5 + 0.6 = 3.1 seconds, just past the duration of 3.0.
    h.advance(0.6);
    EXPECT_FALSE(brief->active()) << "three seconds of emission";
    // A particle lives at most 0.8 + 0.3 = 1.1 seconds, so one born at 3.0 is gone by 4.1, and the
    // clock now reads 4.3.
    h.advance(1.2);  // longer than the longest life
    EXPECT_TRUE(brief->particles().empty());
    h.advance(5.0);
    EXPECT_TRUE(brief->particles().empty()) << "nothing starts again";
}

TEST_F(Content, LabelsMeasureWithTheRealFontAndFallBackWhenItIsMissing) {
    // The content root is the temporary folder, so the real font must be copied there before the
    // first label asks for it.
    fs::copy_file(fs::path(DETECTIVE_ASSETS_DIR) / "fonts" / "Verdana.ttf", root / "fonts" / "Verdana.ttf");
    auto hint = engine::Label::create("HINT : ", "Verdana", 30);
    const engine::Size s = hint->content_size();
    // Ranges and not exact figures: they catch a wrong scale or a font that was not used, and
    // leave room for rounding in the measurement.
    EXPECT_GT(s.width, 60);
    EXPECT_LT(s.width, 160);
    EXPECT_GE(s.height, 30);
    EXPECT_LT(s.height, 45);
    const float before = s.width;
    hint->set_text("HINT : HINT : ");
    EXPECT_GT(hint->content_size().width, before * 1.8f);
    // 0xff and 0xfe occur nowhere in UTF-8, and 0xe2 opens a three-byte sequence that the end of
    // the string cuts short, so the decoder must not read on for the missing two. The space after
    // \xfe is needed: a b directly behind it would be read as another hex digit.
    hint->set_text("\xff\xfe broken utf-8 \xe2");  // measured, not a crash
    EXPECT_GT(hint->content_size().width, 0);

    // No such file was put in the fonts folder; the label must still measure with something and
    // name the missing font in the log.
    auto other = engine::Label::create("00:59", "NoSuchFont", 30);
    EXPECT_GT(other->content_size().width, 0);
    EXPECT_TRUE(h.log().contains("NoSuchFont"));
}

TEST(Recording, EveryCallIsKeptInOrderWithItsGameTime) {
    engine::headless::Harness h;
    h.boot(engine::Scene::create());
    engine::audio().play_effect("a.mp3", false);
    h.advance(0.5);
    engine::audio().play_effect("ring.mp3", true);
    engine::open_url("fullad");
    engine::audio().stop_all_effects();
    EXPECT_EQ(h.audio().effects(), (std::vector<std::string>{"a.mp3", "ring.mp3"}));
    EXPECT_TRUE(h.audio().looping().empty());
    // Two effects and the stop make three; the opened address goes to a record of its own.
    ASSERT_EQ(h.audio().calls().size(), 3u);
    EXPECT_EQ(h.audio().calls()[1].what, "effect ring.mp3 loop");
    // The half second advanced plus one frame of 1/60 second, about 0.5167. A change in how many
    // frames boot or advance runs shows up here.
    EXPECT_NEAR(h.audio().calls()[1].time, 0.5 + 1.0 / 60.0, 1e-6);
    EXPECT_EQ(h.urls().texts(), (std::vector<std::string>{"fullad"}));
}

TEST(Recording, ALoopStoppedByItsHandleStopsAloneAndOnlyOnce) {
    engine::headless::Harness h;
    h.boot(engine::Scene::create());
    const unsigned click = engine::audio().play_effect("click.mp3", false);
    const unsigned ticking = engine::audio().play_effect("tick.mp3", true);
    engine::audio().play_effect("ring.mp3", true);
    engine::audio().stop_effect(ticking);
    engine::audio().stop_effect(ticking);  // already stopped: nothing more
    engine::audio().stop_effect(click);    // a one-shot has finished: nothing
    // Handle 0 names no effect, so a caller that never started a loop may pass it.
    engine::audio().stop_effect(0);
    EXPECT_EQ(h.audio().looping(), (std::multiset<std::string>{"ring.mp3"}));
    // Three starts and one stop: the repeated stop, the finished click and handle 0 left no entry,
    // so the stop of the ticking is the last, at index 3.
    ASSERT_EQ(h.audio().calls().size(), 4u);
    EXPECT_EQ(h.audio().calls()[3].what, "stop effect tick.mp3");
    engine::audio().stop_all_effects();
}

TEST_F(Content, AnEmitterWithoutAPictureGetsItsDotAgainAfterTheCacheWasEmptied) {
    engine::EmitterConfig config;
    config.max_particles = 4;
    const engine::Texture* first = nullptr;
    {
        auto a = engine::ParticleSystem::create(config);
        first = engine::texture_cache().find("particle:dot");
        ASSERT_NE(first, nullptr);
    }
    // The first emitter is already gone, its scope having closed, so nothing is still drawing with
    // the texture when the cache drops it.
    engine::texture_cache().clear();
    EXPECT_EQ(engine::texture_cache().find("particle:dot"), nullptr);
    auto b = engine::ParticleSystem::create(config);
    const engine::Texture* again = engine::texture_cache().find("particle:dot");
    // Checked for presence and not against `first`, which must not be used after the clear: a new
    // texture may land at the old address, so comparing the pointers would prove nothing.
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->size, (engine::Size{16, 16}));
}
