#include "shell/testing.h"

#include "engine/director.h"
#include "shell/native.h"

namespace shell::testing {

void relaunch(int width, int height) {
    // The reset and the launch as one entry: a frame from another thread waits for both.
    const EntryLock lock;
    engine::director().reset();
    native_init(width, height);
}

}  // namespace shell::testing
