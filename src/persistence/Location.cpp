// Places: construction from body data, the catalogue lookup of their body, and their display texts.
#include "src/persistence/Location.h"
#include "engine/text/NumberFormat.h"
#include "src/persistence/SaveManager.h"
#include "src/universe/StarData.h"

// Describes where the vessel is and turns that into text. A place refers to its body by name, and
// GetAstroBodyData resolves the names through the save manager on each call, so no body pointer is
// stored. The text methods also use that lookup as a test: without a body they give the name and
// leave out the coordinates.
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
    // A star gets its own name in both fields, and GetAstroBodyData relies on that match to return
    // the star itself.
    if (body.astroKind == AstroKind::Star) starName = body.astroName;
    else starName = body.parentStar ? body.parentStar->astroName : std::string();
}

const AstroBodyData* Location::GetAstroBodyData() const {
    SaveManager* saves = SaveManager::Instance();
    if (!saves) return nullptr;
    const StarData* star = saves->FindStarByName(starName);
    // An unknown star is replaced by the first one listed, and the world is then sought under it.
    // With an empty list star stays null.
    if (!star && !saves->starsList.empty()) star = saves->starsList.front();
    if (star && name == starName) return star;
    if (const AstroBodyData* world = saves->FindWorldByNameInStarDataChilds(name, star)) return world;
    return saves->defaultPlanet;
}

namespace {
// Appended piece by piece, so that a warm buffer takes the whole text without allocating.
void AppendCoordinates(const Location& l, const char* altitudeLead, std::string& out) {
    const vk::Culture& gb = vk::Culture::EnGB();
    out += "φ ";
    out += vk::FormatNumber(l.position.x, "0.#####", gb);
    out += " λ ";
    out += vk::FormatNumber(l.position.y, "0.#####", gb);
    out += altitudeLead;
    // Altitude is stored in metres and shown in kilometres: 12500 becomes 12.5.
    out += vk::FormatNumber(l.position.z * 0.001, "0.###", gb);
    out += "KM";
}
}  // namespace

void Location::AppendTo(std::string& out) const {
    out += name;
    if (!GetAstroBodyData()) return;
    out += "\n";
    AppendCoordinates(*this, "\nALT: ", out);
}

std::string Location::ToString() const {
    std::string out;
    AppendTo(out);
    return out;
}

std::string Location::ToStringNoLines() const {
    std::string out = " - " + name + " - ";
    if (GetAstroBodyData()) AppendCoordinates(*this, " ALT: ", out);
    return out;
}
