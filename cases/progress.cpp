#include "cases/progress.h"

int hint = 2;
int level1_complete = 0;
int level2_complete = 0;
int level3_complete = 0;
int level4_complete = 0;
int level5_complete = 0;
int level6_complete = 0;
int level7_complete = 0;
int level8_complete = 0;
int level9_complete = 0;
int level10_complete = 0;
int level11_complete = 0;
int level12_complete = 0;
int level13_complete = 0;
int level14_complete = 0;
int level15_complete = 0;
int level16_complete = 0;
int level17_complete = 0;

namespace progress {

int* completion_flag(int level) {
    static int* const flags[] = {&level1_complete,  &level2_complete,  &level3_complete,  &level4_complete,
                                 &level5_complete,  &level6_complete,  &level7_complete,  &level8_complete,
                                 &level9_complete,  &level10_complete, &level11_complete, &level12_complete,
                                 &level13_complete, &level14_complete, &level15_complete, &level16_complete,
                                 &level17_complete};
    if (level < 1 || level > 17) return nullptr;
    return flags[level - 1];
}

void reset() {
    hint = 2;
    for (int k = 1; k <= 17; ++k) *completion_flag(k) = 0;
}

}  // namespace progress
