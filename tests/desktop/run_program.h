#pragma once
// Runs `detective` as a child process and collects what it says.

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace desktop_test {

struct Run {
    int status = -1;  // exit status; -1 if it did not exit normally
    std::string out;
    std::string err;
};

// A child started and not yet waited for.
struct Child {
    pid_t pid = -1;
    std::string out_name, err_name;  // where its output goes
};

// `unset` names environment variables the child does not get; `set` adds "NAME=VALUE" ones.
inline Child start_program(const std::vector<std::string>& args, const std::vector<std::string>& unset = {},
                           const std::vector<std::string>& set = {}) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string kv = *e;
        const std::string name = kv.substr(0, kv.find('='));
        bool drop = false;
        for (const std::string& u : unset) drop = drop || u == name;
        for (const std::string& s : set) drop = drop || s.substr(0, s.find('=')) == name;
        if (!drop) env.push_back(kv);
    }
    env.insert(env.end(), set.begin(), set.end());
    std::vector<char*> envp, argv;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::vector<std::string> a = args;
    for (auto& s : a) argv.push_back(s.data());
    argv.push_back(nullptr);

    // Output goes to files, so a chatty child never blocks on a full pipe.
    char out_name[] = "/tmp/detective-out-XXXXXX";
    char err_name[] = "/tmp/detective-err-XXXXXX";
    const int out_fd = mkstemp(out_name), err_fd = mkstemp(err_name);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out_fd, STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, err_fd, STDERR_FILENO);
    Child c{-1, out_name, err_name};
    if (posix_spawn(&c.pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) c.pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(out_fd);
    close(err_fd);
    return c;
}

// Waits for the child to end and collects what it said. With `give_up`
// (seconds) it stops waiting then: the child is killed and the status is -2.
inline Run finish_program(const Child& c, double give_up = -1) {
    Run r;
    if (c.pid > 0) {
        int st = 0;
        pid_t done = 0;
        for (long waited_ms = 0; give_up >= 0 && (done = waitpid(c.pid, &st, WNOHANG)) == 0; waited_ms += 10) {
            if (waited_ms >= give_up * 1000) {
                kill(c.pid, SIGKILL);
                break;
            }
            usleep(10000);
        }
        if (done == 0) waitpid(c.pid, &st, 0);
        r.status = done == 0 && give_up >= 0 ? -2 : WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    }
    auto slurp = [](const std::string& path) {
        std::ifstream in(path);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    };
    r.out = slurp(c.out_name);
    r.err = slurp(c.err_name);
    unlink(c.out_name.c_str());
    unlink(c.err_name.c_str());
    return r;
}

inline Run run_program(const std::vector<std::string>& args, const std::vector<std::string>& unset = {},
                       const std::vector<std::string>& set = {}) {
    return finish_program(start_program(args, unset, set));
}

inline std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace desktop_test
