#pragma once
// The game's progress: one completion flag per case and the hint stock shared
// by the series-one cases. Plain process-wide ints, kept in memory only: every
// new process starts with two hints, nothing solved and only case 1 open.

extern int hint;
extern int level1_complete;
extern int level2_complete;
extern int level3_complete;
extern int level4_complete;
extern int level5_complete;
extern int level6_complete;
extern int level7_complete;
extern int level8_complete;
extern int level9_complete;
extern int level10_complete;
extern int level11_complete;
extern int level12_complete;
extern int level13_complete;
extern int level14_complete;
extern int level15_complete;
extern int level16_complete;
extern int level17_complete;

namespace progress {

// The completion flag of case `level` (1 to 17); null outside that range.
int* completion_flag(int level);
// Back to a new process's state (tests).
void reset();

}  // namespace progress
