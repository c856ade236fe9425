#include "front/levelselection.h"

#include <string>

#include "cases/catalogue.h"
#include "cases/progress.h"
#include "engine/actions.h"
#include "engine/director.h"
#include "engine/log.h"
#include "engine/services.h"
#include "front/HelloWorld.h"
#include "front/case_pictures.h"

namespace {

constexpr int card_count = levelselection::card_count;
constexpr int case_count = progress::case_count;
constexpr engine::Point card_slot{509, 530};
constexpr engine::Point next_arrow_place{872, 508};
constexpr engine::Point previous_arrow_place{140, 508};
constexpr engine::Point park = cases::PARK_POINT;

const char* const card_pictures[card_count] = {
    "lavel_1.png",  "lavel_2.png",  "lavel_3.png",  "lavel_4.png",  "lavel_5.png",  "level_6.png",
    "level_7.png",  "level_8.png",  "level_9.png",  "level_10.png", "level_11.png", "level_12.png",
    "level_13.png", "level_14.png", "level_15.png", "level_16.png", "level_17.png", "lavel_18.png",
};

// Where badge k rests when nothing blinks it: hidden once the case before is
// solved (lock_checker's rule), and badges 1 and 18 always hidden.
bool badge_resting_visible(int k) {
    if (k < 2 || k > case_count) return false;
    const int* flag = progress::completion_flag(k - 1);
    return !(flag && *flag == 1);
}

// A card change blinks the new card, its badge and the fox. A blink puts back
// the visibility it found when it started, so a second blink started in the
// middle of the first (quick arrow touches) would leave the node hidden for
// good; the running one is stopped and the resting visibility put back first.
void blink(engine::Node* node, bool resting_visible) {
    if (node->running_action_count() > 0) {
        node->stop_all_actions();
        node->set_visible(resting_visible);
    }
    node->run_action(engine::actions::blink(0.5f, 2));
}

}  // namespace

std::unique_ptr<engine::Scene> levelselection::scene() {
    auto s = engine::scene_holding(create());
    if (s) s->set_keeps_pictures(true);  // shown between every two cases: its pictures stay loaded
    return s;
}

std::unique_ptr<levelselection> levelselection::create() { return engine::create_layer<levelselection>(); }

// A card on show this long (seconds) has its case's pictures readied; the
// cards a player pages past cost nothing.
constexpr float ready_after = 0.25f;

levelselection::~levelselection() {
    // The opened case holds what it shows; the rest of what was readied goes.
    front::expect_no_case_pictures();
}

bool levelselection::init() {
    if (!engine::Layer::init()) return false;

    engine::open_url("fullad");

    set_keypad_enabled(true);
    card_index = 1;
    set_touch_enabled(true);

    take_layout();

    auto make = [this](const char* picture, engine::Point place) {
        engine::Sprite* s = add_child(engine::Sprite::create(picture));
        s->set_position(place);
        s->set_scale(scale_x, scale_y);
        return s;
    };

    selection_background = make("lavel_screen_bg.png", centre());
    next_arrow = make("lvl_next.png", next_arrow_place);
    previous_arrow = make("lvl_previus.png", cases::GONE_POINT);
    back_button = make("Level_Button.png", {55, 58});

    level_cards[0] = make(card_pictures[0], card_slot);
    level_cards[0]->run_action(engine::actions::blink(0.5f, 2));
    for (int k = 2; k <= card_count; ++k) level_cards[k - 1] = make(card_pictures[k - 1], cases::HIGH_PARK_POINT);

    lock_badges[0] = make("lock.png", card_slot);
    lock_badges[0]->set_visible(false);
    for (int k = 2; k <= case_count; ++k) lock_badges[k - 1] = make("lock.png", cases::FAR_PARK_POINT);
    lock_badges[card_count - 1] = make("lock.png", cases::FAR_PARK_POINT);
    lock_badges[card_count - 1]->set_visible(false);

    fox = make("Fox.png", {506, 506});
    projector = make("Projecter.png", {503, 685});

    engine::director().scheduler().schedule(this, &levelselection::lock_checker, 0.0f);
    ready_when_shown();
    return true;
}

void levelselection::ready_when_shown() {
    // The pictures of the card before go, those of this one come once it stays.
    front::expect_no_case_pictures();
    engine::director().scheduler().unschedule(this, &levelselection::ready_shown_case);
    engine::director().scheduler().schedule_once(this, &levelselection::ready_shown_case, ready_after);
}

void levelselection::ready_shown_case() {
    // Decoded and uploaded while the card is looked at, so the case opens at once.
    front::expect_case_pictures(card_index);
}

void levelselection::lock_checker() {
    for (int k = 1; k < case_count; ++k) {
        if (*progress::completion_flag(k) == 1) lock_badges[k]->set_visible(false);
    }
}

void levelselection::card_change(int n, bool forward) {
    if (n < 1 || n > card_count) return;

    if (n == 2) previous_arrow->set_position(previous_arrow_place);
    if (n == card_count && forward) next_arrow->set_position(park);
    if (n == card_count - 1 && !forward) next_arrow->set_position(next_arrow_place);
    if (n == 1 && !forward) previous_arrow->set_position(park);

    const bool with_badge = n >= 2 && n <= case_count;
    level_cards[n - 1]->set_position(card_slot);
    if (with_badge) lock_badges[n - 1]->set_position(card_slot);

    ready_when_shown();
    blink(level_cards[n - 1], true);
    if (with_badge) blink(lock_badges[n - 1], badge_resting_visible(n));
    blink(fox, true);

    for (int k = 1; k <= card_count; ++k) {
        if (k == n) continue;
        level_cards[k - 1]->set_position(park);
        lock_badges[k - 1]->set_position(park);
    }
}

void levelselection::touches_began(const engine::TouchSet& touches) {
    if (touches.empty()) return;
    touch_point = touches.front().location();

    if (next_arrow->bounding_box().contains(touch_point)) {
        card_index += 1;
        engine::audio().play_effect("button_click.mp3", false);
        card_change(card_index, true);
    }
    if (previous_arrow->bounding_box().contains(touch_point)) {
        card_index -= 1;
        engine::audio().play_effect("button_click.mp3", false);
        card_change(card_index, false);
    }
    if (back_button->bounding_box().contains(touch_point)) {
        engine::audio().play_effect("button_click.mp3", false);
        engine::director().replace_scene(HelloWorld::scene());
    }
    for (int k = 1; k <= case_count; ++k) {
        if (!level_cards[k - 1]->bounding_box().contains(touch_point)) continue;
        const cases::CaseEntry* entry = cases::case_for_card(k);
        if (!entry) continue;
        const bool open = !entry->opened_by || *entry->opened_by == 1;
        if (!open) continue;
        engine::audio().play_effect("button_click.mp3", false);
        if (entry->scene) engine::director().replace_scene(entry->scene());
        else engine::log("case %d is not built yet", k);
    }
}

void levelselection::touches_moved(const engine::TouchSet& touches) {
    if (touches.empty()) return;
    touch_point = touches.front().location();
}

void levelselection::touches_ended(const engine::TouchSet& touches) {
    if (touches.empty()) return;
    touch_point = touches.front().location();
    engine::log("x==>%f,y==>%f", touch_point.x, touch_point.y);
}

// Back to the title: no sound.
void levelselection::key_back() { engine::director().replace_scene(HelloWorld::scene()); }
