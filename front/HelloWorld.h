#pragma once
// The title scene: backdrop, a title that pops in, a Play button that slides
// in and pulses, a breathing police picture and a flashing police light.

#include <memory>

#include "engine/layer.h"
#include "engine/sprite.h"

class HelloWorld : public engine::Layer {
public:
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
    engine::Size win_size{};
    float scale_x = 0;
    float scale_y = 0;
    engine::Sprite* backdrop = nullptr;
    engine::Sprite* title_police = nullptr;
    engine::Sprite* police_light = nullptr;
    engine::Sprite* play_button = nullptr;
    engine::Sprite* title_logo = nullptr;
};
