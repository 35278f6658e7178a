// The exterior shells of the vessel: the factory shell, the catalogue's exteriors, the siege cube and the area
// camouflages, and the circuit's authored references to them.
#pragma once
#include <string>
#include <vector>

class CamouflageCircuit;

namespace shells {

constexpr const char* kFactoryShell = "FactoryShell";
constexpr const char* kSiegeCube = "SiegeCube";
// The template of a catalogue exterior ("Classic", "Lighthouse", "Monolith", "Obelisk").
std::string ExteriorTemplate(const std::string& name);
// The template of the camouflage for a surface scene ("Earth", "Moon", "Mars").
std::string CamouflageTemplate(const std::string& area);
// Every shell template, in the order a gallery shows them.
std::vector<std::string> AllShellTemplates();

// The factory shell, the siege cube and the camouflage table.
void AuthorCamouflageCircuit(CamouflageCircuit& circuit);

}  // namespace shells
