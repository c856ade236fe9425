#pragma once
// Case 8: the first case of the second series, the plain series-two case. Its
// scan puts the fingerprint scanner in the suspects' place under a sweeping light.

#include <memory>

#include "cases/series_two/case_level.h"

class level_8 : public series_two::case_level {
public:
    static std::unique_ptr<engine::Scene> scene();
    static std::unique_ptr<level_8> create();

    level_8();
};
