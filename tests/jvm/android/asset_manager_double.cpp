// The NDK asset manager's C functions over a folder, so that the library's
// Android flavour runs here in a JVM as on a device: AAssetManager_fromJava
// takes the test's stand-in android.content.res.AssetManager (its
// folderForTests() names the folder), and each asset is a file under it.
//
// Like a device's compressed asset, every read brings at most 4000 bytes
// (callers must loop). A name ending in ".cut" in the folder's "short/"
// stands for an asset whose data ends before its length. For the test
// (class com.detective.game.jvmtest.AssetDouble): every asset opened, in
// order, and how many are still open; for a C++ test, a manager over a
// folder without a JVM (asset_double_manager).

#include <android/asset_manager.h>
#include <android/asset_manager_jni.h>
#include <jni.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

struct AAssetManager {
    std::string folder;
};

struct AAsset {
    std::vector<char> bytes;
    off64_t length = 0;  // what the asset says it is: more than its bytes for a cut one
    std::size_t at = 0;
};

namespace {

std::mutex mutex;
std::vector<std::string> opened;
int open_now = 0;
constexpr std::size_t most_a_read = 4000;

void note(const std::string& name, int change) {
    const std::lock_guard<std::mutex> lock(mutex);
    if (change > 0) opened.push_back(name);
    open_now += change;
}

}  // namespace

extern "C" {

AAssetManager* AAssetManager_fromJava(JNIEnv* env, jobject assets) {
    if (!env || !assets) return nullptr;
    jclass cls = env->GetObjectClass(assets);
    jmethodID folder = env->GetMethodID(cls, "folderForTests", "()Ljava/lang/String;");
    env->DeleteLocalRef(cls);
    if (env->ExceptionCheck()) env->ExceptionClear();
    if (!folder) return nullptr;
    auto text = static_cast<jstring>(env->CallObjectMethod(assets, folder));
    if (env->ExceptionCheck()) {
        env->ExceptionClear();
        if (text) env->DeleteLocalRef(text);
        return nullptr;
    }
    if (!text) return nullptr;
    const char* chars = env->GetStringUTFChars(text, nullptr);
    // One manager per Java object is what the NDK gives; the test has one.
    static AAssetManager manager;
    manager.folder = chars ? chars : "";
    if (chars) env->ReleaseStringUTFChars(text, chars);
    env->DeleteLocalRef(text);
    return &manager;
}

AAssetManager* asset_double_manager(const char* folder) {
    static AAssetManager manager;
    manager.folder = folder ? folder : "";
    return &manager;
}

int asset_double_open_now() {
    const std::lock_guard<std::mutex> lock(mutex);
    return open_now;
}

AAsset* AAssetManager_open(AAssetManager* manager, const char* filename, int /*mode*/) {
    if (!manager || !filename) return nullptr;
    std::FILE* f = std::fopen((manager->folder + "/" + filename).c_str(), "rb");
    if (!f) return nullptr;
    auto* asset = new AAsset;
    char buffer[65536];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;) asset->bytes.insert(asset->bytes.end(), buffer, buffer + n);
    std::fclose(f);
    asset->length = static_cast<off64_t>(asset->bytes.size());
    const std::string name = filename;
    if (name.size() > 4 && name.rfind("short/", 0) == 0 && name.compare(name.size() - 4, 4, ".cut") == 0)
        asset->length += 100;
    note(name, 1);
    return asset;
}

int AAsset_read(AAsset* asset, void* buf, size_t count) {
    if (!asset || !buf) return -1;
    const std::size_t left = asset->bytes.size() - asset->at;
    const std::size_t n = std::min({count, left, most_a_read});
    std::memcpy(buf, asset->bytes.data() + asset->at, n);
    asset->at += n;
    return static_cast<int>(n);
}

off64_t AAsset_seek64(AAsset* asset, off64_t offset, int whence) {
    if (!asset) return -1;
    const off64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? static_cast<off64_t>(asset->at) : asset->length;
    const off64_t to = base + offset;
    if (to < 0 || to > static_cast<off64_t>(asset->bytes.size())) return -1;
    asset->at = static_cast<std::size_t>(to);
    return to;
}

off_t AAsset_seek(AAsset* asset, off_t offset, int whence) { return static_cast<off_t>(AAsset_seek64(asset, offset, whence)); }
off64_t AAsset_getLength64(AAsset* asset) { return asset ? asset->length : -1; }
off_t AAsset_getLength(AAsset* asset) { return static_cast<off_t>(AAsset_getLength64(asset)); }

void AAsset_close(AAsset* asset) {
    if (!asset) return;
    delete asset;
    note({}, -1);
}

JNIEXPORT jstring JNICALL Java_com_detective_game_jvmtest_AssetDouble_opened(JNIEnv* env, jclass) {
    std::string all;
    {
        const std::lock_guard<std::mutex> lock(mutex);
        for (const std::string& n : opened) all += n + "\n";
    }
    return env->NewStringUTF(all.c_str());
}

JNIEXPORT jint JNICALL Java_com_detective_game_jvmtest_AssetDouble_openNow(JNIEnv*, jclass) {
    return asset_double_open_now();
}

}  // extern "C"
