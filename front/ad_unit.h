#pragma once
// The ad-unit identifier the title scene and the launch hand to the activity.
// Its value is a build setting (DETECTIVE_AD_UNIT_ID), never written in code.

namespace front {

const char* ad_unit_id();

}  // namespace front
