#pragma once
// Case 13: the series-two case whose culprit stands right; its evidence
// board steps aside for the suspects, and its evidence icon is the object's own picture.

#include <memory>

#include "cases/series_two/case_level.h"

class level_13 : public series_two::case_level {
public:
    static std::unique_ptr<engine::Scene> scene();
    static std::unique_ptr<level_13> create();

    level_13();
};
