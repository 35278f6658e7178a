// Plays a scenario script of tests/scenarios in-process, in a scratch folder, so a test can read what it dumped.
// The world and the runner stay in InProcessScenario.cpp, so the tests that include this compile quickly.
#pragma once
#include <functional>
#include <string>
#include "tests/src/DumpValue.h"

class InProcessScenario {
public:
    // Plays `name` (a file of tests/scenarios) from the title screen, with the working directory and the data
    // folder in a fresh scratch folder; `whileRunning` sees the world as the script left it, before it closes.
    explicit InProcessScenario(const std::string& name, const std::function<void()>& whileRunning = {});
    ~InProcessScenario();
    InProcessScenario(const InProcessScenario&) = delete;
    InProcessScenario& operator=(const InProcessScenario&) = delete;

    // A JSON file the script dumped.
    DumpValue Read(const std::string& file) const;

private:
    std::string root_;
    std::string previous_;
};
