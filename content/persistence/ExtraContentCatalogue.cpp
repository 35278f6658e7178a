// The catalogue's entries and the placeholder templates of the exterior shells it refers to (the interiors are
// authored with the console rooms, content/interior).
#include "content/persistence/ExtraContentCatalogue.h"
#include <memory>
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "src/persistence/DontDestroy.h"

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

std::string ExteriorTemplate(const std::string& name) { return "Exterior " + name; }

vk::GameObject* BuildExterior(const std::string& name, vk::Transform* parent) {
    return vk::GameObject::Create(ExteriorTemplate(name), parent);
}

bool RegisterTemplates() {
    for (const Entry& e : kExteriors) {
        const std::string name = e.name;
        vk::Templates::Register(ExteriorTemplate(name), [name](vk::Transform* p) { return BuildExterior(name, p); });
    }
    return true;
}

[[maybe_unused]] const bool kRegistered = RegisterTemplates();

}  // namespace

ExtraContent AuthoredExtraContent() {
    ExtraContent c;
    for (const Entry& e : kExteriors)
        c.exteriors.push_back({e.name, e.unlocked, vk::AssetReference(ExteriorTemplate(e.name)), e.valentine});
    for (const Entry& e : kInteriors)
        c.interiors.push_back({e.name, e.unlocked, vk::AssetReference(InteriorTemplateName(e.name)), e.valentine});
    return c;
}

std::string InteriorTemplateName(const std::string& name) { return "Interior " + name; }
