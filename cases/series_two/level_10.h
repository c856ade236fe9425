#pragma once
// Case 10: the series-two case whose crime scene moves: its picture
// flickers between two frames for the whole life of the scene.

#include <memory>

#include "cases/series_two/case_level.h"

class level_10 : public series_two::case_level {
public:
    static std::unique_ptr<engine::Scene> scene();
    static std::unique_ptr<level_10> create();

    level_10();

protected:
    void build_background() override;
};
