#pragma once
// The content read from the Android app's packaged assets, through the asset
// manager the activity hands over: "pictures/x.png" is the asset of that
// name. Safe from two threads at once (the render thread and the picture
// decoding worker): each read opens an asset of its own.

#include <android/asset_manager.h>

#include "engine/services.h"

namespace shell::android {

class AssetContent : public engine::ContentReader {
public:
    explicit AssetContent(AAssetManager* assets) : assets_(assets) {}
    std::optional<std::vector<unsigned char>> read(const std::string& path, std::size_t most) override;
    // The asset's length: packaged assets do not change while the app runs.
    std::string version_of(const std::string& path) override;

private:
    AAssetManager* assets_;
};

}  // namespace shell::android
