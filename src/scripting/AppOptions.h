// The command line of the vornak executable, and the start-up steps it asks for (data folder, first scene).
#pragma once
#include <string>
#include <vector>

struct AppOptions {
    bool headless = false;
    // Frames to run without a script; -1: the app's default.
    int frames = -1;
    std::string dataDir;
    // Removes the game's own files from dataDir before the game starts, and refuses a folder that holds
    // anything else (ignored without --data-dir).
    bool fresh = false;
    std::string script;
    // The desktop behaves as a touch device (the left mouse button is finger 0), to play the touch paths.
    bool touch = false;
    // Arguments this parser does not know, in order, for the other parts of the app.
    std::vector<std::string> rest;
    // A malformed known option (a missing value); empty when the line was fine.
    std::string error;

    static AppOptions Parse(int argc, char** argv);
};

// Points the data folder at --data-dir and empties it for --fresh. False (with a message on stderr)
// when the folder cannot be prepared.
bool PrepareDataFolder(const AppOptions& options);

// Queues the first scene ("Preloader", build index 0); it is built at the next frame.
void StartFirstScene();
