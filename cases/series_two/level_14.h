#pragma once
// Case 14: the series-two case with the long magnifier scan: a zigzag
// sweep that ends with the glass growing and shrinking, the verdict at 12 s.

#include <memory>

#include "cases/series_two/case_level.h"

class level_14 : public series_two::case_level {
public:
    static std::unique_ptr<engine::Scene> scene();
    static std::unique_ptr<level_14> create();

    level_14();
};
