/*
 * Replays a first launch by resetting the director before running the native init.
 */
#include "shell/testing.h"

#include "engine/director.h"
#include "shell/native.h"

namespace shell::testing {

void relaunch(int width, int height) {
    engine::director().reset();
    native_init(width, height);
}

}  // namespace shell::testing
