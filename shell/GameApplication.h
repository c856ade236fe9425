#pragma once
// The game's application object: one per process, made by the first native
// init and never deleted. The engine calls it at launch, on pause and on resume.

#include "engine/application.h"

class GameApplication : public engine::Application {
public:
    GameApplication() = default;
    ~GameApplication() override;

    bool launch_finished() override;
    void enter_background() override;
    void enter_foreground() override;
};
