#pragma once
// What a bot run must show, worked out from the card table alone: which cases
// are built, and the activity commands the game sends on the bot's way.

#include <string>
#include <vector>

#include "cases/catalogue.h"
#include "cases/progress.h"
#include "front/ad_unit.h"

namespace bot_tests {

inline bool built(int card) {
    const cases::CaseEntry* e = cases::case_for_card(card);
    return e && e->scene;
}

inline int last_built() {
    int last = 0;
    for (int k = 1; k <= progress::case_count(); ++k)
        if (built(k)) last = k;
    return last;
}

// Launch: the title's set-up and the launch itself each send the ad-unit
// identifier, then the first visit to level selection sends "fullad". Each
// built case: `failures` failed attempts (nothing sent, then "fullad" for the
// level button), then "charstboost" when solved and "fullad" again. At the
// end the back button shows the title: the identifier once more.
inline std::vector<std::string> expected_commands(int failures_per_case = 0) {
    const std::string ad = front::ad_unit_id();
    std::vector<std::string> out = {ad, ad, "fullad"};
    for (int k = 1; k <= last_built(); ++k) {
        if (!built(k)) continue;
        for (int i = 0; i < failures_per_case; ++i) out.push_back("fullad");
        out.push_back("charstboost");
        out.push_back("fullad");
    }
    out.push_back(ad);
    return out;
}

}  // namespace bot_tests
