// The shell templates' building pieces: materials, part placement with contact darkening, meshes, painted
// textures, the beacon lamp, colliders and the contact shadow.
#include "content/customisation/ShellKit.h"

#include <algorithm>
#include <cmath>
#include <map>
#include "content/customisation/ShellShader.h"
#include "engine/math/Mathf.h"
#include "engine/math/Matrix4x4.h"
#include "engine/physics/Collider.h"
#include "engine/render/Light.h"
#include "engine/render/Noise.h"
#include "src/customisation/ContactShadow.h"
#include "src/customisation/MaterialExtensions.h"

namespace shell_kit {

namespace {
// Vertices this close to the ground are shaded darker: light from the sky hardly reaches a shell's foot.
constexpr float kContactHeight = 0.45f;
// The brightness factor right at the ground; Part blends from it to full brightness at the contact
// height.
constexpr float kContactShade = 0.55f;
}  // namespace

// Both shaders are given the same property names, so a look works with either. Textures are set
// only when the look has them. MakeGlass and AddBeacon start from this and then change what
// see-through surfaces need.
std::shared_ptr<vk::Material> MakeMaterial(bool standard, const Look& look) {
    auto m = std::make_shared<vk::Material>(standard ? vk::Shader::Find("Standard") : shell_shader::Get());
    m->SetColor(look.color);
    if (look.texture) m->SetMainTexture(look.texture);
    m->SetMainTextureScale(look.tiling);
    m->SetFloat("_Glossiness", look.gloss);
    m->SetFloat("_Metallic", look.metal);
    m->SetColor("_EmissionColor", look.emission);
    if (look.emissionMap) m->SetTexture("_EmissionMap", look.emissionMap);
    // A fading shell shows only its nearest surfaces.
    m->SetFloat("_ZPrepass", 1);
    return m;
}

// The two shaders take opacity in different places. The standard one reads it from the colour's
// alpha and needs its blend mode set to Fade; the shell shader keeps the tint as given and reads a
// separate opacity value.
std::shared_ptr<vk::Material> MakeGlass(bool standard, const vk::Color& tint, float opacity, const vk::Color& emission) {
    Look look;
    look.color = standard ? tint.WithAlpha(opacity) : tint;
    look.gloss = 0.9f;
    look.emission = emission;
    auto m = MakeMaterial(standard, look);
    // Undoes the depth pre-pass that MakeMaterial switches on, which would let a pane show just
    // its nearest surface.
    m->SetFloat("_ZPrepass", 0);
    if (standard) MaterialExtensions::SetupBlendMode(*m, MaterialExtensions::BlendMode::Fade);
    else m->SetFloat("_Opacity", opacity);
    return m;
}

// Places the part, writes its ground shading into the mesh's vertex colours and adds the renderer.
// The colours go into the mesh passed in and depend on this placement, so each part needs a mesh
// of its own: a shared one would carry the shading of the part placed last.
vk::MeshRenderer* Part(ExteriorShell* shell, vk::Transform* parent, const std::string& name, std::shared_ptr<vk::Mesh> mesh,
                       std::shared_ptr<vk::Material> material, const vk::Vector3& position, const vk::Vector3& euler,
                       bool visual) {
    vk::GameObject* go = vk::GameObject::Create(name, parent);
    go->transform()->SetLocalPosition(position);
    go->transform()->SetLocalEulerAngles(euler);
    // Heights are measured from the shell's foot, whatever the part's own placement.
    const vk::Transform* root = shell->transform();
    // The part's origin in the shell's space. It is read after the local position and angles are
    // set, since both it and the turn below depend on them.
    const vk::Vector3 foot = root->InverseTransformPoint(go->transform()->position());
    const vk::Quaternion turn = vk::Quaternion::Inverse(root->rotation()) * go->transform()->rotation();
    std::vector<vk::Color> shade;
    shade.reserve(mesh->vertices().size());
    for (const vk::Vector3& v : mesh->vertices()) {
        const float y = (turn * v + foot).y;
        // At the foot the factor is 0.55, at a height of 0.225 it is 0.775, and at 0.45 it reaches
        // 1.
        const float k = vk::Mathf::Lerp(kContactShade, 1.0f, y / kContactHeight);
        shade.emplace_back(k, k, k, 1);
    }
    mesh->SetColors(std::move(shade));
    vk::MeshRenderer* renderer = vk::AddMeshRenderer(go, std::move(mesh), std::move(material));
    // Parts passed as not visual stay out of this list, and so out of CombineParts, which merges
    // only what is listed here.
    if (visual) shell->shellVisuals.emplace_back(renderer);
    return renderer;
}

// Scales each face's texture coordinates by the face's real size, so a pattern keeps its scale on
// boxes of different sizes. The tile is the length one repeat covers and must not be zero.
std::shared_ptr<vk::Mesh> TiledBox(const vk::Vector3& size, float tile) {
    std::shared_ptr<vk::Mesh> box = vk::Meshes::Box(size);
    std::vector<vk::Vector2> uv = box->uv();
    const float extent[3] = {size.x, size.y, size.z};
    for (size_t i = 0; i < uv.size(); ++i) {
        const vk::Vector3 n = box->normals()[i];
        const float a[3] = {std::fabs(n.x), std::fabs(n.y), std::fabs(n.z)};
        // Finds the axis the face looks along. The other two follow in cyclic order: a face along
        // x takes its u scale from size y and its v scale from size z, a face along z takes them
        // from x and y. On a z face 2 wide and 3 high with a tile of 0.5, a coordinate of 1
        // becomes 4 in u and 6 in v.
        const int axis = a[0] > a[1] && a[0] > a[2] ? 0 : (a[1] > a[2] ? 1 : 2);
        uv[i] = vk::Vector2(uv[i].x * extent[(axis + 1) % 3] / tile, uv[i].y * extent[(axis + 2) % 3] / tile);
    }
    box->SetUV(std::move(uv));
    return box;
}

// Pushes the points of a sphere of diameter 1 in or out by noise, then stretches it, so the size
// gives the rough full extents before the foot is flattened.
std::shared_ptr<vk::Mesh> Boulder(const vk::Vector3& size, float roughness, int seed) {
    std::shared_ptr<vk::Mesh> rock = vk::Meshes::Sphere(0.5f, 40, 20);
    std::vector<vk::Vector3> v = rock->vertices();
    for (vk::Vector3& p : v) {
        const vk::Vector3 dir = p.normalized();
        // The noise depends on the direction alone, so vertices that share a place on the sphere
        // move together and no crack opens. Taking off 0.5 lets the bumps go inward as well as
        // outward: with a roughness of 0.2, a noise value of 0.75 gives a factor of 1.1 and a
        // radius of 0.55.
        const float bump = vk::Noise::Fbm(dir * 2.3f, 4, seed) - 0.5f;
        p = dir * (0.5f * (1 + roughness * 2 * bump));
        // Without bumps, a rock of height 2 now reaches from -1 to 1. The lift below adds 0.84,
        // and what is still under the ground, down to -0.16, is pressed flat to 0.
        p = vk::Vector3::Scale(p, size);
        // The foot sits flat on the ground, sunk a little.
        p.y = std::max(p.y + size.y * 0.42f, 0.0f);
    }
    rock->SetVertices(std::move(v));
    rock->RecalculateNormals();
    return rock;
}

// Paints each texture once and keeps it until the program ends. The key alone decides: a second
// call with the same key gets the first texture back, whatever size or painter it passes, so
// anything that changes the picture must change the key.
std::shared_ptr<vk::Texture2D> Paint(const std::string& key, int size, const Painter& painter) {
    static std::map<std::string, std::shared_ptr<vk::Texture2D>> cache;
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    auto tex = std::make_shared<vk::Texture2D>(size, size, true);
    tex->name = key;
    // The painter is asked at pixel centres: with a size of 4 it sees 0.125, 0.375, 0.625 and
    // 0.875, not 0 or 1.
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) tex->SetPixel(x, y, painter((x + 0.5f) / size, (y + 0.5f) / size));
    tex->Apply();
    cache[key] = tex;
    return tex;
}

float Fbm(float u, float v, float frequency, int seed) {
    // Sampled on a circle in the third axis so textures wrap in u without a seam.
    const float a = u * 2 * vk::Mathf::PI;
    // Makes the circle's circumference equal to the frequency, so one turn in u crosses as much
    // noise as one unit of v and the grain is not stretched. For a frequency of 8 the radius is
    // about 1.27. There is no such wrap in v.
    const float r = frequency / (2 * vk::Mathf::PI);
    return vk::Noise::Fbm(vk::Vector3(std::cos(a) * r, v * frequency, std::sin(a) * r), 4, seed);
}

// Merges the listed parts that share a material into one mesh each, so the shell takes fewer
// draws. Call it once the parts are placed and shaded: their own objects are destroyed, so none of
// them can be moved or switched separately afterwards. The beacon may be null for a shell without
// emissive parts.
void CombineParts(BeaconShell* beacon, ExteriorShell* shell) {
    const vk::Matrix4x4 toShell = LocalToWorldMatrix(shell->transform()).inverse();
    // Keeps the materials in the order first met, as the map sorts by address, which varies from
    // run to run. Its shared pointers also keep each material alive while the renderers that used
    // it are destroyed.
    std::vector<std::shared_ptr<vk::Material>> order;
    std::map<vk::Material*, std::vector<vk::MeshRenderer*>> groups;
    for (const vk::Ref<vk::Renderer>& r : shell->shellVisuals) {
        auto* renderer = dynamic_cast<vk::MeshRenderer*>(r.get());
        // Empty references, other kinds of renderer, parts without a mesh and parts with several
        // materials are left as they are.
        if (!renderer || !renderer->mesh() || renderer->sharedMaterials().size() != 1) continue;
        const std::shared_ptr<vk::Material>& m = renderer->sharedMaterial();
        if (!groups.count(m.get())) order.push_back(m);
        // The groups are complete before any merging starts, because merging removes entries from
        // the very list being walked here.
        groups[m.get()].push_back(renderer);
    }
    auto listed = [](std::vector<vk::Ref<vk::Renderer>>& list, vk::Renderer* r) {
        return std::find_if(list.begin(), list.end(), [r](const vk::Ref<vk::Renderer>& x) { return x.get() == r; });
    };
    for (const std::shared_ptr<vk::Material>& material : order) {
        const std::vector<vk::MeshRenderer*>& parts = groups[material.get()];
        // A part alone with its material gains nothing from a merge and keeps its own object.
        if (parts.size() < 2) continue;
        std::vector<vk::Vector3> v, n;
        std::vector<vk::Vector2> uv;
        std::vector<vk::Color> c;
        std::vector<std::uint32_t> t;
        bool emissive = false;
        for (vk::MeshRenderer* part : parts) {
            const vk::Mesh& mesh = *part->mesh();
            // Takes the part's points to world space and from there into the shell's, where the
            // merged object sits with no placement of its own.
            const vk::Matrix4x4 m = toShell * LocalToWorldMatrix(part->transform());
            // Triangle indices count from the part's own first vertex, so they move up by what is
            // already collected: after a part of 24 vertices, index 5 of the next becomes 29.
            const auto base = static_cast<std::uint32_t>(v.size());
            // The normals, texture coordinates and colours are read by vertex index, so each mesh
            // must have as many of them as it has points. Part supplies the colours.
            for (size_t i = 0; i < mesh.vertices().size(); ++i) {
                v.push_back(m.MultiplyPoint3x4(mesh.vertices()[i]));
                n.push_back(m.MultiplyVector(mesh.normals()[i]).normalized());
                uv.push_back(mesh.uv()[i]);
                c.push_back(mesh.colors()[i]);
            }
            for (std::uint32_t index : mesh.triangles()) t.push_back(base + index);
            if (beacon) {
                auto at = listed(beacon->emissives, part);
                if (at != beacon->emissives.end()) {
                    // One emissive part is enough to list the whole merged mesh as emissive.
                    // Without a beacon this stays false, which keeps the last line of the loop
                    // from using a null pointer.
                    emissive = true;
                    beacon->emissives.erase(at);
                }
            }
            // The search finds the part, since the groups were filled from this same list. The
            // entry goes before its object is destroyed, so the list keeps no reference to it.
            shell->shellVisuals.erase(listed(shell->shellVisuals, part));
            // Takes the whole object with anything under it, so a merged part must not be the
            // parent of something still needed.
            vk::DestroyImmediate(part->gameObject());
        }
        auto merged = std::make_shared<vk::Mesh>("Combined");
        merged->SetVertices(std::move(v));
        merged->SetNormals(std::move(n));
        merged->SetUV(std::move(uv));
        merged->SetColors(std::move(c));
        merged->SetTriangles(std::move(t));
        vk::GameObject* go = vk::GameObject::Create("Combined", shell->transform());
        vk::MeshRenderer* renderer = vk::AddMeshRenderer(go, std::move(merged), material);
        shell->shellVisuals.emplace_back(renderer);
        if (emissive) beacon->emissives.emplace_back(renderer);
    }
}

// Builds the lamp under one node at the given position, with a bulb, a glass around it, a point
// light and a flare. The sizes and heights of the pieces follow the radius, while the light's
// range does not.
void AddBeacon(BeaconShell* shell, const vk::Vector3& position, const vk::Color& light, float radius) {
    const bool standard = shell->standardShader;
    vk::GameObject* lamp = vk::GameObject::Create("Beacon", shell->transform());
    lamp->transform()->SetLocalPosition(position);

    Look bulbLook;
    bulbLook.color = standard ? light.WithAlpha(1) : light;
    bulbLook.gloss = 0.8f;
    // Brighter than the light's own colour, so the bulb stands out from the glass, which glows at
    // 0.35 of it.
    bulbLook.emission = light * 2.2f;
    auto bulbMaterial = MakeMaterial(standard, bulbLook);
    bulbMaterial->SetFloat("_ZPrepass", 0);
    // Set even though the bulb starts opaque, so that lowering its alpha later makes it fade.
    if (standard) MaterialExtensions::SetupBlendMode(*bulbMaterial, MaterialExtensions::BlendMode::Fade);
    // The bulb reaches from 0.05 to 1.15 of the radius above the lamp's node. Bulb and glass are
    // not listed as shell visuals; the beacon keeps them in fields of their own.
    shell->lampBulb = Part(shell, lamp->transform(), "LampBulb", vk::Meshes::Sphere(radius * 0.55f, 20, 10), bulbMaterial,
                           {0, radius * 0.6f, 0}, vk::Vector3::zero(), false);
    shell->lampGlass = Part(shell, lamp->transform(), "LampGlass", vk::Meshes::Capsule(radius, radius * 2.6f, 24, 6),
                            MakeGlass(standard, vk::Color(0.9f, 0.95f, 1.0f), 0.35f, light * 0.35f),
                            {0, radius * 1.1f, 0}, vk::Vector3::zero(), false);

    vk::GameObject* glow = vk::GameObject::Create("LampLight", lamp->transform());
    glow->transform()->SetLocalPosition({0, radius * 0.8f, 0});
    auto* bulb = glow->AddComponent<vk::Light>();
    bulb->type = vk::LightType::Point;
    bulb->color = light;
    bulb->range = 9;
    bulb->intensity = 1;
    shell->bulb = bulb;
    auto* flare = glow->AddComponent<vk::LensFlare>();
    flare->color = light;
    flare->brightness = 1;
    shell->lensFlare = flare;
}

void AddContactShadow(ExteriorShell* shell, float radius) {
    // Painted on the first call and shared by all later shells. The material below is made anew
    // for each shell, so each shadow can have its own strength.
    static const std::shared_ptr<vk::Texture2D> patch = [] {
        auto tex = std::make_shared<vk::Texture2D>(64, 64, true);
        tex->name = "contact shadow";
        tex->wrapMode = vk::TextureWrapMode::Clamp;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) {
                // Maps pixel centres to the range from -1 to 1 around the middle: pixel 0 gives
                // about -0.98 and pixel 63 about 0.98.
                const float dx = (x + 0.5f) / 32 - 1, dy = (y + 0.5f) / 32 - 1;
                const float r = std::sqrt(dx * dx + dy * dy);
                const float a = vk::Mathf::Clamp01(1 - r);
                // A smooth falloff without a visible rim: 1 in the middle, 0.5 at half the radius
                // and 0 at the edge. The corners lie beyond a distance of 1 and are clamped to 0.
                tex->SetPixel(x, y, vk::Color(1, 1, 1, a * a * (3 - 2 * a)));
            }
        tex->Apply();
        return tex;
    }();
    auto material = std::make_shared<vk::Material>(vk::Shader::Find("Unlit/Transparent"));
    material->SetMainTexture(patch);
    material->SetColor(vk::Color(0, 0, 0, 0));
    vk::GameObject* go = vk::GameObject::Create("ContactShadow", shell->transform());
    // The plane is twice the radius wide, so the patch fades out exactly at the given radius.
    vk::MeshRenderer* disc = vk::AddMeshRenderer(go, vk::Meshes::Plane(radius * 2, radius * 2, 1, 1), material);
    disc->shadowCastingMode = vk::ShadowCastingMode::Off;
    // Starts hidden and fully transparent; the component added below is given both the shell and
    // the disc to work with.
    disc->SetEnabled(false);
    auto* shadow = go->AddComponent<ContactShadow>();
    shadow->shell = shell;
    shadow->disc = disc;
}

// The collider sits on the shell's own object, so the centre is in the shell's space. Repeated
// calls add further boxes, each recorded in the shell's list.
void AddBoxCollider(ExteriorShell* shell, const vk::Vector3& center, const vk::Vector3& size) {
    auto* box = shell->gameObject()->AddComponent<vk::BoxCollider>();
    box->SetCenter(center);
    box->SetSize(size);
    shell->colliders.emplace_back(box);
}

void AddCapsuleCollider(ExteriorShell* shell, const vk::Vector3& center, float radius, float height) {
    auto* capsule = shell->gameObject()->AddComponent<vk::CapsuleCollider>();
    capsule->SetCenter(center);
    capsule->SetRadius(radius);
    capsule->SetHeight(height);
    // Direction 1 is the y axis, so the capsule stands upright.
    capsule->SetDirection(1);
    shell->colliders.emplace_back(capsule);
}

}  // namespace shell_kit
