// The ephemeris command: the star system generated for a date, one physics step, every body as JSON.
#pragma once
#include <ostream>
#include <string>

// Generates the catalogue's first star system for the ISO 8601 date (UTC; a date without a zone is read as
// UTC), converted to local time as the game clock hands it to the universe, runs one physics step and
// writes a JSON array of every body: name, kind, position and velocity (metres, m/s) and parent.
// Returns 0, or 2 for a date that does not parse (with a message on standard error).
int RunEphemeris(const std::string& isoDate);
int RunEphemeris(const std::string& isoDate, std::ostream& out);
