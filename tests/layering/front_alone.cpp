// Links against the front end, the cases and the engine alone: a front end
// that called into the shell, a host or the bot would not link.
#include <cstdio>

#include "front/HelloWorld.h"
#include "front/levelselection.h"

int main() {
    // Only their addresses (making a scene needs a director), kept where the
    // compiler cannot see through them, so that their code is linked in.
    std::unique_ptr<engine::Scene> (*volatile title)() = &HelloWorld::scene;
    std::unique_ptr<engine::Scene> (*volatile selection)() = &levelselection::scene;
    std::printf("the title and level selection linked without the shell\n");
    return title && selection ? 0 : 1;
}
