// The read-out texts of the flight panels, written into the caller's buffer so that a warm buffer is reused.
#pragma once
#include <string>

namespace hud_format {

// Lengths: m, km (above 1000 m), AU (above 1e10 m), pc (above 3.086e16 m); no space before the unit.
void Meters(double x, std::string& out);
// Speeds: m/s below 1000, km/s below 5 % of light speed, else c; two decimals with group separators.
void Velocity(double v, std::string& out);
// Thrust in newtons; above 1000 N in kilonewtons.
void Thrust(double newtons, std::string& out);
// Days:hours:minutes:seconds to cover the distance at the closing speed; "Never" when it cannot be reached.
void ArrivalTime(double distance, double closingSpeed, std::string& out);
// Pressure in bar with up to five decimals.
void Pressure(float pascals, std::string& out);
// The gauge: pressure over sea-level pressure to 3 decimals (halves to even) in 0 ... 1; 0 for 0 ÷ 0.
float PressureGauge(float pascals, float seaLevelPascals);
// Celsius with two decimals.
void Temperature(double kelvin, std::string& out);
// A fraction as a whole percentage ("150%"), and a whole number with group separators ("50").
void Percentage(float fraction, std::string& out);
void WholeNumber(float value, std::string& out);

}  // namespace hud_format
