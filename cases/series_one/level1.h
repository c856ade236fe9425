#pragma once
// Case 1: the body by the water. The plain series-one case, with water that
// waves over the scene.

#include <memory>

#include "cases/series_one/case_level.h"

class level1 : public series_one::case_level {
public:
    static std::unique_ptr<engine::Scene> scene();
    static std::unique_ptr<level1> create();

    level1();

protected:
    void add_scene_extras() override;
};
