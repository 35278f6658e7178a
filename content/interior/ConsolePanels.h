// The console window's layout: its frame, the main menu and the panels that open from it.
#pragma once
#include "engine/core/Transform.h"

class ConsoleMenu;
class VORNAKMonitor;

// Builds the console window under `parent` (the monitor's canvas); its close button hides it through the monitor.
ConsoleMenu* BuildConsoleWindow(vk::Transform* parent, VORNAKMonitor* monitor);
