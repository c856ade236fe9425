// Test-only JNI entries for the Java host test: they look at the game inside
// libdetective.so (this library links against it and shares its one engine)
// and drive what a renderer cannot, such as thousands of commands in a row.
// Class: com.detective.game.jvmtest.Probe.

#include <dlfcn.h>
#include <jni.h>

#include <cstdint>
#include <string>
#include <vector>

#include "cases/progress.h"
#include "engine/application.h"
#include "engine/director.h"
#include "engine/headless/recording_services.h"
#include "engine/log.h"
#include "engine/render_backend.h"
#include "engine/services.h"
#include "front/HelloWorld.h"
#include "front/levelselection.h"

namespace {

std::string text_of(JNIEnv* env, jstring s) {
    if (!s) return {};
    const char* chars = env->GetStringUTFChars(s, nullptr);
    if (!chars) return {};
    std::string out(chars);
    env->ReleaseStringUTFChars(s, chars);
    return out;
}

jstring java_text(JNIEnv* env, const std::string& s) { return env->NewStringUTF(s.c_str()); }

// Records the GL steps of a new surface (and counts frames drawn).
struct RecordingBackend : engine::RenderBackend {
    std::vector<std::string> steps;
    void render(const engine::DrawList&, float, float, int, int) override {}
    void reinit_primitives() override { steps.push_back("primitives"); }
    void invalidate_state_cache() override { steps.push_back("state cache"); }
    void reload_shaders() override { steps.push_back("shaders"); }
    void reload_textures() override { steps.push_back("textures"); }
    void reset_gl_state() override { steps.push_back("gl state"); }
};
RecordingBackend backend;

}  // namespace

extern "C" {

// This library's own load entry, so the VM does not find libdetective's
// through this library's dependencies and run it a second time.
JNIEXPORT jint JNI_OnLoad(JavaVM*, void*) { return JNI_VERSION_1_4; }

// Calls libdetective's JNI_OnLoad again and returns the version it reports.
JNIEXPORT jint JNICALL Java_com_detective_game_jvmtest_Probe_onLoadVersion(JNIEnv* env, jclass, jstring library) {
    const std::string path = text_of(env, library);
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (!handle) return -1;
    auto on_load = reinterpret_cast<jint (*)(JavaVM*, void*)>(dlsym(handle, "JNI_OnLoad"));
    JavaVM* vm = nullptr;
    env->GetJavaVM(&vm);
    const jint version = on_load ? on_load(vm, nullptr) : -2;
    dlclose(handle);
    return version;
}

JNIEXPORT void JNICALL Java_com_detective_game_jvmtest_Probe_sendCommands(JNIEnv* env, jclass, jstring text,
                                                                          jint count) {
    const std::string t = text_of(env, text);
    for (jint i = 0; i < count; ++i) engine::open_url(t);
}

// A deliberate leak, to show the test would see one.
JNIEXPORT void JNICALL Java_com_detective_game_jvmtest_Probe_leakLocalRefs(JNIEnv* env, jclass, jint count) {
    for (jint i = 0; i < count; ++i) env->NewStringUTF("leak");
}

JNIEXPORT jstring JNICALL Java_com_detective_game_jvmtest_Probe_scene(JNIEnv* env, jclass) {
    engine::Scene* s = engine::director().running_scene();
    if (!s) return java_text(env, "none");
    engine::Layer* layer = s->layer();
    if (dynamic_cast<HelloWorld*>(layer)) return java_text(env, "title");
    if (dynamic_cast<levelselection*>(layer)) return java_text(env, "levelselection");
    return java_text(env, "other");
}

JNIEXPORT jlong JNICALL Java_com_detective_game_jvmtest_Probe_sceneId(JNIEnv*, jclass) {
    return static_cast<jlong>(reinterpret_cast<std::uintptr_t>(engine::director().running_scene()));
}

JNIEXPORT jint JNICALL Java_com_detective_game_jvmtest_Probe_cardIndex(JNIEnv*, jclass) {
    engine::Scene* s = engine::director().running_scene();
    auto* sel = s ? dynamic_cast<levelselection*>(s->layer()) : nullptr;
    return sel ? sel->card_index : 0;
}

JNIEXPORT jstring JNICALL Java_com_detective_game_jvmtest_Probe_audioCalls(JNIEnv* env, jclass) {
    auto* audio = dynamic_cast<engine::headless::RecordingAudio*>(&engine::audio());
    if (!audio) return java_text(env, "");
    std::string out;
    for (const auto& r : audio->calls()) out += r.what + "\n";
    return java_text(env, out);
}

JNIEXPORT jboolean JNICALL Java_com_detective_game_jvmtest_Probe_logContains(JNIEnv* env, jclass, jstring text) {
    auto* log = dynamic_cast<engine::headless::RecordingLog*>(&engine::log_sink());
    return log && log->contains(text_of(env, text)) ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT jlong JNICALL Java_com_detective_game_jvmtest_Probe_frames(JNIEnv*, jclass) {
    return static_cast<jlong>(engine::director().frames());
}

JNIEXPORT jdouble JNICALL Java_com_detective_game_jvmtest_Probe_gameTime(JNIEnv*, jclass) {
    return engine::director().game_time();
}

// The process's application object (0 before the first launch).
JNIEXPORT jlong JNICALL Java_com_detective_game_jvmtest_Probe_application(JNIEnv*, jclass) {
    return static_cast<jlong>(reinterpret_cast<std::uintptr_t>(engine::Application::shared()));
}

// `count` log lines ("flood 0", "flood 1", ...) and as many sound effects, as
// a long session of taps makes them; the log's echo is held meanwhile.
JNIEXPORT void JNICALL Java_com_detective_game_jvmtest_Probe_flood(JNIEnv*, jclass, jint count) {
    auto* log = dynamic_cast<engine::headless::RecordingLog*>(&engine::log_sink());
    if (log) log->set_echo(false);
    for (jint i = 0; i < count; ++i) {
        engine::log("flood %d", static_cast<int>(i));
        engine::audio().play_effect("button_click.mp3", false);
    }
    if (log) log->set_echo(true);
}

JNIEXPORT jint JNICALL Java_com_detective_game_jvmtest_Probe_keptLogLines(JNIEnv*, jclass) {
    auto* log = dynamic_cast<engine::headless::RecordingLog*>(&engine::log_sink());
    return log ? static_cast<jint>(log->lines().size()) : -1;
}

JNIEXPORT jint JNICALL Java_com_detective_game_jvmtest_Probe_keptAudioCalls(JNIEnv*, jclass) {
    auto* audio = dynamic_cast<engine::headless::RecordingAudio*>(&engine::audio());
    return audio ? static_cast<jint>(audio->calls().size()) : -1;
}

JNIEXPORT void JNICALL Java_com_detective_game_jvmtest_Probe_useRecordingRenderer(JNIEnv*, jclass) {
    engine::director().set_render_backend(&backend);
    engine::add_notification_observer([](const std::string& name) { backend.steps.push_back(name); });
}

JNIEXPORT jstring JNICALL Java_com_detective_game_jvmtest_Probe_glSteps(JNIEnv* env, jclass) {
    std::string out;
    for (const auto& s : backend.steps) out += (out.empty() ? "" : ",") + s;
    return java_text(env, out);
}

JNIEXPORT jint JNICALL Java_com_detective_game_jvmtest_Probe_completionFlag(JNIEnv*, jclass, jint level) {
    const int* flag = progress::completion_flag(level);
    return flag ? *flag : -1;
}

JNIEXPORT jint JNICALL Java_com_detective_game_jvmtest_Probe_hints(JNIEnv*, jclass) { return hint; }

}  // extern "C"
