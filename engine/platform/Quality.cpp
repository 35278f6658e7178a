// The current quality level; what each level changes is up to the subsystems listening.
#include "engine/platform/Quality.h"
#include <algorithm>

namespace vk {
namespace {
// Holds one process-wide level and announces changes to it. SetLevel clamps, ignores a repeat,
// stores both values and only then raises the event, so a subscriber that calls GetLevel or
// lastChangeWasExpensive sees the new state.
int gLevel = Quality::kDefaultLevel;
bool gExpensive = true;
}

int Quality::GetLevel() { return gLevel; }

void Quality::SetLevel(int level, bool applyExpensiveChanges) {
    level = std::clamp(level, 0, count() - 1);
    if (level == gLevel) return;
    gLevel = level;
    gExpensive = applyExpensiveChanges;
    changed().Invoke(level);
}

const std::vector<std::string>& Quality::names() {
    static const std::vector<std::string> n{"Very Low", "Low", "Medium", "High", "Very High", "Ultra"};
    return n;
}

int Quality::count() { return static_cast<int>(names().size()); }

Event<int>& Quality::changed() {
    static Event<int> e;
    return e;
}

bool Quality::lastChangeWasExpensive() { return gExpensive; }

void Quality::ResetForTest() {
    // No event is raised, so subscribers aren't told of the reset.
    gLevel = kDefaultLevel;
    gExpensive = true;
}

}  // namespace vk
