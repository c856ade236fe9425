#pragma once
// Level selection as the way out of every case (cases/way_out.h). The launch
// installs it before the title runs.

namespace front {

void install_way_out();

}  // namespace front
