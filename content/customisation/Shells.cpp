// The shell templates, each an original design modelled in code: a weathered bronze capsule (the factory
// shell), an octagonal kiosk ("Classic"), a lighthouse, a basalt monolith with glowing seams, a sandstone
// obelisk, the armoured siege cube, and a rock for each surface scene to hide among.
#include "content/customisation/Shells.h"

#include <algorithm>
#include <cmath>
#include "content/customisation/ShellKit.h"
#include "engine/core/Templates.h"
#include "engine/math/Mathf.h"
#include "src/customisation/CamouflageCircuit.h"

namespace shells {

namespace {

using shell_kit::Fbm;
using shell_kit::Look;
using shell_kit::Paint;
using shell_kit::Part;
using vk::Color;
using vk::Vector2;
using vk::Vector3;

// Eases from 0 at e0 to 1 at e1 and stays flat outside them. Halfway gives one half: Smooth(0.55,
// 0.75, 0.65) has t = 0.5, and 0.25 * 2 = 0.5. The two edges must differ, since their difference
// is the divisor.
float Smooth(float e0, float e1, float x) {
    const float t = vk::Mathf::Clamp01((x - e0) / (e1 - e0));
    return t * t * (3 - 2 * t);
}
// 1 on a line of the given half-width (in texture units) at every multiple of `step`, 0 away from it.
float Lines(float x, float step, float halfWidth) {
    // Distance to the nearest multiple of step, in the units of x. For x = 0.26 and step 0.125 the
    // ratio is 2.08, the nearest multiple is 2, and d is 0.08 * 0.125 = 0.01. The line is at full
    // strength up to half its half-width and then fades, which softens its edge.
    const float d = std::fabs(x / step - std::round(x / step)) * step;
    return 1 - Smooth(halfWidth * 0.5f, halfWidth, d);
}
Color Mix(const Color& a, const Color& b, float t) { return Color::Lerp(a, b, t); }

// ---------------------------------------------------------------- the factory shell

// Bronze gone brown with age, verdigris where rain runs down and pools, riveted seams every half metre.
std::shared_ptr<vk::Texture2D> BronzeTexture() {
    // Painted textures are cached under their key, so a key must belong to one painter only.
    // Reusing it for another pattern would mix the two up.
    return Paint("weathered bronze", 512, [](float u, float v) {
        const Color bronze(0.56f, 0.37f, 0.2f), dark(0.3f, 0.19f, 0.1f), patina(0.27f, 0.52f, 0.44f);
        const float grain = Fbm(u, v, 24, 11);
        Color c = Mix(dark, bronze, 0.45f + 0.55f * grain);
        // Streaks run down from every seam; patina gathers in them and near the foot.
        const float streak = Fbm(u * 3, v * 0.15f, 9, 12);
        // Three terms decide where patina grows: plain noise, a bonus of 0.35 at the foot that is
        // gone by v = 0.35, and the streaks, centred on zero so they add or remove. With noise 0.4
        // and a neutral streak, the foot reaches 0.75 and gets the full 0.85 cover, while the same
        // noise higher up stays under 0.55 and gets none.
        const float patch = Fbm(u, v, 6, 13) + 0.35f * (1 - Smooth(0.0f, 0.35f, v)) + 0.25f * (streak - 0.5f);
        c = Mix(c, patina, Smooth(0.55f, 0.75f, patch) * 0.85f);
        const float seam = Lines(v, 0.125f, 0.004f);
        // Multiplying by the seam keeps rivets on the seams: they show only where one of the 48
        // upright lines crosses a seam. They are mixed in after the seam's dark colour, which
        // would otherwise cover them.
        const float rivets = seam * Lines(u, 1.0f / 48, 0.004f);
        c = Mix(c, dark * 0.6f, seam * 0.7f);
        c = Mix(c, bronze * 1.25f, rivets);
        // The door's outline on the front, facing -Z once lathed.
        const float doorU = std::fabs(u - 0.75f), doorTop = 0.55f;
        // Each pair of ramps makes a thin line, rising to a peak and falling again. The uprights
        // peak 0.06 either side of u = 0.75 and stop at the door's top; the lintel peaks at v =
        // 0.544 and spans only the door's width. At the upper corners both are 1 and sum to 2,
        // hence the clamp before mixing.
        const float edge = (Smooth(0.054f, 0.06f, doorU) - Smooth(0.06f, 0.066f, doorU)) * (v < doorTop) +
                           (doorU < 0.066f) * (Smooth(doorTop - 0.012f, doorTop - 0.006f, v) - Smooth(doorTop - 0.006f, doorTop, v));
        c = Mix(c, dark * 0.4f, vk::Mathf::Clamp01(edge) * 0.9f);
        return Color(c.r, c.g, c.b, 1);
    });
}

std::shared_ptr<vk::Texture2D> DarkBronzeTexture() {
    return Paint("dark bronze", 128, [](float u, float v) {
        const float g = Fbm(u, v, 16, 21);
        return Mix(Color(0.22f, 0.14f, 0.08f), Color(0.42f, 0.28f, 0.15f), g);
    });
}

std::vector<Vector2> CapsuleProfile() {
    std::vector<Vector2> p = {{1.25f, 0}, {1.25f, 0.1f}, {1.12f, 0.2f}, {1.1f, 0.28f}, {1.1f, 2.3f}};
    // The dome is a quarter ellipse 0.82 high on the 1.1 wall. It starts at i = 1 because the list
    // already ends with the point for angle 0. The radius is held at 0.18 or more, so the last two
    // points form a small neck instead of closing to a tip; the crown is placed around it.
    for (int i = 1; i <= 12; ++i) {
        const float a = 90.0f * i / 12 * vk::Mathf::Deg2Rad;
        p.emplace_back(std::max(1.1f * std::cos(a), 0.18f), 2.3f + 0.82f * std::sin(a));
    }
    return p;
}

// The steps run in a fixed order, as in the other templates: root, parts, lamp if there is one,
// colliders, merge, contact shadow. The merge must follow the last part, and the shadow comes
// after it so that it is not merged with the hull. The shader flag given to Root must equal the
// one given to MakeMaterial, or the shell and its materials would disagree about how to fade.
vk::GameObject* FactoryShell(vk::Transform* parent) {
    auto* shell = shell_kit::Root<BeaconShell>(kFactoryShell, parent, false);
    vk::Transform* root = shell->transform();
    Look hull;
    hull.texture = BronzeTexture();
    hull.gloss = 0.45f;
    hull.metal = 0.55f;
    const std::vector<Vector2> profile = CapsuleProfile();
    float length = 0;
    // Adds up the profile's segments to get the distance from foot to neck along the surface, not
    // the height. It is worked out from the points so that the texture's mapping follows when the
    // profile changes.
    for (size_t i = 1; i < profile.size(); ++i) length += (profile[i] - profile[i - 1]).magnitude();
    Part(shell, root, "Hull", vk::Meshes::Lathe(profile, 48, 1, length), shell_kit::MakeMaterial(false, hull), Vector3::zero());

    Look trim;
    trim.texture = DarkBronzeTexture();
    trim.gloss = 0.55f;
    trim.metal = 0.7f;
    // One material serves the bands, crown, porthole frames and handle. Parts are merged by shared
    // material, so making one per part would undo the saving.
    auto trimMaterial = shell_kit::MakeMaterial(false, trim);
    // The band's profile is relative to its own centre and repeats its first point at the end,
    // which closes the ring. Its inner radius of 1.1 is the hull's, so both bands must stay on the
    // straight wall, between 0.28 and 2.3.
    for (float y : {0.9f, 2.05f})
        Part(shell, root, "Band", vk::Meshes::Lathe({{1.1f, -0.05f}, {1.15f, -0.03f}, {1.15f, 0.03f}, {1.1f, 0.05f}, {1.1f, -0.05f}}, 48),
             trimMaterial, {0, y, 0});
    // The crown that carries the lamp.
    Part(shell, root, "Crown", vk::Meshes::Lathe({{0.3f, 0}, {0.32f, 0.06f}, {0.24f, 0.12f}, {0.22f, 0.12f}}, 24), trimMaterial,
         {0, 3.08f, 0});

    // Four portholes round the upper body, their glass glowing while the lights are on.
    Look glass;
    glass.color = Color(0.35f, 0.3f, 0.22f);
    glass.gloss = 0.95f;
    glass.emission = Color(1.0f, 0.7f, 0.36f) * 0.9f;
    auto glassMaterial = shell_kit::MakeMaterial(false, glass);
    for (int i = 0; i < 4; ++i) {
        // Yaws of 45, 135, 225 and 315 degrees keep the portholes on the diagonals, clear of the
        // door on -Z. Yaw is measured from +Z, while cosine and sine need an angle from +X, hence
        // 90 - yaw: a yaw of 135 gives -45 degrees and the direction (0.71, 0, -0.71). The same
        // yaw then turns the part, after a 90 degree tilt lays its axis flat, so it faces outward.
        const float yaw = 45.0f + 90.0f * i;
        const float a = (90.0f - yaw) * vk::Mathf::Deg2Rad;
        const Vector3 out(std::cos(a), 0, std::sin(a));
        const Vector3 at = out * 1.08f + Vector3(0, 1.55f, 0);
        const Vector3 turn(90, yaw, 0);
        Part(shell, root, "PortholeFrame", vk::Meshes::Lathe({{0.2f, -0.05f}, {0.29f, -0.05f}, {0.29f, 0.04f}, {0.23f, 0.07f}, {0.2f, 0.07f}, {0.2f, -0.05f}}, 32),
             trimMaterial, at, turn);
        // Only the glass goes on the emissive list, not its frame. It has to be listed before
        // CombineParts, which carries emissive parts over to their merged renderer.
        shell->emissives.emplace_back(
            Part(shell, root, "Porthole", vk::Meshes::Cylinder(0.205f, 0.1f, 32), glassMaterial, at, turn));
    }
    // The door handle, beside the painted door.
    Part(shell, root, "Handle", vk::Meshes::Capsule(0.035f, 0.3f, 12, 3), trimMaterial, {0.3f, 1.2f, -1.13f});

    // The lamp's height of 3.14 is the middle of the crown, which spans 3.08 to 3.20; move the two
    // together.
    shell_kit::AddBeacon(shell, {0, 3.14f, 0}, Color(1.0f, 0.74f, 0.4f), 0.17f);
    // The box reaches from the ground to 2.3, where the straight wall ends, and the capsule rounds
    // off the dome above it.
    shell_kit::AddBoxCollider(shell, {0, 1.15f, 0}, {2.3f, 2.3f, 2.3f});
    shell_kit::AddCapsuleCollider(shell, {0, 2.05f, 0}, 1.1f, 2.2f);
    shell_kit::CombineParts(shell, shell);
    shell_kit::AddContactShadow(shell, 1.9f);
    return shell->gameObject();
}

// ---------------------------------------------------------------- "Classic": an octagonal kiosk

vk::GameObject* Classic(vk::Transform* parent) {
    auto* shell = shell_kit::Root<BeaconShell>(ExteriorTemplate("Classic"), parent, true);
    vk::Transform* root = shell->transform();
    // Maroon enamel below the waist rail, cream above, every face framed as a panel.
    auto body = Paint("kiosk enamel", 256, [](float u, float v) {
        const Color maroon(0.36f, 0.06f, 0.07f), cream(0.86f, 0.8f, 0.64f), rail(0.12f, 0.1f, 0.08f);
        // Position across one of the eight faces, from 0 at one corner to 1 at the next. At u =
        // 0.3 it is 2.4 - 2 = 0.4, inside the third face.
        const float face = u * 8 - std::floor(u * 8);
        const float wear = Fbm(u, v, 20, 31);
        Color c = v < 0.42f ? maroon : cream;
        c = c * (0.85f + 0.25f * wear);
        const float frame = std::max(1 - Smooth(0.04f, 0.06f, face), Smooth(0.94f, 0.96f, face));
        c = Mix(c, rail, frame * 0.8f);
        // Lines fall on v = 0, 0.42 and 0.84. The test on v drops the one at the foot and leaves
        // the waist rail and an upper rail.
        c = Mix(c, rail, Lines(v, 0.42f, 0.012f) * (v > 0.2f));
        // The inset grooves repeat every 0.21 but stop short of the corner frames, so each face
        // reads as separate panels.
        const float inset = (face > 0.16f && face < 0.84f) ? Lines(v, 0.21f, 0.006f) : 0;
        c = Mix(c, c * 0.6f, inset);
        return Color(c.r, c.g, c.b, 1);
    });
    Look enamel;
    enamel.texture = body;
    enamel.gloss = 0.6f;
    // Turning the eight-sided lathe by half a segment, 22.5 degrees, puts flat faces rather than
    // corners on the axes. The plinth, windows and roof take the same turn, or their corners would
    // not line up with the body's.
    Part(shell, root, "Body", vk::Meshes::Lathe({{1.1f, 0.16f}, {1.1f, 2.62f}}, 8, 8, 2.46f),
         shell_kit::MakeMaterial(true, enamel), Vector3::zero(), {0, 22.5f, 0});

    Look stone;
    stone.texture = Paint("plinth stone", 128, [](float u, float v) {
        const float g = Fbm(u, v, 14, 33);
        return Mix(Color(0.32f, 0.31f, 0.3f), Color(0.55f, 0.54f, 0.5f), g);
    });
    stone.gloss = 0.15f;
    auto stoneMaterial = shell_kit::MakeMaterial(true, stone);
    Part(shell, root, "Plinth", vk::Meshes::Lathe({{1.26f, 0}, {1.26f, 0.12f}, {1.16f, 0.16f}}, 8, 8), stoneMaterial,
         Vector3::zero(), {0, 22.5f, 0});

    // A band of lit windows under the cornice.
    auto panes = Paint("kiosk panes", 256, [](float u, float v) {
        const float face = u * 8 - std::floor(u * 8);
        // Bars at the middle and edges of a face split it into two by two panes. The result is
        // inverted at the end because this is an emission map: black bars stay dark and white
        // panes glow.
        const float bar = std::max(Lines(face, 0.5f, 0.03f), Lines(v, 0.5f, 0.05f));
        const float edge = std::max(1 - Smooth(0.06f, 0.09f, face), Smooth(0.91f, 0.94f, face));
        const float mullion = vk::Mathf::Clamp01(bar + edge);
        return Color(1 - mullion, 1 - mullion, 1 - mullion, 1);
    });
    Look windows;
    windows.color = Color(0.16f, 0.15f, 0.12f);
    windows.gloss = 0.9f;
    windows.emission = Color(1.0f, 0.83f, 0.5f) * 1.1f;
    windows.emissionMap = panes;
    // The band's radius of 1.115 holds it 15 mm outside the body's 1.1. On the same radius the two
    // surfaces would coincide and flicker.
    shell->emissives.emplace_back(Part(shell, root, "Windows", vk::Meshes::Lathe({{1.115f, 1.85f}, {1.115f, 2.4f}}, 8, 8, 0.55f),
                                       shell_kit::MakeMaterial(true, windows), Vector3::zero(), {0, 22.5f, 0}));

    Look copper;
    copper.texture = Paint("copper roof", 256, [](float u, float v) {
        const float ribs = Lines(u, 1.0f / 16, 0.004f);
        const float g = Fbm(u, v, 18, 35);
        Color c = Mix(Color(0.25f, 0.45f, 0.38f), Color(0.42f, 0.62f, 0.52f), g);
        return Mix(c, Color(0.5f, 0.3f, 0.16f), ribs * 0.7f);
    });
    copper.gloss = 0.35f;
    copper.metal = 0.3f;
    // The eaves overhang the body by 0.16. The loop then adds a quarter ellipse from 2.8 to 3.25,
    // with the radius held at 0.1 or more so that the top ends in a small ring under the lamp.
    std::vector<Vector2> roof = {{1.26f, 2.62f}, {1.26f, 2.76f}, {1.18f, 2.8f}};
    for (int i = 1; i <= 8; ++i) {
        const float a = 90.0f * i / 8 * vk::Mathf::Deg2Rad;
        roof.emplace_back(std::max(1.18f * std::cos(a), 0.1f), 2.8f + 0.45f * std::sin(a));
    }
    Part(shell, root, "Roof", vk::Meshes::Lathe(roof, 8, 8), shell_kit::MakeMaterial(true, copper), Vector3::zero(),
         {0, 22.5f, 0});

    shell_kit::AddBeacon(shell, {0, 3.24f, 0}, Color(1.0f, 0.9f, 0.7f), 0.12f);
    shell_kit::AddBoxCollider(shell, {0, 1.4f, 0}, {2.3f, 2.8f, 2.3f});
    shell_kit::AddCapsuleCollider(shell, {0, 2.6f, 0}, 1.15f, 2.3f);
    shell_kit::CombineParts(shell, shell);
    shell_kit::AddContactShadow(shell, 1.9f);
    return shell->gameObject();
}

// ---------------------------------------------------------------- "Lighthouse"

vk::GameObject* Lighthouse(vk::Transform* parent) {
    auto* shell = shell_kit::Root<BeaconShell>(ExteriorTemplate("Lighthouse"), parent, false);
    vk::Transform* root = shell->transform();
    // Whitewashed masonry with two red bands and a small arched door facing -Z.
    auto masonry = Paint("lighthouse masonry", 512, [](float u, float v) {
        const Color white(0.9f, 0.89f, 0.85f), red(0.62f, 0.1f, 0.08f), mortar(0.55f, 0.54f, 0.5f);
        const float row = v * 24;
        // Odd rows are shifted by half a brick so that upright joints do not line up from row to
        // row. Both Lines calls work in brick units, so their widths are fractions of a brick. The
        // 40 bricks round the tower must stay a whole number for the pattern to meet where u
        // wraps.
        const float offset = std::fmod(std::floor(row), 2.0f) * 0.5f;
        const float joints = std::max(Lines(row, 1, 0.05f), Lines(u * 40 + offset, 1, 0.04f));
        const bool band = (v > 0.36f && v < 0.5f) || (v > 0.74f && v < 0.88f);
        Color c = band ? red : white;
        c = c * (0.82f + 0.22f * Fbm(u, v, 30, 41));
        c = Mix(c, mortar, joints * 0.55f);
        const float du = std::fabs(u - 0.75f);
        // The door is a rectangle up to v = 0.2 with half an ellipse on top, 0.045 wide to each
        // side and 0.06 high. At du = 0.03, v = 0.22 the sum is 0.44 + 0.11, below 1 and so door;
        // at du = 0.04, v = 0.24 it is 0.79 + 0.44, so wall. It replaces the colour after the
        // mortar is mixed in, which keeps joints off the wood.
        const bool door = du < 0.045f && (v < 0.2f || (v < 0.26f && (du * du) / (0.045f * 0.045f) + ((v - 0.2f) * (v - 0.2f)) / (0.06f * 0.06f) < 1));
        if (door) c = Color(0.2f, 0.12f, 0.07f) * (0.8f + 0.3f * Fbm(u * 4, v, 40, 42));
        return Color(c.r, c.g, c.b, 1);
    });
    Look wall;
    wall.texture = masonry;
    wall.gloss = 0.2f;
    Part(shell, root, "Tower", vk::Meshes::Lathe({{1.22f, 0}, {1.22f, 0.08f}, {1.15f, 0.12f}, {0.86f, 2.42f}}, 40, 1, 2.42f),
         shell_kit::MakeMaterial(false, wall), Vector3::zero());
    Look iron;
    iron.color = Color(0.12f, 0.13f, 0.14f);
    iron.gloss = 0.5f;
    iron.metal = 0.6f;
    auto ironMaterial = shell_kit::MakeMaterial(false, iron);
    // The gallery round the lantern, its rail posts and the lantern's cap.
    Part(shell, root, "Gallery", vk::Meshes::Lathe({{0.8f, 2.4f}, {1.12f, 2.46f}, {1.12f, 2.52f}, {0.6f, 2.54f}}, 40), ironMaterial,
         Vector3::zero());
    // The posts stand at radius 1.08, the middle of the rail's 1.06 to 1.10. Their length of 0.36
    // is the gap between the gallery's edge at 2.52 and the rail at 2.88, so a change to one of
    // these needs the others changed too.
    for (int i = 0; i < 12; ++i) {
        const float a = 30.0f * i * vk::Mathf::Deg2Rad;
        Part(shell, root, "RailPost", vk::Meshes::Cylinder(0.02f, 0.36f, 6), ironMaterial,
             {std::cos(a) * 1.08f, 2.7f, std::sin(a) * 1.08f});
    }
    Part(shell, root, "Rail", vk::Meshes::Lathe({{1.06f, -0.02f}, {1.1f, -0.02f}, {1.1f, 0.02f}, {1.06f, 0.02f}, {1.06f, -0.02f}}, 40), ironMaterial,
         {0, 2.88f, 0});
    // Six bars at radius 0.52 stand round the lamp, whose radius of 0.5 is chosen to fit within
    // them. They fill the height between the gallery and the cap.
    for (int i = 0; i < 6; ++i) {
        const float a = 60.0f * i * vk::Mathf::Deg2Rad;
        Part(shell, root, "Mullion", vk::Meshes::Cylinder(0.025f, 0.55f, 6), ironMaterial,
             {std::cos(a) * 0.52f, 2.82f, std::sin(a) * 0.52f});
    }
    Look redCap;
    redCap.color = Color(0.55f, 0.09f, 0.07f);
    redCap.gloss = 0.55f;
    redCap.metal = 0.2f;
    // The cap's tip at 3.5 uses up the whole height the kit allows a shell.
    Part(shell, root, "Cap", vk::Meshes::Lathe({{0.62f, 3.08f}, {0.66f, 3.12f}, {0.08f, 3.42f}, {0.05f, 3.5f}}, 24),
         shell_kit::MakeMaterial(false, redCap), Vector3::zero());
    shell_kit::AddBeacon(shell, {0, 2.55f, 0}, Color(1.0f, 0.95f, 0.8f), 0.5f);
    shell_kit::AddCapsuleCollider(shell, {0, 1.5f, 0}, 1.15f, 3.0f);
    shell_kit::AddBoxCollider(shell, {0, 1.3f, 0}, {2.3f, 2.6f, 2.3f});
    shell_kit::CombineParts(shell, shell);
    shell_kit::AddContactShadow(shell, 1.8f);
    return shell->gameObject();
}

// ---------------------------------------------------------------- "Monolith"

vk::GameObject* Monolith(vk::Transform* parent) {
    auto* shell = shell_kit::Root<BeaconShell>(ExteriorTemplate("Monolith"), parent, true);
    vk::Transform* root = shell->transform();
    Look basalt;
    basalt.texture = Paint("basalt", 256, [](float u, float v) {
        const float g = Fbm(u, v, 10, 51), fleck = Fbm(u, v, 60, 52);
        Color c = Mix(Color(0.05f, 0.05f, 0.06f), Color(0.16f, 0.16f, 0.18f), g);
        return Mix(c, Color(0.3f, 0.3f, 0.32f), Smooth(0.72f, 0.8f, fleck));
    });
    basalt.gloss = 0.7f;
    // Seams cut in a pattern of nested steps, glowing cyan while the lights are on.
    basalt.emissionMap = Paint("monolith seams", 256, [](float u, float v) {
        // Distances from a centre slightly above the middle of the texture. Scaling y by 0.7 makes
        // the nested outlines taller than wide: the one for 0.12 runs at x = 0.12 and at y = 0.12
        // / 0.7 = 0.17. Taking the maximum with each outline lets them overlap without adding up
        // beyond 1.
        const float x = std::fabs(u - 0.5f), y = std::fabs(v - 0.55f);
        float seam = 0;
        for (float s : {0.12f, 0.22f, 0.32f}) {
            const float box = std::max(x, y * 0.7f);
            seam = std::max(seam, 1 - Smooth(0.004f, 0.01f, std::fabs(box - s)));
        }
        seam = std::max(seam, (x < 0.01f && y > 0.23f) ? 1.0f : 0.0f);
        return Color(seam, seam, seam, 1);
    });
    basalt.emission = Color(0.25f, 0.85f, 1.0f) * 1.6f;
    // A repeat of 3.3 metres equals the slab's height, so the seam pattern fits it once from
    // bottom to top. The slab is listed as emissive as a whole; the map limits the glow to the
    // seams.
    shell->emissives.emplace_back(Part(shell, root, "Slab", shell_kit::TiledBox({2.3f, 3.3f, 0.8f}, 3.3f),
                                       shell_kit::MakeMaterial(true, basalt), {0, 1.85f, 0}));
    // This look starts afresh and borrows only the basalt's texture. Copying the whole look would
    // bring the emission along and make the plinth glow too.
    Look plinth;
    plinth.texture = basalt.texture;
    plinth.color = Color(0.7f, 0.7f, 0.7f);
    plinth.gloss = 0.3f;
    Part(shell, root, "Plinth", shell_kit::TiledBox({2.6f, 0.2f, 1.2f}, 1.2f), shell_kit::MakeMaterial(true, plinth), {0, 0.1f, 0});
    shell_kit::AddBoxCollider(shell, {0, 1.75f, 0}, {2.6f, 3.5f, 1.2f});
    shell_kit::CombineParts(shell, shell);
    shell_kit::AddContactShadow(shell, 1.8f);
    return shell->gameObject();
}

// ---------------------------------------------------------------- "Obelisk"

vk::GameObject* Obelisk(vk::Transform* parent) {
    auto* shell = shell_kit::Root<BeaconShell>(ExteriorTemplate("Obelisk"), parent, false);
    vk::Transform* root = shell->transform();
    auto sandstone = Paint("sandstone", 256, [](float u, float v) {
        // Stretching the noise along u, by sampling it at 0.3 of the rate, turns blotches into
        // level layers.
        const float strata = Fbm(u * 0.3f, v, 30, 61);
        Color c = Mix(Color(0.62f, 0.48f, 0.3f), Color(0.82f, 0.68f, 0.46f), strata);
        // Carved bands of little squares and bars, round every face.
        const float face = u * 4 - std::floor(u * 4);
        // Each pair of ramps is 1 inside a strip and 0 outside: v from 0.2 to 0.3, and from 0.6 to
        // 0.65. The strips do not overlap, so their sum stays within 0 and 1. The marks are cut
        // hard at one half to look chiselled.
        const float band = (Smooth(0.2f, 0.21f, v) - Smooth(0.29f, 0.3f, v)) + (Smooth(0.6f, 0.61f, v) - Smooth(0.64f, 0.65f, v));
        const float marks = band * (Lines(face, 0.125f, 0.02f) > 0.5f ? 1.0f : 0.0f);
        c = Mix(c, c * 0.55f, vk::Mathf::Clamp01(marks + Lines(v, 0.2f, 0.004f) * 0.6f));
        return Color(c.r, c.g, c.b, 1);
    });
    Look stone;
    stone.texture = sandstone;
    stone.gloss = 0.15f;
    auto stoneMaterial = shell_kit::MakeMaterial(false, stone);
    // A square shaft: four lathe segments turned 45 degrees put faces on the axes.
    const float r = std::sqrt(2.0f);
    // A lathe's radius reaches the corners, so r turns a half-width into a corner distance:
    // half-width 0.72 needs radius 1.02. The shaft's top and the pyramidion's base share 0.5 at
    // height 3.0, and must keep doing so or a step or gap appears.
    Part(shell, root, "Shaft", vk::Meshes::Lathe({{0.72f * r, 0.45f}, {0.5f * r, 3.0f}}, 4, 4, 2.55f), stoneMaterial,
         Vector3::zero(), {0, 45, 0});
    Part(shell, root, "Plinth", vk::Meshes::Lathe({{1.25f * r, 0}, {1.25f * r, 0.22f}, {0.95f * r, 0.24f}, {0.95f * r, 0.45f}}, 4, 4),
         stoneMaterial, Vector3::zero(), {0, 45, 0});
    Look gold;
    gold.color = Color(1.0f, 0.78f, 0.36f);
    gold.gloss = 0.75f;
    gold.metal = 0.9f;
    Part(shell, root, "Pyramidion", vk::Meshes::Lathe({{0.5f * r, 3.0f}, {0.0f, 3.38f}}, 4, 4), shell_kit::MakeMaterial(false, gold),
         Vector3::zero(), {0, 45, 0});
    shell_kit::AddBeacon(shell, {0, 3.34f, 0}, Color(1.0f, 0.85f, 0.5f), 0.09f);
    // Two boxes follow the stepped outline: the wide plinth up to about 0.45, then the shaft at
    // its foot's width of 1.44.
    shell_kit::AddBoxCollider(shell, {0, 0.22f, 0}, {2.5f, 0.45f, 2.5f});
    shell_kit::AddBoxCollider(shell, {0, 1.9f, 0}, {1.44f, 2.9f, 1.44f});
    shell_kit::CombineParts(shell, shell);
    shell_kit::AddContactShadow(shell, 1.9f);
    return shell->gameObject();
}

// ---------------------------------------------------------------- the siege cube

vk::GameObject* SiegeCube(vk::Transform* parent) {
    // A plain exterior shell without a lamp, which is why CombineParts is given no beacon below.
    auto* shell = shell_kit::Root<ExteriorShell>(kSiegeCube, parent, true);
    vk::Transform* root = shell->transform();
    Look armour;
    armour.texture = Paint("armour plate", 256, [](float u, float v) {
        const float g = Fbm(u, v, 12, 71), scratch = Fbm(u * 8, v, 50, 72);
        Color c = Mix(Color(0.3f, 0.32f, 0.33f), Color(0.5f, 0.52f, 0.53f), g);
        c = Mix(c, Color(0.45f, 0.46f, 0.47f), Smooth(0.78f, 0.85f, scratch) * 0.5f);
        const float seams = std::max(Lines(u, 0.5f, 0.006f), Lines(v, 0.5f, 0.006f));
        // Rivets sit in rows along the seams, sixteen to a texture repeat, once for each
        // direction. They are mixed in last so that the dark seam does not hide them; where two
        // rows cross, the sum can pass 1 and is clamped.
        const float rivet = Lines(u, 0.0625f, 0.008f) * Lines(v, 0.5f, 0.02f) + Lines(v, 0.0625f, 0.008f) * Lines(u, 0.5f, 0.02f);
        c = Mix(c, Color(0.05f, 0.05f, 0.05f), seams);
        return Mix(c, Color(0.55f, 0.56f, 0.57f), vk::Mathf::Clamp01(rivet) * 0.8f);
    });
    armour.gloss = 0.45f;
    armour.metal = 0.35f;
    auto armourMaterial = shell_kit::MakeMaterial(true, armour);
    Part(shell, root, "Cube", shell_kit::TiledBox({2.5f, 2.5f, 2.5f}, 2.5f), armourMaterial, {0, 1.25f, 0});
    // The copy shares the armour's texture but needs a material of its own for the darker tint, so
    // the brackets merge apart from the cube.
    Look bracket = armour;
    bracket.color = Color(0.6f, 0.6f, 0.6f);
    auto bracketMaterial = shell_kit::MakeMaterial(true, bracket);
    for (int corner = 0; corner < 8; ++corner) {
        // The three bits of the index choose the side on x, y and z, so 0 to 7 visits each corner
        // once. Corner 5 is binary 101: x = 1.2, the lower y, z = 1.2. With half a bracket being
        // 0.17, each one stands 0.12 proud of the cube's sides.
        const float x = (corner & 1) ? 1.2f : -1.2f, y = (corner & 2) ? 2.42f : 0.08f, z = (corner & 4) ? 1.2f : -1.2f;
        Part(shell, root, "Bracket", shell_kit::TiledBox({0.34f, 0.34f, 0.34f}, 0.5f), bracketMaterial, {x, y + 0.04f, z});
    }
    shell_kit::AddBoxCollider(shell, {0, 1.25f, 0}, {2.5f, 2.5f, 2.5f});
    shell_kit::CombineParts(nullptr, shell);
    shell_kit::AddContactShadow(shell, 2.0f);
    return shell->gameObject();
}

// ---------------------------------------------------------------- area camouflages

struct RockLook {
    // Goes into both the template's name and the texture's key, so it must differ between entries.
    const char* area;
    // Noise blends low into high; top is the colour of what settles on the upper side.
    Color low, high, top;
    // Strength of the layering: 0 switches it off, and 1 darkens the deepest layer to 82 percent.
    float strata;
    Vector3 size;
    // Starts a run of seeds: the painter also uses the next two, and the side stone's shape uses
    // seed + 7.
    int seed;
};

// Earth's landing place is a Mediterranean hillside: granite with lichen; the Moon's is grey regolith;
// Mars's is wind-cut red sandstone in layers.
const RockLook kRocks[] = {
    {"Earth", {0.33f, 0.32f, 0.3f}, {0.6f, 0.58f, 0.54f}, {0.36f, 0.45f, 0.22f}, 0.0f, {2.7f, 3.3f, 2.5f}, 81},
    {"Moon", {0.22f, 0.22f, 0.22f}, {0.42f, 0.42f, 0.41f}, {0.46f, 0.46f, 0.45f}, 0.0f, {2.8f, 3.0f, 2.6f}, 82},
    {"Mars", {0.42f, 0.18f, 0.09f}, {0.72f, 0.4f, 0.22f}, {0.78f, 0.52f, 0.32f}, 1.0f, {2.6f, 3.4f, 2.4f}, 83},
};

vk::GameObject* Camouflage(const RockLook& look, vk::Transform* parent) {
    auto* shell = shell_kit::Root<ExteriorShell>(CamouflageTemplate(look.area), parent, true);
    vk::Transform* root = shell->transform();
    const RockLook l = look;
    Look rock;
    // The area is part of the key because every rock has its own colours; with one shared key the
    // cache would confuse them. The painter holds its own copy of the look, so it does not depend
    // on the caller's reference.
    rock.texture = Paint(std::string("rock ") + look.area, 256, [l](float u, float v) {
        const float g = Fbm(u, v, 14, l.seed);
        Color c = Mix(l.low, l.high, g);
        // A sine over v gives about eleven layers from foot to top (70 / 6.28), and the noise
        // shifts its phase so that they waver instead of running dead level.
        const float layers = 0.5f + 0.5f * std::sin(v * 70 + 6 * Fbm(u, v, 5, l.seed + 1));
        c = Mix(c, c * 0.7f, layers * l.strata * 0.6f);
        // Whatever settles on rock (lichen, dust) covers its upper side.
        const float cover = Smooth(0.55f, 0.8f, v + 0.3f * (Fbm(u, v, 9, l.seed + 2) - 0.5f));
        return Mix(c, l.top, cover * 0.75f);
    });
    rock.gloss = 0.1f;
    Part(shell, root, "Rock", shell_kit::Boulder(look.size, 0.35f, look.seed), shell_kit::MakeMaterial(true, rock),
         Vector3::zero());
    Part(shell, root, "Stone", shell_kit::Boulder({0.8f, 0.6f, 0.7f}, 0.4f, look.seed + 7), shell_kit::MakeMaterial(true, rock),
         {1.35f, 0, -0.7f});
    // The box is slimmer than the rock to allow for its rounded sides. A centre at 0.46 and a
    // height of 0.92 of the rock's keep its bottom on the ground; change the two together.
    shell_kit::AddBoxCollider(shell, {0, look.size.y * 0.46f, 0},
                              {look.size.x * 0.85f, look.size.y * 0.92f, look.size.z * 0.85f});
    shell_kit::CombineParts(nullptr, shell);
    shell_kit::AddContactShadow(shell, 1.9f);
    return shell->gameObject();
}

// AllShellTemplates builds its list from these names, while RegisterTemplates spells them out
// again with their builders. A new exterior has to be added in both places.
const char* const kExteriors[] = {"Classic", "Lighthouse", "Monolith", "Obelisk"};

bool RegisterTemplates() {
    vk::Templates::Register(kFactoryShell, FactoryShell);
    vk::Templates::Register(kSiegeCube, SiegeCube);
    vk::Templates::Register(ExteriorTemplate("Classic"), Classic);
    vk::Templates::Register(ExteriorTemplate("Lighthouse"), Lighthouse);
    vk::Templates::Register(ExteriorTemplate("Monolith"), Monolith);
    vk::Templates::Register(ExteriorTemplate("Obelisk"), Obelisk);
    // Capturing the entry by reference works because kRocks lives as long as the program; a local
    // list would leave the builders with dangling references.
    for (const RockLook& look : kRocks)
        vk::Templates::Register(CamouflageTemplate(look.area), [&look](vk::Transform* p) { return Camouflage(look, p); });
    return true;
}

// Initialising this constant is what runs the registration, before anything asks for its value. It
// must stay below kRocks: within one source file initialisation follows the order of definition,
// and the loop reads that table.
[[maybe_unused]] const bool kRegistered = RegisterTemplates();

}  // namespace

// Registration and lookup both build their names here, so changing the prefix keeps them in step.
std::string ExteriorTemplate(const std::string& name) { return "Exterior " + name; }
std::string CamouflageTemplate(const std::string& area) { return "Camouflage " + area; }

std::vector<std::string> AllShellTemplates() {
    std::vector<std::string> names = {kFactoryShell};
    for (const char* name : kExteriors) names.push_back(ExteriorTemplate(name));
    names.push_back(kSiegeCube);
    for (const RockLook& look : kRocks) names.push_back(CamouflageTemplate(look.area));
    return names;
}

// Shells are referred to by template name, so each name must be one that RegisterTemplates
// registers. The list is cleared first, which lets a second call replace the camouflages instead
// of doubling them.
void AuthorCamouflageCircuit(CamouflageCircuit& circuit) {
    circuit.factoryShell = vk::AssetReference(kFactoryShell);
    circuit.siegeCube = vk::AssetReference(kSiegeCube);
    circuit.camouflages.clear();
    for (const RockLook& look : kRocks)
        circuit.camouflages.push_back({std::string(look.area) + " rock", look.area, true, vk::AssetReference(CamouflageTemplate(look.area))});
}

}  // namespace shells
