// The interior templates: each console room is built from its style — a walled prism round the console with its
// monitor, levers and time column, two screens, lamps with flares, the double door with its door area, the
// part hidden with the room (with the reflection probe), the sound sources and the spawn point.
#include <cmath>
#include <memory>
#include <string>
#include "content/interior/RoomStyle.h"
#include "content/interior/RoomTextures.h"
#include "content/persistence/ExtraContentCatalogue.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/ReflectionProbe.h"
#include "engine/render/Renderer.h"
#include "src/interior/ConsoleHUDTrigger.h"
#include "src/interior/InteriorLayers.h"
#include "src/interior/LensFlareController.h"
#include "src/interior/TimeColumn.h"
#include "src/interior/VORNAKInterior.h"
#include "src/interior/VORNAKPlayer.h"
#include "src/persistence/DontDestroy.h"

namespace {

using vk::Color;
using vk::GameObject;
using vk::Quaternion;
using vk::Vector3;

constexpr float kPi = 3.14159265f;
constexpr float kDoorWidth = 2.6f;
constexpr float kDoorHeight = 3.0f;
constexpr float kWallThickness = 0.3f;

using MaterialPtr = std::shared_ptr<vk::Material>;

MaterialPtr Lit(Color color, std::shared_ptr<vk::Texture2D> texture, float gloss, float metallic, Vector3 tiling = {1, 1, 0}) {
    auto m = std::make_shared<vk::Material>("Standard");
    m->SetColor(color);
    if (texture) {
        m->SetMainTexture(std::move(texture));
        m->SetMainTextureScale({tiling.x, tiling.y});
    }
    m->SetFloat("_Glossiness", gloss);
    m->SetFloat("_Metallic", metallic);
    return m;
}

MaterialPtr Glow(Color color, float strength) {
    auto m = std::make_shared<vk::Material>("Standard");
    m->SetColor(color * 0.3f);
    m->SetColor("_EmissionColor", Color(color.r * strength, color.g * strength, color.b * strength, 1));
    m->SetFloat("_Glossiness", 0.8f);
    return m;
}

// A drawn part of the room on the room's layer, solid when `solid`.
GameObject* Part(vk::Transform* parent, const std::string& name, std::shared_ptr<vk::Mesh> mesh, MaterialPtr material,
                 Vector3 position, Quaternion rotation = Quaternion::identity(), bool solid = false) {
    GameObject* go = GameObject::Create(name, parent);
    go->SetLayer(interior_layers::kRoom);
    go->transform()->SetLocalPosition(position);
    go->transform()->SetLocalRotation(rotation);
    if (solid) {
        auto* box = go->AddComponent<vk::BoxCollider>();
        box->SetSize(mesh->bounds().size());
        box->SetCenter(mesh->bounds().center);
    }
    vk::AddMeshRenderer(go, std::move(mesh), std::move(material));
    return go;
}

GameObject* Empty(vk::Transform* parent, const std::string& name, Vector3 position,
                  Quaternion rotation = Quaternion::identity()) {
    GameObject* go = GameObject::Create(name, parent);
    go->SetLayer(interior_layers::kRoom);
    go->transform()->SetLocalPosition(position);
    go->transform()->SetLocalRotation(rotation);
    return go;
}

struct Palette {
    MaterialPtr floor, wall, trim, ceiling, consoleBody, consoleTop, glow, dark, screenOff;
};

Palette Materials(const RoomStyle& s) {
    Palette p;
    const float tiles = 2 * s.apothem / (2 * s.tileSize);
    p.floor = Lit(Color::white(), room_textures::Floor(s), s.gloss, 0.2f, {tiles, tiles, 0});
    p.wall = Lit(Color::white(), room_textures::Wall(s), s.gloss * 0.6f, s.metallic * 0.5f);
    p.trim = Lit(s.trim, room_textures::Brushed(Color::white(), s.seed), 0.75f, 0.8f);
    p.ceiling = Lit(Color::white(), room_textures::Plating(s.ceiling, s.trim * 0.6f, s.seed), 0.3f, 0.2f);
    p.consoleBody = Lit(s.consoleBody, room_textures::Brushed(Color::white(), s.seed + 1), 0.55f, s.metallic);
    p.consoleTop = Lit(Color::white(), room_textures::Plating(s.consoleTop, s.glow, s.seed + 2), 0.7f, s.metallic);
    p.glow = Glow(s.glow, 1.6f);
    p.dark = Lit(Color(0.05f, 0.05f, 0.06f, 1), nullptr, 0.6f, 0.2f);
    p.screenOff = Lit(Color(0.02f, 0.03f, 0.05f, 1), nullptr, 0.25f, 0.0f);
    return p;
}

// Walls, pilasters, trims, floor and ceiling. Wall 0 faces the console from behind the spawn point (−Z) and
// holds the doorway.
void Shell(vk::Transform* room, const RoomStyle& s, const Palette& p) {
    const int n = s.sides;
    const float half = s.apothem * std::tan(kPi / n);
    const float corner = s.apothem / std::cos(kPi / n);
    const float span = 2 * corner + 2;
    Part(room, "Floor", vk::Meshes::Box({span, 0.2f, span}), p.floor, {0, -0.1f, 0}, Quaternion::identity(), true);
    Part(room, "Ceiling", vk::Meshes::Box({span, 0.2f, span}), p.ceiling, {0, s.height + 0.1f, 0},
         Quaternion::identity(), true);
    // The ceiling's light ring above the console.
    Part(room, "CeilingRing", vk::Meshes::Ring(1.6f, 2.0f, 64), p.glow, {0, s.height - 0.02f, 0});
    Part(room, "CeilingDisc", vk::Meshes::Cylinder(1.5f, 0.12f, 48), p.trim, {0, s.height - 0.06f, 0});

    for (int i = 0; i < n; ++i) {
        // Side i faces the centre from the direction at angle a (0 = −Z).
        const float a = 360.0f * static_cast<float>(i) / static_cast<float>(n);
        const Quaternion facing = Quaternion::Euler(0, a, 0);
        const Vector3 out = facing * Vector3(0, 0, -1);
        GameObject* side = Empty(room, "Wall" + std::to_string(i), out * (s.apothem + kWallThickness / 2), facing);
        vk::Transform* w = side->transform();
        if (i == 0) {
            // The doorway: two side pieces and a lintel round the opening.
            const float piece = half - kDoorWidth / 2;
            for (int k = -1; k <= 1; k += 2)
                Part(w, k < 0 ? "DoorJambLeft" : "DoorJambRight", vk::Meshes::Box({piece, s.height, kWallThickness}),
                     p.wall, {k * (kDoorWidth / 2 + piece / 2), s.height / 2, 0}, Quaternion::identity(), true);
            Part(w, "Lintel", vk::Meshes::Box({kDoorWidth, s.height - kDoorHeight, kWallThickness}), p.wall,
                 {0, kDoorHeight + (s.height - kDoorHeight) / 2, 0}, Quaternion::identity(), true);
            Part(w, "DoorFrame", vk::Meshes::Box({kDoorWidth + 0.3f, 0.18f, kWallThickness + 0.1f}), p.glow,
                 {0, kDoorHeight + 0.09f, 0});
        } else {
            Part(w, "Panel", vk::Meshes::Box({2 * half + 0.02f, s.height, kWallThickness}), p.wall, {0, s.height / 2, 0},
                 Quaternion::identity(), true);
        }
        // Glowing bands low and high, and a brushed skirting.
        Part(w, "LowBand", vk::Meshes::Box({2 * half, 0.05f, 0.04f}), p.glow, {0, 0.55f, -kWallThickness / 2 - 0.02f});
        Part(w, "HighBand", vk::Meshes::Box({2 * half, 0.08f, 0.04f}), p.glow,
             {0, s.height - 0.5f, -kWallThickness / 2 - 0.02f});
        Part(w, "Skirting", vk::Meshes::Box({2 * half, 0.22f, 0.06f}), p.trim, {0, 0.11f, -kWallThickness / 2 - 0.03f});
        // A pilaster at the corner between this side and the next.
        const Quaternion cornerFacing = Quaternion::Euler(0, a + 180.0f / n, 0);
        Part(room, "Pilaster" + std::to_string(i), vk::Meshes::Box({0.5f, s.height, 0.5f}), p.trim,
             cornerFacing * Vector3(0, 0, -corner) + Vector3(0, s.height / 2, 0), cornerFacing);
    }
}

// A lamp on a pilaster: a glowing bulb with its own light and flare.
void Lamp(vk::Transform* room, const RoomStyle& s, const Palette& p, float angle, float height) {
    const Quaternion facing = Quaternion::Euler(0, angle, 0);
    const float corner = s.apothem / std::cos(kPi / s.sides) - 0.35f;
    GameObject* lamp = Part(room, "Lamp", vk::Meshes::Sphere(0.12f, 16, 8), p.glow,
                            facing * Vector3(0, 0, -corner) + Vector3(0, height, 0));
    auto* light = lamp->AddComponent<vk::Light>();
    light->color = s.glow;
    light->intensity = 0.8f;
    light->range = 3.5f;
    light->cullingMask = interior_layers::kRoomMask;
    auto* flare = lamp->AddComponent<vk::LensFlare>();
    flare->brightness = 0.4f;
    auto* controller = lamp->AddComponent<LensFlareController>();
    controller->brightness = 0.4f;
    controller->multiplier = 6;
}

// The console: a pedestal, a round desk with its rim, panels of buttons and levers, the monitor, and the column.
void Console(vk::Transform* room, VORNAKInterior* interior, const RoomStyle& s, const Palette& p) {
    GameObject* console = Empty(room, "Console", {0, 0, 0});
    vk::Transform* c = console->transform();
    auto* solid = console->AddComponent<vk::BoxCollider>();
    solid->SetSize({2.4f, 1.2f, 2.4f});
    solid->SetCenter({0, 0.6f, 0});
    Part(c, "Pedestal", vk::Meshes::Cylinder(0.75f, 0.9f, 24), p.consoleBody, {0, 0.45f, 0});
    Part(c, "Base", vk::Meshes::Cylinder(1.1f, 0.12f, 32), p.trim, {0, 0.06f, 0});
    Part(c, "Desk", vk::Meshes::Cylinder(1.45f, 0.16f, 48), p.consoleTop, {0, 1.0f, 0});
    Part(c, "DeskGlow", vk::Meshes::Cylinder(1.47f, 0.03f, 48), p.glow, {0, 0.91f, 0});
    Part(c, "Rim", vk::Meshes::Ring(1.3f, 1.5f, 48), p.trim, {0, 1.09f, 0});
    // Six control panels round the desk, each with a row of lit buttons and a lever.
    const Color buttons[] = {{1, 0.3f, 0.2f, 1}, {0.3f, 1, 0.4f, 1}, {1, 0.85f, 0.2f, 1}, s.glow};
    for (int i = 0; i < 6; ++i) {
        const float a = 30.0f + 60.0f * i;
        const Quaternion facing = Quaternion::Euler(0, a, 0);
        GameObject* panel = Part(c, "ControlPanel" + std::to_string(i), vk::Meshes::Box({0.9f, 0.06f, 0.45f}),
                                 p.consoleBody, facing * Vector3(0, 1.1f, -0.95f), facing * Quaternion::Euler(-14, 0, 0));
        for (int b = 0; b < 4; ++b)
            Part(panel->transform(), "Button", vk::Meshes::Cylinder(0.045f, 0.04f, 12), Glow(buttons[(b + i) % 4], 1.3f),
                 {-0.3f + 0.2f * b, 0.04f, 0.1f});
        GameObject* lever = Empty(panel->transform(), "Lever", {0.25f, 0.03f, -0.1f}, Quaternion::Euler(25.0f - 10.0f * (i % 3), 0, 0));
        Part(lever->transform(), "Shaft", vk::Meshes::Cylinder(0.02f, 0.3f, 8), p.trim, {0, 0.15f, 0});
        Part(lever->transform(), "Knob", vk::Meshes::Sphere(0.05f, 12, 6), p.dark, {0, 0.3f, 0});
    }
    // Standing at the console (a ring round the desk) brings up the flight controls.
    GameObject* hud = Empty(c, "ConsoleHUDTrigger", {0, 1, 0});
    auto* ring = hud->AddComponent<vk::CapsuleCollider>();
    ring->SetRadius(2.3f);
    ring->SetHeight(4.6f);
    ring->SetIsTrigger(true);
    hud->AddComponent<ConsoleHUDTrigger>();

    // The monitor at the front edge, turned toward the spawn point.
    GameObject* monitor = Empty(c, "Monitor", {0, 1.15f, -1.05f}, Quaternion::Euler(-25, 0, 0));
    Part(monitor->transform(), "MonitorCase", vk::Meshes::Box({0.95f, 0.62f, 0.08f}), p.dark, {0, 0.3f, 0.03f});
    GameObject* screen = Part(monitor->transform(), "consoleScreen", vk::Meshes::Box({0.85f, 0.5f, 0.01f}), p.screenOff,
                              {0, 0.3f, -0.015f});
    interior->consoleScreen = screen->GetComponent<vk::MeshRenderer>();

    // The time column: a cage of rods over the desk's centre and, inside it, the rotor that rises and falls.
    for (int i = 0; i < 4; ++i) {
        const Quaternion at = Quaternion::Euler(0, 45.0f + 90.0f * i, 0);
        Part(c, "ColumnRod", vk::Meshes::Cylinder(0.035f, 2.1f, 8), p.trim, at * Vector3(0, 0, 0.42f) + Vector3(0, 2.13f, 0));
    }
    Part(c, "ColumnCap", vk::Meshes::Cylinder(0.5f, 0.14f, 24), p.trim, {0, 3.2f, 0});
    Part(c, "ColumnSocket", vk::Meshes::Cylinder(0.5f, 0.1f, 24), p.dark, {0, 1.12f, 0});

    GameObject* column = Empty(c, "TimeColumn", {0, 1.15f, 0});
    auto* time = column->AddComponent<TimeColumn>();
    GameObject* rotor = Empty(column->transform(), "Rotor", {0, 0, 0});
    GameObject* inner = Empty(rotor->transform(), "Inner", {0, 0, 0});
    for (int k = 0; k < 5; ++k)
        Part(inner->transform(), "Disc", vk::Meshes::Cylinder(0.22f - 0.02f * k, 0.05f, 6), p.glow, {0, 0.2f + 0.28f * k, 0},
             Quaternion::Euler(0, 12.0f * k, 0));
    Part(inner->transform(), "Core", vk::Meshes::Cylinder(0.05f, 1.4f, 8), p.trim, {0, 0.75f, 0});
    GameObject* outer = Empty(rotor->transform(), "Outer", {0, 0, 0});
    for (int k = 0; k < 3; ++k)
        Part(outer->transform(), "Vane", vk::Meshes::Box({0.04f, 1.2f, 0.5f}), p.consoleTop, {0, 0.8f, 0},
             Quaternion::Euler(0, 60.0f * k, 0));
    time->timeColumn1 = inner->transform();
    time->timeColumn2 = outer->transform();
    time->rotationSpeed1 = 120;
    time->rotationSpeed2 = -75;
    // Rests low; while running it rises and falls every 2.4 s.
    auto rise = std::make_shared<vk::AnimationClip>();
    rise->name = "Rise and fall";
    rise->length = 2.4f;
    rise->curves.push_back({"Rotor", vk::AnimatedProperty::LocalPositionY,
                            vk::AnimationCurve{{0, 0}, {1.2f, 0.55f}, {2.4f, 0}}});
    auto rest = std::make_shared<vk::AnimationClip>();
    rest->name = "Rest";
    rest->curves.push_back({"Rotor", vk::AnimatedProperty::LocalPositionY, vk::AnimationCurve{{0, 0}}});
    auto controller = std::make_shared<vk::AnimatorController>();
    controller->states = {{"Rest", rest, 1}, {"Running", rise, 1}};
    controller->transitions = {{0, 1, "Running", true, 0.3f}, {1, 0, "Running", false, 0.8f}};
    controller->parameters = {{"Running", false}};
    auto* animator = column->AddComponent<vk::Animator>();
    animator->controller = controller;
    time->animator = animator;
    interior->timeColumn = time;
}

// The double door in wall 0 and, outside it, the door area the walking player crosses.
void Doors(vk::Transform* room, VORNAKInterior* interior, const RoomStyle& s, const Palette& p) {
    vk::Transform* wall = room->Find("Wall0");
    const float leaf = kDoorWidth / 2;
    for (int k = -1; k <= 1; k += 2) {
        GameObject* hinge = Empty(wall, k < 0 ? "leftDoor" : "rightDoor", {k * leaf, 0, -0.05f});
        GameObject* door = Part(hinge->transform(), "Leaf", vk::Meshes::Box({leaf - 0.02f, kDoorHeight - 0.02f, 0.1f}),
                                p.trim, {-k * leaf / 2, kDoorHeight / 2, 0}, Quaternion::identity(), true);
        Part(door->transform(), "Window", vk::Meshes::Box({leaf * 0.45f, 0.8f, 0.12f}), p.glow, {0, 0.55f, 0});
        Part(door->transform(), "Handle", vk::Meshes::Box({0.05f, 0.4f, 0.16f}), p.dark, {-k * (leaf / 2 - 0.15f), 0, 0});
        (k < 0 ? interior->leftDoor : interior->rightDoor) = hinge;
    }
    // Facing out of the room: leaving it with the door area ahead counts as coming in.
    GameObject* area = Empty(room, "DoorArea", {0, 1.2f, -(s.apothem + 0.6f)}, Quaternion::Euler(0, 180, 0));
    area->SetTag(VORNAKPlayer::kDoorAreaTag);
    auto* trigger = area->AddComponent<vk::BoxCollider>();
    trigger->SetSize({kDoorWidth, 2.4f, 1.6f});
    trigger->SetIsTrigger(true);
}

vk::AudioSource* Source(vk::Transform* room, const char* name, bool loop, bool playOnAwake, float volume) {
    GameObject* go = GameObject::Create(name, room);
    auto* source = go->AddComponent<vk::AudioSource>();
    source->SetLoop(loop);
    source->SetPlayOnAwake(playOnAwake);
    source->SetVolume(volume);
    return source;
}

void Sounds(vk::Transform* room, VORNAKInterior* interior, const RoomStyle& s) {
    // The hum plays from the start, silent until the room powers up.
    vk::AudioSource* hum = Source(room, "mainConsoleHum", true, true, 0);
    hum->SetClip(room_sounds::Hum(s.seed));
    interior->mainConsoleHum = hum;
    interior->mainConsoleGroans = Source(room, "mainConsoleGroans", false, false, 0.8f);
    interior->effects = Source(room, "effects", false, false, 1);
    vk::AudioSource* music = Source(room, "music", true, false, 0.6f);
    music->SetClip(room_sounds::Music(s.seed));
    interior->music = music;
    interior->powerUp = room_sounds::PowerUp();
    interior->powerDown = room_sounds::PowerDown();
    interior->lowFuelWarning = room_sounds::LowFuelWarning();
    interior->throttleUp = room_sounds::ThrottleUp();
    interior->throttleDown = room_sounds::ThrottleDown();
    interior->throttleDownAlert = room_sounds::ThrottleDownAlert();
    interior->handbrake = room_sounds::Handbrake();
    interior->groansClips = room_sounds::Groans(s.seed);
    interior->groansInterval = {9, 22};
}

GameObject* BuildRoom(const RoomStyle& s, vk::Transform* parent) {
    GameObject* root = GameObject::Create(InteriorTemplateName(s.name), parent);
    root->AddComponent<DontDestroy>();
    auto* interior = root->AddComponent<VORNAKInterior>();
    interior->screenSaver = room_textures::ScreenSaver(s);
    const Palette p = Materials(s);
    vk::Transform* room = root->transform();

    Shell(room, s, p);
    Console(room, interior, s, p);
    Doors(room, interior, s, p);

    // The second screen hangs on the far wall, over the console as seen from the spawn point.
    const float far = s.apothem - 0.02f;
    Part(room, "ScreenFrame", vk::Meshes::Box({3.0f, 1.8f, 0.1f}), p.dark, {0, 2.7f, far});
    GameObject* second = Part(room, "consoleSecondScreen", vk::Meshes::Box({2.8f, 1.6f, 0.02f}), p.screenOff,
                              {0, 2.7f, far - 0.06f}, Quaternion::Euler(0, 180, 0));
    interior->consoleSecondScreen = second->GetComponent<vk::MeshRenderer>();
    GameObject* scanner = Part(room, "scannerScreen", vk::Meshes::Box({1.1f, 0.7f, 0.04f}), p.glow,
                               Quaternion::Euler(0, 90, 0) * Vector3(0, 1.8f, -(s.apothem - 0.05f)), Quaternion::Euler(0, 270, 0));
    interior->scannerScreen = scanner->GetComponent<vk::MeshRenderer>();

    // The room lights: one over the console and two round the walls (every light costs each lit pixel).
    GameObject* lights = Empty(room, "Lights", {0, 0, 0});
    auto addLight = [&](Vector3 at, float range, float intensity) {
        GameObject* go = Empty(lights->transform(), "RoomLight", at);
        auto* light = go->AddComponent<vk::Light>();
        light->color = s.light;
        light->range = range;
        light->intensity = intensity;
        light->cullingMask = interior_layers::kRoomMask;
        interior->lightsList.emplace_back(light);
    };
    addLight({0, s.height - 0.4f, 0}, s.apothem * 2.2f, s.lightIntensity);
    for (int i = 0; i < 2; ++i)
        addLight(Quaternion::Euler(0, 90.0f + 180.0f * i, 0) * Vector3(0, s.height - 0.8f, -s.apothem * 0.55f), s.apothem * 1.6f,
                 s.lightIntensity * 0.7f);
    // Two lamps with flares flank the far screen.
    Lamp(room, s, p, 180.0f - 180.0f / s.sides, 2.6f);
    Lamp(room, s, p, 180.0f + 180.0f / s.sides, 2.6f);

    // Hidden with the room: the ceiling's hanging rings and the reflection probe.
    GameObject* switchable = Empty(room, "switchable", {0, 0, 0});
    for (int k = 0; k < 2; ++k)
        Part(switchable->transform(), "HangingRing", vk::Meshes::Ring(2.6f + 0.5f * k, 2.7f + 0.5f * k, 64), p.trim,
             {0, s.height - 0.6f - 0.3f * k, 0});
    GameObject* probeObject = Empty(switchable->transform(), "ReflectionProbe", {0, 1.8f, 0});
    auto* probe = probeObject->AddComponent<vk::ReflectionProbe>();
    probe->cullingMask = interior_layers::kRoomMask;
    probe->farClipPlane = 2 * s.apothem + 2;
    interior->switchable = switchable;

    Sounds(room, interior, s);
    GameObject* spawn = Empty(room, "spawnPoint", {0, 0.05f, -3.1f});
    interior->spawnPoint = spawn->transform();
    return root;
}

bool RegisterRooms() {
    // The room stands where the vessel stands, round its shell: only the player inside meets the room (to
    // one outside it is not there, so it walks up to the shell itself), and inside the player meets nothing else.
    for (int layer = 0; layer < 32; ++layer) {
        if (layer != interior_layers::kRoom && layer != interior_layers::kInside)
            vk::Physics::IgnoreLayerCollision(interior_layers::kRoom, layer);
        if (layer != interior_layers::kRoom && layer != interior_layers::kInside && layer != interior_layers::kOutside)
            vk::Physics::IgnoreLayerCollision(interior_layers::kInside, layer);
    }
    for (int i = 0; i < RoomStyleCount(); ++i) {
        const RoomStyle* style = &RoomStyles()[i];
        vk::Templates::Register(InteriorTemplateName(style->name), [style](vk::Transform* parent) { return BuildRoom(*style, parent); });
    }
    return true;
}

[[maybe_unused]] const bool kRegistered = RegisterRooms();

}  // namespace
