#pragma once
// Case 9: the plain series-two case, scanned under the magnifier.

#include <memory>

#include "cases/series_two/case_level.h"

class level_9 : public series_two::case_level {
public:
    static std::unique_ptr<engine::Scene> scene();
    static std::unique_ptr<level_9> create();

    level_9();
};
