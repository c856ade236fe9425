#pragma once
// Case 15: the long magnifier scan of case 14 on its own path; the
// evidence board steps aside for the suspects.

#include <memory>

#include "cases/series_two/case_level.h"

class level_15 : public series_two::case_level {
public:
    static std::unique_ptr<engine::Scene> scene();
    static std::unique_ptr<level_15> create();

    level_15();
};
