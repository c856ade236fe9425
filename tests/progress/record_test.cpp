// The progress record: what a game writes reads back as the same progress;
// a record a person left nearly right, or a game with other cases wrote,
// reads as the progress it holds; a damaged one does not read at all.

#include <gtest/gtest.h>

#include <string>

#include "cases/progress.h"

namespace {

// The progress a game can reach: the first `solved` cases complete, `hints` left.
progress::State reached(int solved, int hints) {
    // Index k holds case k + 1, and `solved` must not exceed the number of cases, as nothing here
    // checks it.
    progress::State s;
    s.hint = hints;
    for (int k = 0; k < solved; ++k) s.complete[k] = 1;
    return s;
}

std::string good_record() { return progress::record(reached(3, 1)); }

// `good_record()` with one line replaced (lines count from 1).
std::string with_line(int n, const std::string& line) {
    // Line n must exist, for a search that runs off the end would start again from 0. With n = 2,
    // start is 21, just after the format line, and end is 27, the newline after "hint 1"; that
    // newline stays in the tail, so `line` is given without one.
    const std::string text = good_record();
    std::size_t start = 0;
    for (int k = 1; k < n; ++k) start = text.find('\n', start) + 1;
    const std::size_t end = text.find('\n', start);
    return text.substr(0, start) + line + text.substr(end);
}

// The text is spelled out here, because a change made alike to the writer and the reader would
// pass every round trip yet break records already on disk.
TEST(ProgressRecord, IsTheFormatLineThenOneValueALine) {
    std::string expected = "detective progress 1\nhint 1\nlevel1_complete 1\nlevel2_complete 1\n";
    for (int k = 3; k <= progress::case_count(); ++k) expected += "level" + std::to_string(k) + "_complete 0\n";
    EXPECT_EQ(progress::record(reached(2, 1)), expected);
}

TEST(ProgressRecord, EveryProgressAGameCanReachReadsBackTheSame) {
    for (int solved = 0; solved <= progress::case_count(); ++solved) {
        for (int hints = 0; hints <= progress::hints_at_start; ++hints) {
            const progress::State s = reached(solved, hints);
            const progress::Reading r = progress::read_record(progress::record(s));
            ASSERT_TRUE(r.state) << solved << " solved, " << hints << " hints: " << r.problem;
            // Compares whole states, so the lines kept in `others` must be empty on both sides
            // too.
            EXPECT_EQ(*r.state, s) << solved << " solved, " << hints << " hints";
        }
    }
}

TEST(ProgressRecord, TheGlobalsGoIntoAStateAndBack) {
    const int all = progress::case_count();
    // apply writes the globals that the game plays with. level_complete counts cases from 1,
    // whereas State::complete counts from 0.
    progress::apply(reached(all, 0));
    EXPECT_EQ(hint, 0);
    EXPECT_EQ(progress::level_complete(1), 1);
    EXPECT_EQ(progress::level_complete(all), 1);
    EXPECT_EQ(progress::current(), reached(all, 0));
    // The globals are shared by every test in the process, so the reset is also the clean-up.
    progress::reset();
    EXPECT_EQ(progress::current(), progress::State{});
    // A literal 2, not hints_at_start, so a change to the starting stock is noticed here.
    EXPECT_EQ(hint, 2);
    EXPECT_EQ(progress::level_complete(1), 0);
}

// A record a person edited or another system wrote: the progress in it all the same.
TEST(ProgressRecord, ARecordAsAPersonWouldLeaveItReadsAsItsProgress) {
    const progress::State seven = reached(7, 1);
    const std::string text = progress::record(seven);
    std::string crlf, spaced, reversed;
    std::vector<std::string> lines;
    // Takes only text that ends in a newline; the record ends with one, so no line is lost.
    for (std::size_t at = 0, end; (end = text.find('\n', at)) != std::string::npos; at = end + 1)
        lines.push_back(text.substr(at, end - at));
    for (const std::string& l : lines) {
        crlf += l + "\r\n";
        // Only the first space of a line is widened: the format line becomes "detective", the gap,
        // then "progress 1" with its own single space.
        spaced += "  " + l.substr(0, l.find(' ')) + " \t " + l.substr(l.find(' ') + 1) + "\t \n";
    }
    reversed = lines[0] + "\n";
    // Stops before index 0, so the format line stays first while the last case's flag comes next
    // and the hint comes last.
    for (std::size_t i = lines.size() - 1; i > 0; --i) reversed += lines[i] + "\n";
    // The cuts follow the text's layout: 21 is the length of the format line with its newline, the
    // next 7 are "hint 1" with its newline, so the flags start at 28. The leading-zeros case
    // resumes at 27, keeping the newline after the hint.
    const std::pair<const char*, std::string> cases[] = {
        {"a blank line at the end", text + "\n"},
        {"blank lines at the start and between", "\n\n" + text.substr(0, 21) + "\n" + text.substr(21, 7) + "\n\n" +
                                                     text.substr(28)},
        {"CRLF line ends", crlf},
        {"a byte-order mark", "\xEF\xBB\xBF" + text},
        {"NULs at the end", text + std::string(3, '\0')},
        {"spaces and tabs around and between", spaced},
        {"no line end after the last line", text.substr(0, text.size() - 1)},
        {"the flags in another order", reversed},
        {"numbers written with leading zeros", "detective progress 01\nhint 01" + text.substr(27)},
        {"all of these at once", "\xEF\xBB\xBF" + crlf + "\r\n\r\n" + std::string(1, '\0')},
    };
    for (const auto& [what, record] : cases) {
        const progress::Reading r = progress::read_record(record);
        ASSERT_TRUE(r.state) << what << ": " << r.problem;
        EXPECT_EQ(*r.state, seven) << what;
    }
}

TEST(ProgressRecord, AHintStockAboveWhatAGameGivesIsTakenAsTheMost) {
    // The number does not fit in 64 bits, so the reader has to cap it rather than overflow or call
    // it damaged.
    const progress::Reading r = progress::read_record(with_line(2, "hint 99999999999999999999"));
    ASSERT_TRUE(r.state) << r.problem;
    EXPECT_EQ(r.state->hint, progress::hints_at_start);
}

// Lines a later game adds are kept, as they were, and written back after the
// game's own: an older game never erases what a newer one wrote.
TEST(ProgressRecord, LinesThisGameDoesNotKnowAreKeptAndWrittenBack) {
    // One past the last case this game has, so its flag is an unknown line here and not part of
    // `complete`.
    const std::string later_case = "level" + std::to_string(progress::case_count() + 1) + "_complete 1\n";
    const std::string text = good_record() + later_case + "  sound  off \nseen_intro 3 7\n";
    const progress::Reading r = progress::read_record(text);
    ASSERT_TRUE(r.state) << r.problem;
    EXPECT_EQ(r.state->complete, reached(3, 1).complete);
    ASSERT_EQ(r.state->others.size(), 3u);
    // The blanks around the line are trimmed but the two spaces inside it stay: "  sound  off " is
    // kept as "sound  off" under the key "sound".
    EXPECT_EQ(r.state->others[1], (progress::OtherLine{"sound", "sound  off"}));
    // The unknown lines follow the game's own in the order they were read.
    EXPECT_EQ(progress::record(*r.state), good_record() + later_case + "sound  off\nseen_intro 3 7\n");
}

// A game with one case more and this game's records: each reads what the
// other wrote, and nothing of either is lost.
TEST(ProgressRecord, AGameWithMoreCasesReadsARecordOfFewerAndTheOtherWayRound) {
    const int more = progress::case_count() + 1;
    // The second argument is the number of cases to read for, which lets this one program play the
    // part of the larger game.
    const progress::Reading newer = progress::read_record(progress::record(reached(7, 1)), more);
    ASSERT_TRUE(newer.state) << newer.problem;
    ASSERT_EQ(newer.state->complete.size(), static_cast<std::size_t>(more));
    EXPECT_EQ(newer.state->complete[6], 1);
    EXPECT_EQ(newer.state->complete[7], 0);
    EXPECT_EQ(newer.state->complete[more - 1], 0) << "a case the record does not name is not complete";

    progress::State all_of_more = *newer.state;
    // Every flag is set, the extra one included, since a gap before a completed case would make
    // the record refused.
    all_of_more.complete.assign(more, 1);
    const std::string written_by_more = progress::record(all_of_more);
    const progress::Reading older = progress::read_record(written_by_more);
    ASSERT_TRUE(older.state) << older.problem;
    // The extra flag must not lengthen `complete`; it goes to `others`, whose single entry is
    // checked next.
    EXPECT_EQ(older.state->complete, reached(progress::case_count(), 1).complete);
    ASSERT_EQ(older.state->others.size(), 1u);
    EXPECT_EQ(progress::record(*older.state), written_by_more) << "the later case's flag goes back as it came";
}

TEST(ProgressRecord, TwoRecordsMergeIntoEveryCaseEitherCompletedAndTheFewerHints) {
    progress::State stored = reached(7, 2), mine = reached(1, 1);
    stored.others = {{"sound", "sound off"}, {"seen", "seen 1"}};
    // Both sides have "seen" with different values, to show which one wins.
    mine.others = {{"seen", "seen 0"}, {"music", "music on"}};
    const progress::State m = progress::merged(stored, mine);
    // Only `complete` is compared, so the 0 hints given to reached do not matter.
    EXPECT_EQ(m.complete, reached(7, 0).complete);
    EXPECT_EQ(m.hint, 1);
    // The first argument's lines come first and win a shared key: "seen 1" beats "seen 0", and
    // "music" is added at the end.
    EXPECT_EQ(m.others, (std::vector<progress::OtherLine>{{"sound", "sound off"}, {"seen", "seen 1"},
                                                          {"music", "music on"}}));
    // Flags and hints come out the same in either order. `others` is left out, as a shared key
    // there depends on which state is given first.
    EXPECT_EQ(progress::merged(mine, stored).complete, m.complete) << "whichever is on the disk";
    EXPECT_EQ(progress::merged(mine, stored).hint, 1);
}

// `name` becomes part of the test's name, so it must be unique and hold only letters, digits and
// underscores.
struct BadRecord {
    const char* name;
    std::string text;
    std::string problem;  // a part of the reason given
};

std::string flag_name(int k) { return "level" + std::to_string(k) + "_complete"; }

class BadRecords : public ::testing::TestWithParam<BadRecord> {};

TEST_P(BadRecords, AreRefusedWithTheirReason) {
    const progress::Reading r = progress::read_record(GetParam().text);
    EXPECT_FALSE(r.state);
    // The flag matters to the caller: a damaged record is moved aside, but one from a later game
    // is left where it is.
    EXPECT_FALSE(r.later_version) << "damaged, not of a later game";
    EXPECT_NE(r.problem.find(GetParam().problem), std::string::npos) << r.problem;
}

INSTANTIATE_TEST_SUITE_P(
    ProgressRecord, BadRecords,
    ::testing::Values(
        BadRecord{"Empty", "", "empty"},
        BadRecord{"OnlyBlankLinesAndNuls", std::string("\n\r\n \0\0", 7), "empty"},
        BadRecord{"AnotherFile", "\x89PNG\r\n\x1a\n", "not a progress record"},
        BadRecord{"NoVersion", with_line(1, "detective progress"), "not a progress record"},
        BadRecord{"MoreOnTheFormatLine", with_line(1, "detective progress 1 2"), "not a progress record"},
        BadRecord{"VersionZero", with_line(1, "detective progress 0"), "version 0"},
        BadRecord{"HintsBelowZero", with_line(2, "hint -1"), "-1 hints"},
        BadRecord{"HintsNotANumber", with_line(2, "hint two"), "line 2"},
        BadRecord{"AFlagOfTwo", with_line(3, "level1_complete 2"), "level1_complete is neither 0 nor 1"},
        BadRecord{"ANegativeFlag", with_line(4, "level2_complete -1"), "level2_complete is neither"},
        BadRecord{"AFlagWithNoValue", with_line(5, "level3_complete "), "line 5 is not \"key value\""},
        BadRecord{"AWordAlone", good_record() + "garbage\n",
                  "line " + std::to_string(progress::case_count() + 3) + " is not \"key value\""},
        BadRecord{"AFlagTwice", with_line(5, "level2_complete 1"), "level2_complete is given twice, in line 4 and line 5"},
        BadRecord{"TwoRecords", good_record() + good_record(), "hint is given twice"},
        BadRecord{"ACaseCompleteWhoseCardWasLocked", with_line(7, "level5_complete 1"),
                  "level5_complete is set, but level4_complete is not"},
        BadRecord{"TheLastCaseAlone", progress::record([] {
                      progress::State s;
                      // The writer does not check the order of the cases, so it can make this
                      // record; the reader has to refuse it.
                      s.complete.back() = 1;
                      return s;
                  }()),
                  flag_name(progress::case_count()) + " is set, but " + flag_name(progress::case_count() - 1) +
                      " is not"},
        BadRecord{"ANulInALine", with_line(3, std::string("level1_complete 1\0", 18)), "level1_complete is neither"},
        BadRecord{"Overlong", good_record() + std::string(progress::largest_record, '\n'), "longer than a record"}),
    [](const ::testing::TestParamInfo<BadRecord>& info) { return std::string(info.param.name); });

TEST(ProgressRecord, ARecordOfALaterVersionIsRefusedAsALaterGamesNotAsDamaged) {
    // Only the version differs from a good record, so the refusal comes from the number alone.
    const progress::Reading r = progress::read_record(with_line(1, "detective progress 2"));
    EXPECT_FALSE(r.state);
    EXPECT_TRUE(r.later_version);
    EXPECT_NE(r.problem.find("version 2, written by a later game"), std::string::npos) << r.problem;
}

// Wherever a record is cut short, what is left never opens a case the whole
// record did not (a write is never cut short on the disk; a copy may be).
TEST(ProgressRecord, ARecordCutShortNeverOpensMoreThanTheWholeOne) {
    // No case, some cases and all cases complete, so cuts fall among flags of 0, of 1 and of both.
    for (int solved : {0, 7, progress::case_count()}) {
        const std::string text = progress::record(reached(solved, 1));
        // Every length from nothing up to one byte short of the whole record.
        for (std::size_t n = 0; n < text.size(); ++n) {
            const progress::Reading r = progress::read_record(text.substr(0, n));
            // A refused record opens no case, so it meets the rule.
            if (!r.state) continue;
            // The bound is 1 for a case the whole record completes and 0 for the rest: a cut may
            // lose a flag but not gain one. With 7 solved, indexes 0 to 6 may be 0 or 1, and from
            // index 7 on they must be 0.
            for (int k = 0; k < progress::case_count(); ++k)
                EXPECT_LE(r.state->complete[k], k < solved ? 1 : 0) << solved << " solved, cut at " << n;
        }
    }
}

}  // namespace
