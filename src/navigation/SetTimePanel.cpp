// The date and time panel: switching modes, showing dates in the fields, and reading a typed date.
#include "src/navigation/SetTimePanel.h"

#include <string>
#include "engine/text/Culture.h"
#include "engine/text/NumberFormat.h"
#include "engine/ui/Canvas.h"
#include "src/core/VORNAK.h"
#include "src/navigation/DestinationTerminal.h"

namespace {

// Edits the date of the terminal's future in one of two modes. In real time the fields are locked
// and rewritten from the clock each frame; in custom time they hold what is typed until
// SetDateTime checks it and sends it on. The fields and date parts travel as two arrays of seven
// matched by index, so their order must agree. Fields show local time, while the terminal is given
// UTC.
DestinationTerminal* Terminal() {
    VORNAK* vessel = VORNAK::Instance();
    return vessel ? vessel->destionationTerminal.get() : nullptr;
}

std::array<int, 7> Parts(const vk::DateTime& local) {
    return {local.Day(),  local.Month(),  local.Year(),       local.Hour(),
            local.Minute(), local.Second(), local.Millisecond()};
}

}  // namespace

std::array<vk::InputField*, 7> SetTimePanel::Fields() const {
    return {day.get(), month.get(), year.get(), hour.get(), minute.get(), second.get(), milisecond.get()};
}

void SetTimePanel::Show() {
    WindowAnimations::Show();
    DestinationTerminal* terminal = Terminal();
    // Without a terminal the panel opens in custom time.
    const bool realTime = terminal && terminal->UsingRealTime();
    // The toggles are set silently, and the mode is then applied once by the call at the end.
    if (realTimeToggle) realTimeToggle->SetIsOnWithoutNotify(realTime);
    if (customTimeToggle) customTimeToggle->SetIsOnWithoutNotify(!realTime);
    UseRealTime(realTime);
}

void SetTimePanel::UseRealTime(vk::Toggle* toggle) { UseRealTime(toggle->isOn()); }

// The argument is this toggle's own state, so it is inverted: custom time on means real time off.
void SetTimePanel::UseCustomTime(vk::Toggle* toggle) { UseRealTime(!toggle->isOn()); }

void SetTimePanel::UseRealTime(bool use) {
    useRealTime = use;
    for (vk::InputField* field : Fields())
        if (field) field->SetInteractable(!use);
    if (setButton) setButton->SetInteractable(!use);
    // The fields still show the running clock; faded, they read as not for typing.
    if (day)
        if (auto* group = day->gameObject()->GetComponentInParent<vk::CanvasGroup>()) group->alpha = use ? 0.55f : 1;
    DestinationTerminal* terminal = Terminal();
    if (!terminal) return;
    // The mode reaches the terminal before the future is read back, so the fields start from the
    // date it holds after the switch.
    terminal->UseRealTime(use);
    if (!use) PrintCustomTime(terminal->GetFuture().DateTime());
}

void SetTimePanel::PrintCustomTime(const vk::DateTime& date) {
    const std::array<int, 7> parts = Parts(date.ToLocalTime());
    const std::array<vk::InputField*, 7> fields = Fields();
    for (size_t i = 0; i < fields.size(); ++i)
        if (fields[i]) fields[i]->SetTextWithoutNotify(std::to_string(parts[i]));
}

void SetTimePanel::Update() {
    // Custom time is left alone here, otherwise typing would be overwritten on the next frame.
    if (useRealTime) PrintCustomTime(vk::DateTime::UtcNow());
}

void SetTimePanel::SetDateTime() {
    // Taken once, so all blank fields are filled from the same instant.
    const std::array<int, 7> now = Parts(vk::DateTime::Now());
    const std::array<vk::InputField*, 7> fields = Fields();
    std::array<int, 7> parts{};
    for (size_t i = 0; i < fields.size(); ++i) {
        if (!fields[i]) continue;
        // A blank field takes the current value and shows it: with only the day typed, the month,
        // year and time are those of now.
        if (fields[i]->text().empty()) fields[i]->SetTextWithoutNotify(std::to_string(now[i]));
        // Text that does not read becomes 0, which as an hour is midnight but as a day or month
        // makes no date, so nothing is sent.
        parts[i] = vk::ParseInt32(fields[i]->text(), vk::NumberStyles::Integer, vk::Culture::EnGB()).value_or(0);
    }
    // The parts are stored day first but passed year first, hence 2, 1, 0. Day 31 with month 2
    // yields no value.
    const auto local = vk::DateTime::TryCreate(parts[2], parts[1], parts[0], parts[3], parts[4], parts[5], parts[6],
                                               vk::DateTimeKind::Local);
    if (!local) return;
    if (DestinationTerminal* terminal = Terminal()) terminal->SetFutureDateTime(local->ToUniversalTime());
}

void SetTimePanel::DescribeState(vk::JsonValue& out) const {
    out.Set("useRealTime", useRealTime);
    static constexpr const char* kNames[] = {"day", "month", "year", "hour", "minute", "second", "milisecond"};
    const std::array<vk::InputField*, 7> fields = Fields();
    // A field that is not set is written as empty text, so all seven keys are present in the dump.
    for (size_t i = 0; i < fields.size(); ++i) out.Set(kNames[i], fields[i] ? fields[i]->text() : std::string());
}
