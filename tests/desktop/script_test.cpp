// Reading scripts and the command line of `detective`.

#include <gtest/gtest.h>

#include "hosts/desktop/options.h"
#include "hosts/desktop/script.h"

namespace {

using desktop::ScriptEvent;
using K = ScriptEvent::Kind;

// One script mixes what the reader must tolerate: leading spaces, a tab between words, a comment
// after an event and a carriage return before the newline. Comment lines and blank lines give no
// event.
TEST(Script, ReadsEveryKindOfLineWithCommentsAndBlankLines) {
    const auto r = desktop::parse_script(
        "# the title\n"
        "\n"
        "at 1.0 tap 418 348\n"
        "  at 2 drag 100 100 300 300   # across\n"
        "at 3.0 press -5.5 20\n"
        "at 3.1\tmove 30 40\n"
        "at 3.2 release 30 40\r\n"
        "at 4.0 back\n"
        "at 5.0 pause\n"
        "at 6.0 resume\n"
        "at 6.5 lose-context\n"
        "at 0 end\n");
    ASSERT_FALSE(r.error) << r.error->reason;
    // Events stay in the order of their lines, not of their times: the final "at 0 end" is
    // accepted after 6.5 and remains last.
    const std::vector<std::pair<K, double>> expected = {
        {K::tap, 1.0},    {K::drag, 2.0},  {K::press, 3.0},  {K::move, 3.1},          {K::release, 3.2},
        {K::back, 4.0},   {K::pause, 5.0}, {K::resume, 6.0}, {K::lose_context, 6.5}, {K::end, 0.0},
    };
    // Fatal on a mismatch, because the loop below indexes the events by the expected count.
    ASSERT_EQ(r.script.events.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(r.script.events[i].kind, expected[i].first) << i;
        EXPECT_DOUBLE_EQ(r.script.events[i].time, expected[i].second) << i;
    }
    const ScriptEvent& drag = r.script.events[1];
    EXPECT_EQ(drag.line, 4);
    EXPECT_EQ((std::vector<float>{drag.x, drag.y, drag.x1, drag.y1}), (std::vector<float>{100, 100, 300, 300}));
    // A coordinate may be negative; only times have a lower bound of 0.
    EXPECT_FLOAT_EQ(r.script.events[2].x, -5.5f);
}

TEST(Script, TheFirstBadLineIsNamedWithItsNumberAndText) {
    struct Case {
        const char* line;
        const char* reason_part;
    };
    // The reasons separate what is no finite number from what is one but lies outside the range:
    // "nan" and "soon" are not times, while -1 and 1e9 are times out of range. For events, the
    // count of numbers must match exactly, so both one and three are refused for a tap.
    const Case cases[] = {
        {"tap 418 348", "\"at\""},
        {"at", "at SECONDS"},
        {"at 1.0", "at SECONDS"},
        {"at soon tap 1 2", "not a time"},
        {"at -1 tap 1 2", "\"-1\" is out of range: a time runs from 0 to 86400 seconds"},
        {"at nan tap 1 2", "not a time"},
        {"at 1e9 tap 1 2", "out of range"},
        {"at 1.0 jump 1 2", "unknown event \"jump\""},
        {"at 1.0 tap 418", "takes 2 numbers"},
        {"at 1.0 tap 1 2 3", "takes 2 numbers"},
        {"at 1.0 drag 1 2 3", "takes 4 numbers"},
        {"at 1.0 back now", "takes 0 numbers"},
        {"at 1.0 tap 4x8 348", "\"4x8\" is not a coordinate"},
        {"at 1.0 tap inf 348", "not a coordinate"},
    };
    for (const Case& c : cases) {
        const std::string text = std::string("# fine\nat 0.5 tap 1 2\n") + c.line + "\nat 9 tap 1 2\n";
        const auto r = desktop::parse_script(text);
        ASSERT_TRUE(r.error) << c.line;
        EXPECT_EQ(r.error->line, 3) << c.line;
        EXPECT_EQ(r.error->text, c.line);
        EXPECT_NE(r.error->reason.find(c.reason_part), std::string::npos) << c.line << ": " << r.error->reason;
        EXPECT_TRUE(r.script.events.empty()) << "nothing of a bad script runs";
    }
}

TEST(Script, OutsideTextIsQuotedShortAndEscaped) {
    struct Case {
        std::string text, quoted;
    };
    // Quotes, backslashes and tabs get a backslash form; other control bytes, the carriage return
    // among them, and bytes beyond ASCII become \x with two uppercase hex digits. This works byte
    // by byte, so the two-byte é gives two escapes. Of 100 bytes the first 60 are shown, followed
    // by the full length.
    const Case cases[] = {
        {"at 1.0 tap 1 2", "at 1.0 tap 1 2"},
        {"say \"hi\" \\ \t", "say \\\"hi\\\" \\\\ \\t"},
        {"\x1b[2J\r\x07", "\\x1B[2J\\x0D\\x07"},
        {"caf\xc3\xa9", "caf\\xC3\\xA9"},
        {std::string(100, 'x'), std::string(60, 'x') + "... (100 bytes in all)"},
    };
    for (const Case& c : cases) EXPECT_EQ(desktop::excerpt(c.text), c.quoted);
    // The unknown word has 1000 bytes, so a reason under 200 is possible only if the word is
    // shortened inside the message too.
    const auto r = desktop::parse_script("at 1.0 " + std::string(1000, 'y') + "\n");
    ASSERT_TRUE(r.error);
    EXPECT_LT(r.error->reason.size(), 200u) << "the reason quotes the word whole";
}

// At 60 frames a second, 0.3 s is frame 18 and 4.8 s is frame 288. Four tenths of a frame still
// belongs to frame 0, so a time is not rounded up to the next frame.
TEST(Script, TimesFallOnWholeFramesOfASixtiethOfASecond) {
    EXPECT_EQ(desktop::frame_of(0), 0);
    EXPECT_EQ(desktop::frame_of(1.0), 60);
    EXPECT_EQ(desktop::frame_of(0.3), 18);
    EXPECT_EQ(desktop::frame_of(1.0 / 60.0 * 0.4), 0);
    EXPECT_EQ(desktop::frame_of(4.8), 288);
}

// Puts the program's name first, as in a real argv, so the tests list only the options. No null
// pointer ends the array; the count alone bounds it.
desktop::OptionsResult parse(std::vector<const char*> args) {
    args.insert(args.begin(), "detective");
    return desktop::parse_options(static_cast<int>(args.size()), args.data());
}

TEST(Options, ReadsAScriptedRun) {
    // A repeated --shot adds to the list. Its value splits at the first colon, so "3:dir/b:c.png"
    // is time 3 and path "dir/b:c.png".
    const auto r = parse({"--headless", "--script", "s.txt", "--shot", "1.5:a.png", "--shot", "3:dir/b:c.png",
                          "--trace", "t.txt", "--until", "9", "--size", "1280x720", "--verbose", "--assets", "art"});
    ASSERT_EQ(r.error, "");
    const desktop::Options& o = r.options;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.script_path, "s.txt");
    ASSERT_EQ(o.shots.size(), 2u);
    EXPECT_DOUBLE_EQ(o.shots[0].time, 1.5);
    EXPECT_EQ(o.shots[1].path, "dir/b:c.png");
    EXPECT_EQ(o.trace_path, "t.txt");
    EXPECT_DOUBLE_EQ(*o.until, 9.0);
    EXPECT_EQ(o.width, 1280);
    EXPECT_EQ(o.height, 720);
    EXPECT_TRUE(o.verbose);
    EXPECT_EQ(o.assets_dir, "art");
}

TEST(Options, TheWindowFitsTheFrameWithBarsAndPlaysTheSoundUnlessTold) {
    const auto plain = parse({});
    EXPECT_FALSE(plain.options.stretch);
    EXPECT_FALSE(plain.options.mute);
    // Both switches are tried in either order, with and without --headless.
    for (const auto& args : {std::vector<const char*>{"--stretch", "--mute"}, {"--headless", "--mute", "--stretch"}}) {
        const auto r = parse(args);
        ASSERT_EQ(r.error, "");
        EXPECT_TRUE(r.options.stretch);
        EXPECT_TRUE(r.options.mute);
    }
}

TEST(Options, RefusesWhatItCannotRead) {
    // Each row must be refused on its own, whether for a bad value, a missing one, an unknown
    // option or a pair that cannot go together, such as --demo with --script.
    const std::vector<std::vector<const char*>> bad = {
        {"--shot", "1.0:a.png"},                 // a shot needs --headless
        {"--headless", "--shot", "a.png"},       // no time
        {"--headless", "--shot", "1.0:"},        // no file
        {"--headless", "--size", "0x768"},
        {"--headless", "--size", "1024x"},
        {"--headless", "--size", "99999x768"},
        {"--headless", "--until", "-1"},
        {"--headless", "--script"},              // no value
        {"--demo", "d", "--script", "s.txt"},
        {"--fullscreen"},
    };
    for (const auto& args : bad) EXPECT_NE(parse(args).error, "") << args.back();
    // A number that is no time the run can reach is out of range, not a misspelling.
    EXPECT_EQ(parse({"--headless", "--shot", "1e9:x.png"}).error,
              "--shot 1e9:x.png: 1e9 is out of range: a time runs from 0 to 86400 seconds");
    // "soon" is no number at all, so the message shows the expected form instead of the range.
    EXPECT_EQ(parse({"--headless", "--shot", "soon:x.png"}).error, "--shot soon:x.png: expected SECONDS:FILE.png");
    EXPECT_NE(parse({"--headless", "--until", "1e9"}).error.find("out of range"), std::string::npos);
    // The escape byte in the unknown option is quoted as \x1B, so printing the error does not send
    // a control sequence to the terminal.
    EXPECT_EQ(parse({"--headless", "--\x1b[2J"}).error, "unknown option --\\x1B[2J (see --help)");
    EXPECT_NE(desktop::usage().find("--headless"), std::string::npos);
}

}  // namespace
