// The catalogue's entries and the placeholder templates of the interiors it refers to.
#include "content/persistence/ExtraContentCatalogue.h"
#include <memory>
#include "content/customisation/Shells.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "src/interior/VORNAKInterior.h"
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

std::string InteriorTemplate(const std::string& name) { return "Interior " + name; }

// An interior: the room root (kept through scene changes), the player's spawn point and the screen saver.
vk::GameObject* BuildInterior(const std::string& name, vk::Transform* parent) {
    vk::GameObject* root = vk::GameObject::Create(InteriorTemplate(name), parent);
    root->AddComponent<DontDestroy>();
    auto* interior = root->AddComponent<VORNAKInterior>();
    vk::GameObject* spawn = vk::GameObject::Create("spawnPoint", root->transform());
    spawn->transform()->SetLocalPosition({0, 0.1f, -2.2f});
    interior->spawnPoint = spawn->transform();
    auto clip = std::make_shared<vk::VideoClip>();
    clip->name = name + " screen saver";
    interior->screenSaver = clip;
    return root;
}

// The exterior shells' templates live with the shells.
bool RegisterTemplates() {
    for (const Entry& e : kInteriors) {
        const std::string name = e.name;
        vk::Templates::Register(InteriorTemplate(name), [name](vk::Transform* p) { return BuildInterior(name, p); });
    }
    return true;
}

[[maybe_unused]] const bool kRegistered = RegisterTemplates();

}  // namespace

ExtraContent AuthoredExtraContent() {
    ExtraContent c;
    for (const Entry& e : kExteriors)
        c.exteriors.push_back({e.name, e.unlocked, vk::AssetReference(shells::ExteriorTemplate(e.name)), e.valentine});
    for (const Entry& e : kInteriors)
        c.interiors.push_back({e.name, e.unlocked, vk::AssetReference(InteriorTemplate(e.name)), e.valentine});
    return c;
}
