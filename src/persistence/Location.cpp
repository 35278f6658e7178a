// Places: construction from body data, the catalogue lookup of their body, and their display texts.
#include "src/persistence/Location.h"
#include "engine/text/NumberFormat.h"
#include "src/persistence/SaveManager.h"
#include "src/universe/StarData.h"

Location::Location() {
    if (name.empty()) name = "Earth";
    if (starName.empty()) starName = "Sun";
}

Location::Location(const AstroBodyData* body, double x, double y, double z, float ex, float ey, float ez,
                   const std::string& scene) {
    if (body) SaveAstroBodyData(*body);
    sceneName = scene;
    name = body ? body->astroName : scene;
    position = Vec3d(x, y, z);
    eulerAngles = vk::Vector3(ex, ey, ez);
}

void Location::SaveAstroBodyData(const AstroBodyData& body) {
    name = body.astroName;
    if (body.astroKind == AstroKind::Star) starName = body.astroName;
    else starName = body.parentStar ? body.parentStar->astroName : std::string();
}

const AstroBodyData* Location::GetAstroBodyData() const {
    SaveManager* saves = SaveManager::Instance();
    if (!saves) return nullptr;
    const StarData* star = saves->FindStarByName(starName);
    if (!star && !saves->starsList.empty()) star = saves->starsList.front();
    if (star && name == starName) return star;
    if (const AstroBodyData* world = saves->FindWorldByNameInStarDataChilds(name, star)) return world;
    return saves->defaultPlanet;
}

namespace {
std::string Coordinates(const Location& l, const char* altitudeLead) {
    const vk::Culture& gb = vk::Culture::EnGB();
    return "φ " + vk::FormatNumber(l.position.x, "0.#####", gb) + " λ " + vk::FormatNumber(l.position.y, "0.#####", gb) +
           altitudeLead + vk::FormatNumber(l.position.z * 0.001, "0.###", gb) + "KM";
}
}  // namespace

std::string Location::ToString() const {
    if (!GetAstroBodyData()) return name;
    return name + "\n" + Coordinates(*this, "\nALT: ");
}

std::string Location::ToStringNoLines() const {
    std::string out = " - " + name + " - ";
    if (GetAstroBodyData()) out += Coordinates(*this, " ALT: ");
    return out;
}
