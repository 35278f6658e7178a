// Emptying a data folder for a fresh start, without ever touching what is not the game's.
#pragma once
#include <string>

// Removes the game's own files from `folder`: the save, the catalogue, the settings, the consent record,
// the screenshot gallery, the kept copies of those files and the temporary files of their writes. A folder
// that holds anything else is refused as a whole (nothing is removed) and `error` says what it holds. A
// folder that does not exist is already fresh.
bool EmptyGameDataFolder(const std::string& folder, std::string& error);
