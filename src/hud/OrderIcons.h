// The icon sorter: body icons drawn farthest first, and a tap on an icon that makes its body the target.
#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Singleton.h"
#include "engine/ui/EventSystem.h"
#include "src/universe/UniverseManager.h"


class OrderIcons : public vk::Component, public vk::Singleton<OrderIcons> {
public:
    // Rebuilt every physics step.
    std::vector<AstroBody*> bodies;

    static OrderIcons* Instance() { return vk::Singleton<OrderIcons>::Instance(); }

    // Farthest from the space camera's body first (nearest first with ties in order, then reversed). The
    // scratch keeps its storage between calls.
    static void OrderList(std::vector<AstroBody*>& list, std::vector<BodyDistance>& scratch);
    // The first icon under the tap (the pointer's or finger's position), nearest first, whose body is not
    // already the target becomes the target.
    void CheckIconClicked(vk::Vector2 tap);

    void Awake() override { ClaimInstance(); }
    void FixedUpdate() override;

private:
    std::vector<BodyDistance> byDistance_;
};

// Put on the icon layer: a click that lands on any icon goes to the flight interface's icon check.
class IconClickRelay : public vk::Component, public vk::IPointerClickHandler {
public:
    void OnPointerClick(vk::PointerEventData&) override;
    bool wantsFrameCallbacks() const override { return false; }
};
