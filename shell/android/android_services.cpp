// The services of the library on an Android device: the GL ES 2 renderer
// drawing into the GLSurfaceView's context, the log to the system log (tag
// "detective"), the content read from the app's packaged assets through the
// asset manager of `GameActivity.assets()`, and the sound played by the
// activity (shell/android/activity_audio.h). The progress folder comes from
// `GameActivity.filesDir()`, as in every flavour (shell/jni.cpp).

#include <android/asset_manager_jni.h>
#include <android/log.h>

#include <memory>
#include <string>

#include "engine/director.h"
#include "engine/log.h"
#include "shell/android/activity_audio.h"
#include "shell/android/asset_content.h"
#include "shell/jni_services.h"
#ifdef DETECTIVE_ANDROID_GL
#include "engine/gl/renderer.h"
#endif

namespace shell {
namespace {

// At the info priority: what a logger shows by default, on a device and off it.
class SystemLog : public engine::LogSink {
public:
    void write(std::string_view line) override {
        const std::string text(line);
        __android_log_write(ANDROID_LOG_INFO, "detective", text.c_str());
    }
};

// What the first native init makes, for the life of the process.
struct Made {
    jobject assets = nullptr;  // global reference to the activity's AssetManager
    std::unique_ptr<android::AssetContent> content;
    std::unique_ptr<android::ActivityAudio> audio;
};

// The activity's AssetManager as an NDK asset manager; null (with a log
// line) when the activity gives none.
AAssetManager* asset_manager(JNIEnv* env, jclass activity, Made& made) {
    jmethodID assets = env->GetStaticMethodID(activity, "assets", "()Landroid/content/res/AssetManager;");
    if (env->ExceptionCheck()) env->ExceptionClear();
    if (!assets) {
        engine::log("GameActivity has no assets(); every picture, particle file and font is missing");
        return nullptr;
    }
    jobject local = env->CallStaticObjectMethod(activity, assets);
    if (env->ExceptionCheck()) {
        env->ExceptionClear();
        engine::log("GameActivity.assets() threw; every picture, particle file and font is missing");
        if (local) env->DeleteLocalRef(local);
        return nullptr;
    }
    if (!local) {
        engine::log("GameActivity.assets() gave no asset manager; every picture, particle file and font is missing");
        return nullptr;
    }
    // The asset manager lives as long as its Java object: kept for the process.
    made.assets = env->NewGlobalRef(local);
    env->DeleteLocalRef(local);
    return made.assets ? AAssetManager_fromJava(env, made.assets) : nullptr;
}

}  // namespace

void install_jni_services(engine::UrlOpener& urls) {
    // Process-wide, like the application: never destroyed while the app runs.
    static SystemLog log;
    // Names in messages read as the app's packaged paths ("assets/pictures/x.png").
    engine::set_content_root("assets");
    engine::Services s;
    s.urls = &urls;
    s.log = &log;
    engine::install_services(s);
#ifdef DETECTIVE_ANDROID_GL
    // Never deleted: at exit the GL context may already be gone.
    static engine::GLRenderer* renderer = new engine::GLRenderer();
    engine::director().set_render_backend(renderer);
#endif
}

void prepare_jni_services(JNIEnv* env, jclass activity) {
    static Made made;
    static bool done = false;
    if (done || !env) return;
    done = true;
    if (!activity) engine::log("no GameActivity class; the game has no content and no sound");
    engine::Services s = engine::installed_services();
    if (AAssetManager* assets = activity ? asset_manager(env, activity, made) : nullptr) {
        made.content = std::make_unique<android::AssetContent>(assets);
        s.content = made.content.get();
    }
    made.audio = std::make_unique<android::ActivityAudio>(env, activity);
    s.audio = made.audio.get();
    engine::install_services(s);
}

}  // namespace shell
