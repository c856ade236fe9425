#pragma once
// The test's own functions of the asset manager double (asset_manager_double.cpp).

#include <android/asset_manager.h>

extern "C" {
// A manager over the files of `folder`, without a JVM.
AAssetManager* asset_double_manager(const char* folder);
// Assets opened and not closed yet.
int asset_double_open_now();
}
