// The save record: everything about the player's vessel that survives between sessions.
#pragma once
#include <optional>
#include <string>
#include <vector>
#include "src/core/VORNAKTypes.h"
#include "src/persistence/SpaceTimeLocation.h"

class VORNAKConfig {
public:
    enum class CamouflageCircuitMode { Factory = 0, Shorted = 1, Adaptive = 2 };

    // Written to the file in this order.
    std::string name;
    std::string uniqueID;
    VORNAK_FlightMode flightMode = VORNAK_FlightMode::Standard;
    double mainPellux = 0;
    double emergencyPellux = 0;
    // Absent in a bare record; a new save has all three.
    std::optional<SpaceTimeLocation> Future;
    std::optional<SpaceTimeLocation> Present;
    std::optional<SpaceTimeLocation> Past;
    // Real UTC time minus game time, in 100-ns ticks.
    int64_t timeDifference = 0;
    // Newest first.
    std::vector<SpaceTimeLocation> History;
    // In the order saved.
    std::vector<SpaceTimeLocation> SavedPlaces;
    bool poweredOn = false;
    bool lightsOn = false;
    float camouflageCircuitHealth = 0;
    std::string exteriorName = "Classic";
    std::string interiorName = "Classic";
    CamouflageCircuitMode camouflageCircuitMode = CamouflageCircuitMode::Shorted;

    // Kept up to date by the vessel but never written: false after every load.
    bool emergencyMode = false;

    bool operator==(const VORNAKConfig&) const = default;
};
