/*
 * Hands out the build-time identifier; building without one fails to compile.
 */
#include "front/ad_unit.h"

#ifndef DETECTIVE_AD_UNIT_ID
#error "DETECTIVE_AD_UNIT_ID must be set by the build"
#endif

namespace front {

const char* ad_unit_id() { return DETECTIVE_AD_UNIT_ID; }

}  // namespace front
