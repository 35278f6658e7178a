// The camouflage circuit's choice of exterior from the content catalogue.
#include "src/customisation/CamouflageCircuit.h"

#include "src/core/VORNAK.h"
#include "src/persistence/ExtraContent.h"

void CamouflageCircuit::SetExteriorSkin(const std::string& name) {
    ExtraContentManager* content = ExtraContentManager::Instance();
    if (!content) return;
    const ExtraContentItem* item = content->GetConfig().GetExterior(name);
    if (!item) return;
    chosenExterior = item->prefab;
    VORNAK* vessel = VORNAK::Instance();
    if (!vessel) return;
    if (vessel->config) vessel->config->exteriorName = item->name;
    vessel->SaveInfo();
}
