#pragma once
// Level selection: one level card at a time under the projector, arrows to
// page through 18 cards, lock badges over the cards whose previous case is
// not solved yet.

#include <memory>

#include "engine/layer.h"
#include "engine/sprite.h"

class levelselection : public engine::Layer {
public:
    static std::unique_ptr<engine::Scene> scene();
    static std::unique_ptr<levelselection> create();

    ~levelselection() override;
    bool init() override;
    void touches_began(const engine::TouchSet& touches) override;
    void touches_moved(const engine::TouchSet& touches) override;
    void touches_ended(const engine::TouchSet& touches) override;
    void key_back() override;

    void lock_checker();

    engine::Point touch_point{};
    engine::Size win_size{};
    float scale_x = 0;
    float scale_y = 0;
    int card_index = 0;
    engine::Sprite* selection_background = nullptr;
    engine::Sprite* level_cards[18] = {};  // card k at [k - 1]
    engine::Sprite* lock_badges[18] = {};  // badge k at [k - 1]
    engine::Sprite* next_arrow = nullptr;
    engine::Sprite* previous_arrow = nullptr;
    engine::Sprite* back_button = nullptr;
    engine::Sprite* projector = nullptr;
    engine::Sprite* fox = nullptr;

private:
    void card_change(int n, bool forward);
};
