// Names of the templates the loader builds the vessel's companions from.
#pragma once

namespace companion_templates {
inline constexpr const char* kLocalCamera = "LocalSpaceCameras";
inline constexpr const char* kSpaceCamera = "SpaceCameraManager";
inline constexpr const char* kPlayer = "VORNAKPlayer";
inline constexpr const char* kTwin = "VORNAKAstroBody";
inline constexpr const char* kVessel = "VORNAK";
inline constexpr const char* kMonitor = "VORNAKMonitor";
}  // namespace companion_templates
