// The vessel's enumerations: operating state, flight mode and handbrake position (stored as integers in the save).
#pragma once

enum class VORNAK_State { StartingUp = 0, ShutingDown = 1, Off = 2, On = 3, TakingOff = 4, InVortex = 5, Landing = 6 };
enum class VORNAK_FlightMode { Standard = 0, Fast = 1 };
enum class BrakeLevel { Fixed = 0, Flight = 1, Vortex = 2 };
