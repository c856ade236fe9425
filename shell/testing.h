#pragma once
// For tests that play the game through the hosts' own entry.
//
//   engine::headless::Harness h;      // fresh director, recording services
//   shell::testing::relaunch();       // the launch a first native init runs
//   h.tap(418, 348);                  // ... the title is running
//
// relaunch() puts the director back to a process that has no GL view yet and
// calls shell::native_init(width, height), so the launch runs exactly as on a
// first surface. The one GameApplication of the process is kept: it is made
// by the first call and reused by every later relaunch.
//
// Only tests link this (the shell_testing library); the game never does.

namespace shell::testing {

void relaunch(int width = 1024, int height = 768);

}  // namespace shell::testing
