#include "shell/android/asset_content.h"

#include <algorithm>
#include <memory>

namespace shell::android {
namespace {

struct CloseAsset {
    void operator()(AAsset* a) const { AAsset_close(a); }
};
using Asset = std::unique_ptr<AAsset, CloseAsset>;

Asset open(AAssetManager* assets, const std::string& path) {
    if (!assets || path.empty()) return nullptr;
    return Asset(AAssetManager_open(assets, path.c_str(), AASSET_MODE_STREAMING));
}

}  // namespace

std::optional<std::vector<unsigned char>> AssetContent::read(const std::string& path, std::size_t most) {
    const Asset asset = open(assets_, path);
    if (!asset) return std::nullopt;
    const off64_t length = AAsset_getLength64(asset.get());
    if (length < 0) return std::nullopt;
    std::vector<unsigned char> bytes(std::min(static_cast<std::size_t>(length), most));
    // A read may bring fewer bytes than asked for (a compressed asset is
    // inflated piece by piece); one that ends before the asset's length is a
    // damaged asset.
    std::size_t got = 0;
    while (got < bytes.size()) {
        const int n = AAsset_read(asset.get(), bytes.data() + got, bytes.size() - got);
        if (n <= 0) return std::nullopt;
        got += static_cast<std::size_t>(n);
    }
    return bytes;
}

std::string AssetContent::version_of(const std::string& path) {
    const Asset asset = open(assets_, path);
    if (!asset) return {};
    return "asset of " + std::to_string(static_cast<long long>(AAsset_getLength64(asset.get()))) + " bytes";
}

}  // namespace shell::android
