#pragma once
// Case 16: a narrow light bar sweeps over the picked suspect, on a path
// of its own for each of the two; the evidence board steps aside for the suspects.

#include <memory>

#include "cases/series_two/case_level.h"

class level_16 : public series_two::case_level {
public:
    static std::unique_ptr<engine::Scene> scene();
    static std::unique_ptr<level_16> create();

    level_16();
};
