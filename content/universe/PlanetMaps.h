// Real planet maps from the Debian packages xplanet-images and openuniverse-common, read at run time,
// with the painted maps of BodyTextures standing in wherever a file is missing or unreadable.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Texture.h"

namespace universe_content {

struct PlanetMaps {
    std::shared_ptr<vk::Texture2D> day;     // never null: a painted map stands in
    std::shared_ptr<vk::Texture2D> night;   // city lights; null where the body has none
    std::shared_ptr<vk::Texture2D> clouds;  // cover in the red channel; null where the body has none
    bool real = false;                      // the day map came from a file
};

// The maps of the named body, read once per run. A listed file that is missing or does not decode is
// logged once and the painted map used instead.
const PlanetMaps& MapsOf(const std::string& bodyName);

// The folders searched, in order (the packages' own by default). Changing them forgets the maps read.
void SetMapFolders(std::vector<std::string> folders);
const std::vector<std::string>& MapFolders();

}  // namespace universe_content
