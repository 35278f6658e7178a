// The date and time panel: the future in real time, or at a date and time typed in seven fields.
#pragma once
#include <array>
#include "engine/text/DateTime.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"
#include "src/scripting/StateDump.h"
#include "src/shared/WindowAnimations.h"

class SetTimePanel : public WindowAnimations, public IDescribeState {
public:
    vk::Ref<vk::InputField> day, month, year, hour, minute, second, milisecond;
    vk::Ref<vk::Button> setButton;
    // Two toggles of one group.
    vk::Ref<vk::Toggle> realTimeToggle;
    vk::Ref<vk::Toggle> customTimeToggle;
    bool useRealTime = false;

    // Takes the mode from the terminal's future.
    void Show() override;
    void UseRealTime(vk::Toggle* toggle);
    void UseCustomTime(vk::Toggle* toggle);
    // Writes the mode straight back to the future, which saves.
    void UseRealTime(bool use);
    // The instant in local time, part by part, as plain whole numbers.
    void PrintCustomTime(const vk::DateTime& date);
    // The typed local date and time, sent to the terminal as UTC; a date that does not exist changes nothing.
    void SetDateTime();

    // While in real time the fields follow the clock.
    void Update() override;
    void DescribeState(vk::JsonValue& out) const override;

private:
    // Day, month, year, hour, minute, second, millisecond.
    std::array<vk::InputField*, 7> Fields() const;
};
