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

constexpr engine::Point card_slot{509, 530};
constexpr engine::Point next_arrow_place{872, 508};
constexpr engine::Point previous_arrow_place{140, 508};
constexpr engine::Point park = cases::PARK_POINT;

// The last card's picture: what is to come.
constexpr const char* coming_card = "lavel_18.png";

// Card k shows a lock badge while the case before is not solved: the cards of
// cases 2 on. Card 1 and the last card never do.
bool has_badge(int k) { return k >= 2 && k <= progress::case_count(); }

// Where badge k rests when nothing blinks it: hidden once the case before is
// solved (lock_checker's rule), and always for a card with no badge.
bool badge_resting_visible(int k) {
    if (!has_badge(k)) return false;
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

int levelselection::card_count() { return progress::case_count() + 1; }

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

    // Card 1 on show, blinking; the others wait above the frame, and their
    // badges far away. The badges of card 1 and the last card stay hidden.
    const int cards = card_count();
    for (int k = 1; k <= cards; ++k) {
        const cases::CaseEntry* entry = cases::case_for_card(k);
        level_cards.push_back(make(entry ? entry->card : coming_card, k == 1 ? card_slot : cases::HIGH_PARK_POINT));
    }
    level_cards[0]->run_action(engine::actions::blink(0.5f, 2));
    for (int k = 1; k <= cards; ++k) {
        lock_badges.push_back(make("lock.png", k == 1 ? card_slot : cases::FAR_PARK_POINT));
        if (!has_badge(k)) lock_badges.back()->set_visible(false);
    }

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
    // Badge k + 1 goes once case k is solved.
    for (int k = 1; k < progress::case_count(); ++k) {
        if (*progress::completion_flag(k) == 1) lock_badges[k]->set_visible(false);
    }
}

void levelselection::card_change(int n, bool forward) {
    const int cards = card_count();
    if (n < 1 || n > cards) return;

    if (n == 2) previous_arrow->set_position(previous_arrow_place);
    if (n == cards && forward) next_arrow->set_position(park);
    if (n == cards - 1 && !forward) next_arrow->set_position(next_arrow_place);
    if (n == 1 && !forward) previous_arrow->set_position(park);

    const bool with_badge = has_badge(n);
    level_cards[n - 1]->set_position(card_slot);
    if (with_badge) lock_badges[n - 1]->set_position(card_slot);

    ready_when_shown();
    blink(level_cards[n - 1], true);
    if (with_badge) blink(lock_badges[n - 1], badge_resting_visible(n));
    blink(fox, true);

    for (int k = 1; k <= cards; ++k) {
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
    for (int k = 1; k <= progress::case_count(); ++k) {
        if (!level_cards[k - 1]->bounding_box().contains(touch_point)) continue;
        const cases::CaseEntry* entry = cases::case_for_card(k);
        if (!entry || !cases::card_unlocked(k)) continue;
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
