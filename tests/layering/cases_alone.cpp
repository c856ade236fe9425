// Links against the cases and the engine alone: every case of the card table
// is made and dropped, so every case's code is in the program, and a case
// that called into the front end or the shell would not link.
#include <cstdio>

#include "cases/catalogue.h"
#include "cases/progress.h"

int main() {
    int built = 0;
    for (const cases::CaseEntry& e : cases::catalogue()) built += e.scene != nullptr;
    std::printf("%d of %d cases built, linked without the front end\n", built, progress::case_count());
    return built > 0 ? 0 : 1;
}
