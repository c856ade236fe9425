#pragma once
// Case 4: the plain series-one case with its own scene, objects and suspects.

#include <memory>

#include "cases/series_one/case_level.h"

class level4 : public series_one::case_level {
public:
    static std::unique_ptr<engine::Scene> scene();
    static std::unique_ptr<level4> create();

    level4();
};
