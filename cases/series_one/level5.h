#pragma once
// Case 5: the magnifier case with a fingerprint for evidence and a longer
// magnifier sweep.

#include <memory>

#include "cases/series_one/magnifier_case.h"

class level5 : public series_one::magnifier_case {
public:
    static std::unique_ptr<engine::Scene> scene();
    static std::unique_ptr<level5> create();

    level5();
};
