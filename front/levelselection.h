#pragma once
// Level selection: one level card at a time under the projector, arrows to
// page through the cards, lock badges over the cards whose previous case is
// not solved yet. A card for each case of the card table (cases/catalogue.h),
// then the last card, which shows what is to come and opens nothing.

#include <memory>
#include <vector>

#include "cases/layout.h"
#include "engine/layer.h"
#include "engine/sprite.h"

// The layout scale and the design frame are the design layout's.
class levelselection : public engine::Layer, public cases::design_layout {
public:
    // A scene's scale_x and scale_y are its layout's (the design frame's
    // factors); the layer's own node scale stays 1 and is Node::scale_x().
    using cases::design_layout::scale_x;
    using cases::design_layout::scale_y;
    // The cards: one for each case, then the one of what is to come.
    static int card_count();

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
    int card_index = 0;
    engine::Sprite* selection_background = nullptr;
    std::vector<engine::Sprite*> level_cards;  // card k at [k - 1]
    std::vector<engine::Sprite*> lock_badges;  // badge k at [k - 1]
    engine::Sprite* next_arrow = nullptr;
    engine::Sprite* previous_arrow = nullptr;
    engine::Sprite* back_button = nullptr;
    engine::Sprite* projector = nullptr;
    engine::Sprite* fox = nullptr;

private:
    void card_change(int n, bool forward);
    void ready_when_shown();  // the shown card's case is readied once the card stays
    void ready_shown_case();
};
