#pragma once
// Case 2: the magnifier case with the evidence found first among the objects.

#include <memory>

#include "cases/series_one/magnifier_case.h"

class level2 : public series_one::magnifier_case {
public:
    static std::unique_ptr<engine::Scene> scene();
    static std::unique_ptr<level2> create();

    level2();
};
