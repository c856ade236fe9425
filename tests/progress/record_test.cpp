// The progress record: what a game of this version writes reads back as the
// same progress, and nothing else reads at all.

#include <gtest/gtest.h>

#include <string>

#include "cases/progress.h"

namespace {

// The progress a game can reach: the first `solved` cases complete, `hints` left.
progress::State reached(int solved, int hints) {
    progress::State s;
    s.hint = hints;
    // Cases are solved in order, so the flags set are the first ones: 3 solved sets slots 0, 1 and
    // 2, the cases 1 to 3. `solved` must not exceed progress::case_count, or the loop writes past
    // the flags.
    for (int k = 0; k < solved; ++k) s.complete[k] = 1;
    return s;
}

// Three cases solved and one hint left. The bad records build on this: cases 1 to 3 are set and
// case 4 is not, so setting case 5 alone makes a gap.
std::string good_record() { return progress::record(reached(3, 1)); }

// `good_record()` with one line replaced (lines count from 1).
std::string with_line(int n, const std::string& line) {
    const std::string text = good_record();
    std::size_t start = 0;
    for (int k = 1; k < n; ++k) start = text.find('\n', start) + 1;
    const std::size_t end = text.find('\n', start);
    // The tail starts at the old line's own line end, so `line` is given without one.
    return text.substr(0, start) + line + text.substr(end);
}

// Holds the text itself fixed. The round trip below would still pass if the writer and the reader
// changed together, but files already saved would no longer read.
TEST(ProgressRecord, IsTheFormatLineThenOneValueALine) {
    EXPECT_EQ(progress::record(reached(2, 1)),
              "detective progress 1\nhint 1\nlevel1_complete 1\nlevel2_complete 1\nlevel3_complete 0\n"
              "level4_complete 0\nlevel5_complete 0\nlevel6_complete 0\nlevel7_complete 0\nlevel8_complete 0\n"
              "level9_complete 0\nlevel10_complete 0\nlevel11_complete 0\nlevel12_complete 0\n"
              "level13_complete 0\nlevel14_complete 0\nlevel15_complete 0\nlevel16_complete 0\n"
              "level17_complete 0\n");
}

TEST(ProgressRecord, EveryProgressAGameCanReachReadsBackTheSame) {
    for (int solved = 0; solved <= progress::case_count; ++solved) {
        for (int hints = 0; hints <= progress::hints_at_start; ++hints) {
            const progress::State s = reached(solved, hints);
            const progress::Reading r = progress::read_record(progress::record(s));
            // Asserted, not just expected, because the next line dereferences the state.
            ASSERT_TRUE(r.state) << solved << " solved, " << hints << " hints: " << r.problem;
            EXPECT_EQ(*r.state, s) << solved << " solved, " << hints << " hints";
        }
    }
}

TEST(ProgressRecord, TheGlobalsGoIntoAStateAndBack) {
    progress::apply(reached(17, 0));
    EXPECT_EQ(hint, 0);
    EXPECT_EQ(level1_complete, 1);
    EXPECT_EQ(level17_complete, 1);
    EXPECT_EQ(progress::current(), reached(17, 0));
    // Besides being tested, this puts the globals back to their starting values, so the full
    // progress set above does not leak into later tests in the same process.
    progress::reset();
    EXPECT_EQ(progress::current(), progress::State{});
    EXPECT_EQ(hint, 2);
    EXPECT_EQ(level1_complete, 0);
}

// The name becomes part of the test's name, so it must be unique and made of letters, digits and
// underscores.
struct BadRecord {
    const char* name;
    std::string text;
    const char* problem;  // a part of the reason given
};

class BadRecords : public ::testing::TestWithParam<BadRecord> {};

TEST_P(BadRecords, AreRefusedWithTheirReason) {
    const progress::Reading r = progress::read_record(GetParam().text);
    EXPECT_FALSE(r.state);
    // Only a part of the reason is compared, so the wording around it can change without breaking
    // the test.
    EXPECT_NE(r.problem.find(GetParam().problem), std::string::npos) << r.problem;
}

INSTANTIATE_TEST_SUITE_P(
    ProgressRecord, BadRecords,
    ::testing::Values(
        BadRecord{"Empty", "", "empty"},
        BadRecord{"ABlankLine", "\n", "not a progress record"},
        BadRecord{"AnotherFile", "\x89PNG\r\n\x1a\n", "not a progress record"},
        BadRecord{"NoVersion", with_line(1, "detective progress"), "not a progress record"},
        BadRecord{"ALaterVersion", with_line(1, "detective progress 2"), "version 2"},
        BadRecord{"VersionZero", with_line(1, "detective progress 0"), "version 0"},
        BadRecord{"VersionOneWrittenOtherwise", with_line(1, "detective progress 01"), "not a progress record"},
        BadRecord{"CutAfterTheFormatLine", "detective progress 1\n", "cut short in line 2"},
        BadRecord{"CutInTheLastLine", good_record().substr(0, good_record().size() - 1), "cut short in line 19"},
        BadRecord{"HintsAboveTwo", with_line(2, "hint 3"), "3 hints"},
        BadRecord{"HintsBelowZero", with_line(2, "hint -1"), "-1 hints"},
        BadRecord{"HintsNotANumber", with_line(2, "hint two"), "line 2"},
        BadRecord{"HintsWithALeadingZero", with_line(2, "hint 02"), "line 2"},
        BadRecord{"AHugeHintCount", with_line(2, "hint 99999999999999999999"), "line 2"},
        BadRecord{"AFlagOfTwo", with_line(3, "level1_complete 2"), "level1_complete is neither 0 nor 1"},
        BadRecord{"ANegativeFlag", with_line(4, "level2_complete -1"), "level2_complete is neither"},
        BadRecord{"AFlagWithNoValue", with_line(5, "level3_complete "), "line 5"},
        BadRecord{"FlagsOutOfOrder", with_line(3, "level2_complete 1"), "line 3"},
        BadRecord{"ACaseCompleteWhoseCardWasLocked", with_line(7, "level5_complete 1"),
                  "level5_complete is set, but level4_complete is not"},
        BadRecord{"TheLastCaseAlone", progress::record([] {
                      progress::State s;
                      // Slot 16 is case 17. The record is made by the real writer, which puts down
                      // the gap as it is; refusing it is the reader's part.
                      s.complete[16] = 1;
                      return s;
                  }()),
                  "level17_complete is set, but level16_complete is not"},
        BadRecord{"WindowsLineEnds", "detective progress 1\r\nhint 2\r\n", "not a progress record"},
        BadRecord{"SpacesAfterAValue", with_line(2, "hint 2 "), "line 2"},
        BadRecord{"MoreAfterTheEnd", good_record() + "level18_complete 1\n", "more after line 19"},
        BadRecord{"TwoRecords", good_record() + good_record(), "more after line 19"},
        BadRecord{"ANulInALine", with_line(3, std::string("level1_complete 1\0", 18)), "level1_complete is neither"}),
    [](const ::testing::TestParamInfo<BadRecord>& info) { return std::string(info.param.name); });

// Whatever point a write was cut at, what is there does not read.
TEST(ProgressRecord, EveryRecordCutShortIsRefused) {
    // None, some and all of the cases solved, so the cuts fall among flags of both values.
    for (int solved : {0, 7, 17}) {
        const std::string text = progress::record(reached(solved, 1));
        // Starts at the empty text and stops one short of the whole, so the last cut lacks nothing
        // but the final line end.
        for (std::size_t n = 0; n < text.size(); ++n)
            EXPECT_FALSE(progress::read_record(text.substr(0, n)).state) << solved << " solved, cut at " << n;
    }
}

}  // namespace
