// The coordinates panel: the list of bodies, the chosen body, and latitude, longitude and altitude to send.
#pragma once
#include <vector>
#include "engine/core/Routine.h"
#include "engine/core/Templates.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ScrollRect.h"
#include "src/navigation/NumberInputField.h"
#include "src/navigation/SliderInputField.h"
#include "src/scripting/StateDump.h"
#include "src/shared/WindowAnimations.h"

class AstroBodyData;
class Location;

// Picking a body is only a choice: the destination changes through SetCoords, SetSurface and ClearTarget.
class CoordinatesPanel : public WindowAnimations, public IDescribeState {
public:
    // The row made for each body (it carries an AstroListItem), built under the list's content in the order
    // of addition.
    vk::AssetReference template_;
    AstroBodyData* selected = nullptr;
    vk::Ref<vk::Image> targetIcon;
    vk::Ref<vk::Text> targetName;
    vk::Ref<NumberInputField> altitude;
    vk::Ref<SliderInputField> latitude;
    vk::Ref<SliderInputField> longitude;
    vk::SpritePtr blankSprite;
    vk::Ref<vk::GameObject> surfaceButton;
    // Found among the panel's children when the panel is created.
    vk::Ref<vk::ScrollRect> scrollRect;
    // Bodies that already have a row.
    std::vector<AstroBodyData*> addedAstros;

    void Show() override;
    void Hide() override;
    // The list, then the fields and the selection from the terminal's future: anything typed and not sent goes.
    void Initialize();
    void SetTarget(AstroBodyData* body);
    void FillWithLocation(const Location& location);
    void SetCoords();
    void SetSurface();
    void ClearTarget();

    // The catalogue's stars, each followed by its children and each child by its own children.
    void FillAstroList();
    void Add(AstroBodyData* body, float margin);

    // A body's name as the panel writes it, and its icon with the star tint (other kinds keep the tint).
    static std::string DisplayName(const AstroBodyData& body);
    static void ShowIcon(vk::Image& icon, const AstroBodyData& body);

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void DescribeState(vk::JsonValue& out) const override;

private:
    // Keeps the list at its first row while the opening animation runs.
    vk::Routine FixScrollRect();
    vk::RoutineHandle fixScroll_;
    bool started_ = false;
};
