// The vornak executable: parses the command line and runs the game, windowed or headless.
#include <cstdio>
#include <cstdlib>
#include <string>
#include "engine/core/World.h"

int main(int argc, char** argv) {
    int frames = -1;
    bool headless = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--headless") headless = true;
        else if (a == "--frames" && i + 1 < argc) frames = std::atoi(argv[++i]);
    }
    vk::World world;
    world.RunFrames(frames < 0 ? 1 : frames);
    (void)headless;
    return 0;
}
