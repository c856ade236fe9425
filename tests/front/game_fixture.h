#pragma once
// Plays the game from its launch, through the same entry the hosts call:
// a fresh director and recording services, then the first native init.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cases/progress.h"
#include "engine/director.h"
#include "engine/headless/harness.h"
#include "engine/services.h"
#include "front/HelloWorld.h"
#include "front/ad_unit.h"
#include "front/levelselection.h"
#include "shell/native.h"
#include "shell/testing.h"

class GameTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::set_content_root(DETECTIVE_ASSETS_DIR);
        progress::reset();
    }

    void launch(int width = 1024, int height = 768) { shell::testing::relaunch(width, height); }

    // Launch, let the Play button arrive, open level selection.
    void open_level_selection() {
        launch();
        h.advance(0.5);
        h.tap(418, 348);
        h.frame();
        ASSERT_NE(selection(), nullptr);
    }

    HelloWorld* title() { return h.layer<HelloWorld>(); }
    levelselection* selection() { return h.layer<levelselection>(); }

    std::vector<std::string> commands() { return h.urls().texts(); }
    std::vector<std::string> audio_calls() {
        std::vector<std::string> out;
        for (const auto& r : h.audio().calls()) out.push_back(r.what);
        return out;
    }

    static std::string ad_unit() { return front::ad_unit_id(); }

    engine::headless::Harness h;
};
