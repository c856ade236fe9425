// Start-up: from starting the `detective` process to its first frame drawn.
// Each run starts the program with --first-frame-exit, which draws one frame,
// waits for it to be finished, prints how long that took since main() began
// and exits. The benchmark's time is the whole process, from spawn to exit;
// the "in_process_ms" counter is the program's own figure (without loading).
//
//   ./bench_startup                              scripted run only
//   xvfb-run -s "-screen 0 1024x768x24" ./bench_startup    also the window

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

extern char** environ;

namespace {

// Runs the program once; its "first frame after N ms", or a negative number on failure.
double run_once(const std::vector<std::string>& args) {
    int out[2];
    if (pipe(out) != 0) return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    std::string text;
    char buf[256];
    for (ssize_t n; (n = read(out[0], buf, sizeof buf)) > 0;) text.append(buf, static_cast<std::size_t>(n));
    close(out[0]);
    if (rc != 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    double ms = -1;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 ||
        std::sscanf(text.c_str(), "first frame after %lf ms", &ms) != 1)
        return -1;
    return ms;
}

void run(benchmark::State& state, std::vector<std::string> args) {
    double total = 0;
    for (auto _ : state) {
        const double ms = run_once(args);
        if (ms < 0) {
            state.SkipWithError("detective did not draw its first frame (no GL context or no display?)");
            return;
        }
        total += ms;
    }
    state.counters["in_process_ms"] = total / static_cast<double>(state.iterations());
}

void BM_StartupScripted(benchmark::State& state) {
    run(state, {DETECTIVE_PROGRAM, "--headless", "--first-frame-exit"});
}

void BM_StartupWindow(benchmark::State& state) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) {
        state.SkipWithError("no display: run under xvfb-run to time the window");
        for (auto _ : state) {
        }
        return;
    }
    run(state, {DETECTIVE_PROGRAM, "--first-frame-exit"});
}

}  // namespace

BENCHMARK(BM_StartupScripted)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);
BENCHMARK(BM_StartupWindow)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);

BENCHMARK_MAIN();
