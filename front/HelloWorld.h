#pragma once
// The title scene: backdrop, a title that pops in, a Play button that slides
// in and pulses, a breathing police picture and a flashing police light.

#include <memory>

#include "cases/layout.h"
#include "engine/layer.h"
#include "engine/sprite.h"

// The layout scale and the design frame are the design layout's.
class HelloWorld : public engine::Layer, public cases::design_layout {
public:
    // A scene's scale_x and scale_y are its layout's (the design frame's
    // factors); the layer's own node scale stays 1 and is Node::scale_x().
    using cases::design_layout::scale_x;
    using cases::design_layout::scale_y;
    static std::unique_ptr<engine::Scene> scene();
    static std::unique_ptr<HelloWorld> create();

    ~HelloWorld() override;
    bool init() override;
    void touches_began(const engine::TouchSet& touches) override;
    void touches_moved(const engine::TouchSet& touches) override;
    void touches_ended(const engine::TouchSet& touches) override;
    void key_back() override;

    void play_animation();

    engine::Point touch_point{};
    engine::Sprite* backdrop = nullptr;
    engine::Sprite* title_police = nullptr;
    engine::Sprite* police_light = nullptr;
    engine::Sprite* play_button = nullptr;
    engine::Sprite* title_logo = nullptr;
};
