// The vessel's celestial twin: the body that stands for the vessel in universe space.
#pragma once
#include "src/universe/AstroBody.h"

class VORNAK;

class VORNAKAstroBody : public AstroBody {
public:
    vk::Ref<VORNAK> vornak;

    // The twin neither looks for an orbit nor spawns a local model: the vessel itself is its local model.
    void Start() override {}
};
