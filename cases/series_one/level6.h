#pragma once
// Case 6: the bomb. The case opens on a ticking bomb at the left edge of the
// scene; touching it opens the bomb panel and lights a ten-second fuse. The
// player drags the wire cutter over the wires: blue and green defuse it, the
// red wire or the end of the fuse sets it off and the case is lost. Only once
// the bomb is defused does the rest of the case answer: a search for five
// objects with no countdown, the two suspects over the scene, a match or no
// match, and the arrest.

#include <memory>

#include "cases/series_one/case_level.h"

class level6 : public series_one::case_level {
public:
    static std::unique_ptr<engine::Scene> scene();
    static std::unique_ptr<level6> create();

    level6();

    void touches_began(const engine::TouchSet& touches) override;
    void touches_moved(const engine::TouchSet& touches) override;
    void touches_ended(const engine::TouchSet& touches) override;

    // The fuse: one second off a call, the warnings in the last three, the
    // explosion when it runs out.
    void tick(float dt) override;
    void bomb_panel_open();
    void bomb_crash_method();
    void level6_open();
    void findavidance_method();
    void right_check() override;
    void arrest_method();
    void wrong_check() override;

    // Where the bomb episode stands.
    enum : int {
        bomb_hidden = 0,  // not found yet: only the bomb answers
        bomb_cutting = 1,  // panel open, fuse running: drags move the cutter, releases cut
        bomb_ending = 2,   // defused, red wire cut or fuse out: nothing answers
        bomb_over = 3,     // the rest of the case answers
    };

    // What the case shows, with its own sprites and counters by their names.
    cases::case_view view() const override;

protected:
    engine::Sprite* bomb = nullptr;
    engine::Label* bomb_prompt = nullptr;
    int bomb_state = bomb_hidden;
    int cut_count = 0;  // safe wires cut, 0 to 2
    engine::Sprite* bomb_panel = nullptr;
    engine::Sprite* bomb_back_part = nullptr;
    engine::Sprite* red_wire = nullptr;
    engine::Sprite* blue_wire = nullptr;
    engine::Sprite* green_wire = nullptr;
    engine::Sprite* tnt_left = nullptr;
    engine::Sprite* tnt_right = nullptr;
    engine::Sprite* red_cut_zone = nullptr;
    engine::Sprite* blue_cut_zone = nullptr;
    engine::Sprite* green_cut_zone = nullptr;
    engine::Sprite* blast = nullptr;
    engine::Sprite* cutter = nullptr;
    // The bomb went off: the failed banner is up for good, and nothing of the
    // case but the level button answers any more.
    bool exploded = false;

    void play_opening_sound() override;
    float countdown_start() const override { return 10.0f; }
    void start_countdown() override {}  // the fuse is lit when the panel opens
    void build() override;
    void object_found(int k) override;
    void open_case_screen() override;
    void start_check(series_one::suspect chosen) override;

private:
    void bomb_test();
    void cut_tests();
    // Sets the bomb off: the blast plays on its spot; the fuse runs on until
    // the failure is shown.
    void explode();
    // The bomb episode is over: the panel, the cutter and the fuse leave the screen.
    void clear_bomb_panel();
};
