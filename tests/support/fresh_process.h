#pragma once
// A fresh process in the test harness, for the bot's tests and the
// benchmarks: a new director with the recording services and the virtual
// clock, the progress of a new process, and the launch a first native init
// runs (the title is then on show).

#include <string>

#include "cases/progress.h"
#include "engine/headless/harness.h"
#include "engine/services.h"
#include "shell/testing.h"

namespace test_support {

struct FreshProcess {
    engine::headless::Harness harness;

    explicit FreshProcess(const std::string& content_root, int width = 1024, int height = 768) {
        engine::set_content_root(content_root);
        progress::reset();
        shell::testing::relaunch(width, height);
    }
    ~FreshProcess() { progress::reset(); }
    FreshProcess(const FreshProcess&) = delete;
    FreshProcess& operator=(const FreshProcess&) = delete;
};

}  // namespace test_support
