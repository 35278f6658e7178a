// The four console rooms: a brass-and-teal octagon, a copper hexagon, a rose rotunda and a black square hall.
#include "content/interior/RoomStyle.h"

namespace {

// Fills in the shape and the seed and leaves the remaining numbers at the RoomStyle defaults, so
// Classic keeps 1.2 m tiles and 5 ribs. The ten colours get no value here; a new builder has to
// set them itself.
RoomStyle Make(const char* name, int sides, float apothem, float height, int seed) {
    RoomStyle s;
    s.name = name;
    s.sides = sides;
    s.apothem = apothem;
    s.height = height;
    // The seed also picks the floor tones: with 11, (tile * 7 + 11) % 4 gives 3, 2, 1 and 0 for
    // tiles 0 to 3, so the four differ in brightness.
    s.seed = seed;
    return s;
}

RoomStyle Classic() {
    RoomStyle s = Make("Classic", 8, 6.5f, 4.6f, 11);
    s.floorTile = {0.20f, 0.22f, 0.24f, 1};
    s.floorSeam = {0.10f, 0.55f, 0.60f, 1};
    s.wall = {0.30f, 0.27f, 0.22f, 1};
    s.wallPanel = {0.46f, 0.40f, 0.30f, 1};
    s.trim = {0.78f, 0.60f, 0.30f, 1};
    s.ceiling = {0.12f, 0.13f, 0.15f, 1};
    s.consoleBody = {0.36f, 0.30f, 0.22f, 1};
    s.consoleTop = {0.62f, 0.50f, 0.30f, 1};
    s.glow = {0.25f, 0.95f, 1.0f, 1};
    s.light = {1.0f, 0.90f, 0.74f, 1};
    return s;
}

RoomStyle Copper() {
    RoomStyle s = Make("Copper", 6, 6.0f, 4.2f, 23);
    s.floorTile = {0.24f, 0.16f, 0.11f, 1};
    s.floorSeam = {0.95f, 0.50f, 0.15f, 1};
    s.wall = {0.40f, 0.22f, 0.13f, 1};
    s.wallPanel = {0.62f, 0.34f, 0.18f, 1};
    s.trim = {0.90f, 0.55f, 0.30f, 1};
    s.ceiling = {0.14f, 0.10f, 0.08f, 1};
    s.consoleBody = {0.45f, 0.24f, 0.13f, 1};
    s.consoleTop = {0.80f, 0.46f, 0.24f, 1};
    s.glow = {1.0f, 0.62f, 0.18f, 1};
    s.light = {1.0f, 0.78f, 0.55f, 1};
    s.tileSize = 1.5f;
    s.ribs = 7;
    s.metallic = 0.6f;
    s.gloss = 0.6f;
    return s;
}

RoomStyle Valentine() {
    RoomStyle s = Make("Valentine", 16, 6.2f, 5.0f, 37);
    s.floorTile = {0.42f, 0.30f, 0.34f, 1};
    s.floorSeam = {1.0f, 0.45f, 0.62f, 1};
    s.wall = {0.55f, 0.30f, 0.36f, 1};
    s.wallPanel = {0.75f, 0.48f, 0.54f, 1};
    s.trim = {0.80f, 0.62f, 0.64f, 1};
    s.ceiling = {0.30f, 0.18f, 0.22f, 1};
    s.consoleBody = {0.60f, 0.36f, 0.42f, 1};
    s.consoleTop = {0.92f, 0.80f, 0.78f, 1};
    s.glow = {1.0f, 0.35f, 0.55f, 1};
    s.light = {1.0f, 0.82f, 0.86f, 1};
    s.tileSize = 0.9f;
    // Sixteen walls at 6.2 m are only about 2.5 m long each, so two ribs per wall already stand
    // about 1.2 m apart.
    s.ribs = 2;
    s.metallic = 0.1f;
    s.gloss = 0.35f;
    return s;
}

RoomStyle Obsidian() {
    RoomStyle s = Make("Obsidian", 4, 7.0f, 5.4f, 41);
    s.floorTile = {0.06f, 0.06f, 0.08f, 1};
    s.floorSeam = {0.55f, 0.30f, 1.0f, 1};
    s.wall = {0.08f, 0.08f, 0.10f, 1};
    s.wallPanel = {0.14f, 0.13f, 0.18f, 1};
    s.trim = {0.45f, 0.40f, 0.60f, 1};
    s.ceiling = {0.05f, 0.05f, 0.07f, 1};
    s.consoleBody = {0.10f, 0.10f, 0.13f, 1};
    s.consoleTop = {0.20f, 0.18f, 0.26f, 1};
    s.glow = {0.62f, 0.35f, 1.0f, 1};
    s.light = {0.82f, 0.78f, 1.0f, 1};
    s.tileSize = 2.0f;
    // A square's wall is twice the apothem, 14 m here, so nine ribs stand about 1.6 m apart.
    s.ribs = 9;
    s.metallic = 0.7f;
    s.gloss = 0.85f;
    s.lightIntensity = 1.6f;
    return s;
}

}  // namespace

// Made on first use: templates register at static initialisation, in no fixed order across files.
const RoomStyle* RoomStyles() {
    // The order is the catalogue's, so a new room goes at the end, and RoomStyleCount has to grow
    // with it. The array lives until the program ends, so callers may keep the pointer.
    static const RoomStyle styles[] = {Classic(), Copper(), Valentine(), Obsidian()};
    return styles;
}
int RoomStyleCount() { return 4; }
