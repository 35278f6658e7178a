// The universe manager of the "Space" scene, set up as the scene has it (scale, shine, the templates it uses).
#pragma once

class UniverseManager;

// Creates the scene's universe manager as a root object of the active scene.
UniverseManager* CreateSpaceUniverse();
