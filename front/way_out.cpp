/*
 * Registers the function that builds level selection, without calling it here.
 */
#include "front/way_out.h"

#include "cases/way_out.h"
#include "front/levelselection.h"

namespace front {

void install_way_out() { cases::set_way_out(&levelselection::scene); }

}  // namespace front
