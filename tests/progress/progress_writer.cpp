// Launches and stores the progress again and again through the shell, as
// fast as it can, for the test that kills it in the middle:
//
//     progress_writer FOLDER
//
// Each round is the launch of a game started afresh (which removes what an
// interrupted write left) and one store of a different progress a game can
// reach, which replaces the record. It writes "ready\n" on stdout once the
// first store is done, then goes on until it is killed.

#include <unistd.h>

#include <cstdio>

#include "cases/progress.h"
#include "engine/log.h"
#include "engine/services.h"
#include "shell/saved_progress.h"

namespace {

class QuietLog : public engine::LogSink {
public:
    void write(std::string_view) override {}
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: progress_writer FOLDER\n");
        return 2;
    }
    QuietLog log;
    engine::Services s;
    s.log = &log;
    engine::install_services(s);
    if (!shell::keep_progress_in(argv[1])) return 1;
    shell::set_progress_options({.name = "progress.txt", .fresh = true, .tell_player = {}});
    bool told = false;
    for (unsigned long i = 1;; ++i) {
        shell::restore_progress();
        progress::State state;
        state.hint = static_cast<int>(i % 3);
        for (unsigned long k = 0; k < i % (progress::case_count() + 1); ++k) state.complete[k] = 1;
        if (progress::current() == state) continue;
        progress::apply(state);
        shell::store_progress();
        shell::finish_stores();
        if (!told && ::write(1, "ready\n", 6) != 6) return 1;
        told = true;
    }
}
