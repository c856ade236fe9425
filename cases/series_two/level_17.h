#pragma once
// Case 17, a fingerprint search: the design of cases 12 and 17 with this case's pictures and places.

#include <memory>

#include "cases/series_two/fingerprint_case.h"

class level_17 : public series_two::fingerprint_case {
public:
    static std::unique_ptr<engine::Scene> scene();
    static std::unique_ptr<level_17> create();

    level_17();
};
