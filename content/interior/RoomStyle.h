// The authored looks of the four console rooms: shape, palette and light of each.
#pragma once
#include <string>
#include "engine/math/Color.h"

struct RoomStyle {
    std::string name;
    // The room is a prism of `sides` walls around the console, `apothem` metres from its centre to each wall.
    int sides = 8;
    float apothem = 6.5f;
    float height = 4.6f;
    vk::Color floorTile, floorSeam, wall, wallPanel, trim, ceiling, consoleBody, consoleTop, glow, light;
    // Tile size of the floor pattern in metres, and the wall rib count per wall.
    float tileSize = 1.2f;
    int ribs = 5;
    float gloss = 0.5f;
    float metallic = 0.3f;
    float lightIntensity = 1.4f;
    int seed = 1;
};

// The catalogue's interiors in order: Classic, Copper, Valentine, Obsidian.
const RoomStyle* RoomStyles();
int RoomStyleCount();
