// The command line of the vornak executable, and the start-up steps it asks for (data folder, first scene).
#pragma once
#include <optional>
#include <string>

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
    // Captured after the frames.
    std::string screenshot;
    // The renderer's stand-in scene, or a canvas with every kind of widget, instead of the game.
    bool demo = false;
    bool uiDemo = false;
    // The alert window shows this text once the scene is up.
    std::string alert;
    int width = 1280, height = 720;
    // Print the star system for this date and leave, with no window and no save.
    std::optional<std::string> ephemeris;

    // Set when the line itself ends the run: 0 for --help and --version (their text is in `output`, for
    // stdout), 2 for an unknown option or a bad or missing value (the message, naming it, is in `error`).
    std::optional<int> exitCode;
    std::string output;
    std::string error;

    // Reads the whole line and touches nothing.
    static AppOptions Parse(int argc, const char* const* argv);
};

// Points the data folder at --data-dir and empties it for --fresh. False (with a message on stderr)
// when the folder cannot be prepared.
bool PrepareDataFolder(const AppOptions& options);

// Queues the first scene ("Preloader", build index 0); it is built at the next frame.
void StartFirstScene();
