// Facts about a body, shown one after another: a name and a list of texts, with a cursor that wraps.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"

struct InfoPack {
    std::string name;
    std::vector<std::string> information;
};

class BodyInfo : public vk::Component {
public:
    InfoPack spanish;
    int32_t infoIndex = 0;

    // The pack's name and the fact at the cursor; the cursor then moves on, back to 0 after the last.
    std::array<std::string, 2> GetInfo();

    bool wantsFrameCallbacks() const override { return false; }
};
