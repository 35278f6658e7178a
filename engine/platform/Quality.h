// Rendering quality levels, from "Very Low" (0) to "Ultra" (5), with an event for the renderer.
#pragma once
#include <string>
#include <vector>
#include "engine/core/Event.h"

namespace vk {

struct Quality {
    static int GetLevel();
    // Clamped to 0..count()-1. The changed event is raised only when the level really changes.
    // applyExpensiveChanges is passed on to subscribers, which may defer costly rebuilds without it.
    static void SetLevel(int level, bool applyExpensiveChanges = true);
    static const std::vector<std::string>& names();
    static int count();
    // Raised with the new level.
    static Event<int>& changed();
    // Whether the last change asked for expensive changes to be applied too.
    static bool lastChangeWasExpensive();
    static void ResetForTest();
    static constexpr int kDefaultLevel = 3;
};

}  // namespace vk
