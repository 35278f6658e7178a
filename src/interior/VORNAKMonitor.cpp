// The console monitor's state for scripts.
#include "src/interior/VORNAKMonitor.h"
#include "engine/core/GameObject.h"
#include "src/core/VORNAK.h"

void VORNAKMonitor::DescribeState(vk::JsonValue& out) const {
    out.Set("vornak", vornak ? vk::JsonValue(vornak->gameObject()->name()) : vk::JsonValue());
    const bool hasClip = videoPlayer && videoPlayer->clip;
    out.Set("videoClip", hasClip ? vk::JsonValue(videoPlayer->clip->name) : vk::JsonValue());
    out.Set("futureText", futureText);
    out.Set("presentText", presentText);
    out.Set("pastText", pastText);
}
