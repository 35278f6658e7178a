// The catalogue's entries, in their fixed order; the shells and the console rooms they name are authored with the
// shells (content/customisation) and the rooms (content/interior).
#include "content/persistence/ExtraContentCatalogue.h"
#include "content/customisation/Shells.h"

namespace {

struct Entry {
    const char* name;
    bool unlocked;
    bool valentine;
};

// Order matters: unlock flags in the file follow positions.
constexpr Entry kExteriors[] = {
    {"Classic", true, false},
    {"Lighthouse", false, false},
    {"Monolith", false, false},
    {"Obelisk", false, false},
};
constexpr Entry kInteriors[] = {
    {"Classic", true, false},
    {"Copper", false, false},
    {"Valentine", false, true},
    {"Obsidian", false, false},
};

}  // namespace

ExtraContent AuthoredExtraContent() {
    ExtraContent c;
    for (const Entry& e : kExteriors)
        c.exteriors.push_back({e.name, e.unlocked, vk::AssetReference(shells::ExteriorTemplate(e.name)), e.valentine});
    for (const Entry& e : kInteriors)
        c.interiors.push_back({e.name, e.unlocked, vk::AssetReference(InteriorTemplateName(e.name)), e.valentine});
    return c;
}

std::string InteriorTemplateName(const std::string& name) { return "Interior " + name; }
