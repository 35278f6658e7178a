// The destination terminal's records, compositions of a destination, presets and the game clock.
#include "src/navigation/DestinationTerminal.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "src/core/VORNAK.h"
#include "src/interior/VORNAKMonitor.h"
#include "src/universe/AstroBodyData.h"
#include "src/universe/UniverseManager.h"

namespace {
// Keeps the past, present and future places in the vessel's config and runs the game clock over
// them. Setters and composers write a record and call the matching Refresh, which sends new text
// to the monitor only when something it compares has changed. Once the config holds a present,
// Update works out gameDate each frame from UTC and timeDifference, dates a present that is not in
// real time, and refreshes the read-outs. While the vessel has no config, records are read from
// and written to detached_ instead.
SpaceTimeLocation CopyOrNew(const std::optional<SpaceTimeLocation>& place) {
    return place ? SpaceTimeLocation(*place) : SpaceTimeLocation();
}

// A destination in a scene of its own, with no body: its name is the scene's and it has no star.
SpaceTimeLocation ScenePlace(const JsonDateTime& date, const std::string& scene, vk::Vector3 position,
                             vk::Vector3 angles) {
    SpaceTimeLocation place(nullptr, position.x, position.y, position.z, angles.x, angles.y, angles.z, scene);
    // With real time on, the next refresh would replace the given date with now.
    place.useRealTime = false;
    place.dateTime = date;
    return place;
}
}  // namespace

void DestinationTerminal::Awake() {
    // A vessel assigned beforehand is kept; otherwise the one on the same object is used.
    if (!vornak) vornak = GetComponent<VORNAK>();
}

// Looked up on every call, so a config that arrives later is picked up at once. References taken
// from it should not be held across a change of config.
VORNAKConfig& DestinationTerminal::record() {
    if (VORNAK* vessel = vornak.get())
        if (vessel->config) return *vessel->config;
    return detached_;
}

const VORNAKConfig& DestinationTerminal::record() const {
    if (VORNAK* vessel = vornak.get())
        if (vessel->config) return *vessel->config;
    return detached_;
}

SpaceTimeLocation& DestinationTerminal::Future() {
    auto& f = record().Future;
    // Asking for the reference creates a missing place. Code that only reads goes through
    // GetFuture, which leaves the record as it is.
    if (!f) f.emplace();
    return *f;
}

SpaceTimeLocation& DestinationTerminal::Present() {
    auto& p = record().Present;
    if (!p) p.emplace();
    return *p;
}

VORNAKMonitor* DestinationTerminal::Monitor() const {
    VORNAK* vessel = vornak.get();
    return vessel ? vessel->monitor.get() : nullptr;
}

vk::DateTime DestinationTerminal::NowUtc() const {
    return vk::DateTime(vk::World::Get().clock().UtcNowTicks(), vk::DateTimeKind::Utc);
}

// ---- Records ----

SpaceTimeLocation DestinationTerminal::GetFuture() const { return CopyOrNew(record().Future); }
// These getters return copies, and a default place when there is none; a change to the copy counts
// only after it is stored back.
SpaceTimeLocation DestinationTerminal::GetPresent() const { return CopyOrNew(record().Present); }
SpaceTimeLocation DestinationTerminal::GetPast() const { return CopyOrNew(record().Past); }

void DestinationTerminal::SetFuture(const SpaceTimeLocation& place) {
    record().Future = SpaceTimeLocation(place);
    RefreshFuture();
}

void DestinationTerminal::SetPresent(const SpaceTimeLocation& place) {
    record().Present = SpaceTimeLocation(place);
    RefreshPresent();
}

void DestinationTerminal::SetPast(const SpaceTimeLocation& place) {
    record().Past = SpaceTimeLocation(place);
    RefreshPast();
}

// Returns true when the text has to be built again, and as a side effect moves a real-time place
// to now. The compared fields have to cover whatever the text shows, because a change in any other
// field alone returns false.
bool DestinationTerminal::ReadOutSource::Update(SpaceTimeLocation& place, const VORNAKMonitor* to) {
    if (place.useRealTime) place.SetDateTime(vk::DateTime::UtcNow());
    // Whole seconds are compared: 12:00:05.2 and 12:00:05.9 give the same number, so a running
    // clock at a fixed place makes new text once a second rather than every frame.
    const int64_t second = place.DateTime().ToLocalTime().Ticks() / vk::TimeSpan::TicksPerSecond;
    const Location& l = place.location;
    // The screen is part of the comparison, so a monitor that appears later gets its text even if
    // the place has not changed.
    if (valid && screen == to && localSecond == second && name == l.name && starName == l.starName &&
        position == l.position)
        return false;
    valid = true;
    screen = to;
    localSecond = second;
    name = l.name;
    starName = l.starName;
    position = l.position;
    return true;
}

const std::string& DestinationTerminal::ReadOutText(SpaceTimeLocation& place) {
    // One buffer serves all three read-outs, so the returned reference holds its text only until
    // the next call.
    readOut_.clear();
    place.AppendTo(readOut_);
    return readOut_;
}

void DestinationTerminal::RefreshFuture() {
    auto& future = record().Future;
    if (!future) return;
    // Formatting a real-time record moves its stored date to now, monitor or not: Update does that.
    VORNAKMonitor* screen = Monitor();
    // The order of the two conditions matters: testing the screen first would skip Update, and
    // with it the new date, whenever there is no monitor.
    if (futureSource_.Update(*future, screen) && screen) screen->UpdateFutureText(ReadOutText(*future));
}

void DestinationTerminal::RefreshPresent() {
    VORNAKMonitor* screen = Monitor();
    auto& present = record().Present;
    // Unlike the future and the past, a present in real time keeps its stored date while there is
    // no monitor.
    if (!screen || !present) return;
    if (presentSource_.Update(*present, screen)) screen->UpdatePresentText(ReadOutText(*present));
}

void DestinationTerminal::RefreshPast() {
    auto& past = record().Past;
    if (!past) return;
    VORNAKMonitor* screen = Monitor();
    if (pastSource_.Update(*past, screen) && screen) screen->UpdatePastText(ReadOutText(*past));
}

// ---- Composing a destination ----

bool DestinationTerminal::UsingRealTime() const {
    const auto& future = record().Future;
    // A missing future counts as not using real time, and none is created by asking.
    return future && future->useRealTime;
}

void DestinationTerminal::UseRealTime(bool value) {
    // Creates the future if there is none. The read-out is not refreshed here; Update does that on
    // its next frame.
    Future().useRealTime = value;
    if (VORNAK* vessel = vornak.get()) vessel->SaveInfo();
}

void DestinationTerminal::SetFutureDateTime(const vk::DateTime& date) {
    // Converted before the record is touched, so a date that cannot be stored leaves both the old
    // date and the real-time flag in place.
    const std::optional<int64_t> fileTime = date.ToFileTimeUtc();
    if (!fileTime) {
        vk::Log::Error("Date before 1601-01-01 cannot be stored");
        return;
    }
    SpaceTimeLocation& future = Future();
    future.dateTime = JsonDateTime(*fileTime);
    // A chosen date ends real time; otherwise the refresh below would overwrite it with now.
    future.useRealTime = false;
    RefreshFuture();
}

void DestinationTerminal::SetFutureCoords(double latitude, double longitude, double altitude) {
    SpaceTimeLocation future = GetFuture();
    // Latitude, longitude and altitude in that order, with the altitude in metres as the
    // coordinates panel sends it.
    future.location.position = Vec3d(latitude, longitude, altitude);
    record().Future = future;
    RefreshFuture();
}

void DestinationTerminal::SetTarget(const AstroBodyData* body) {
    // Null keeps the destination; ClearSpaceTarget is the call that drops one.
    if (!body) return;
    SpaceTimeLocation future = GetFuture();
    future.location.SaveAstroBodyData(*body);
    // Needed when the previous destination was a surface or a preset, whose scene name would
    // otherwise stay with the new body.
    future.location.sceneName = "Space";
    record().Future = future;
    RefreshFuture();
}

void DestinationTerminal::SetSurfaceAsDestination(const AstroBodyData* body) {
    if (!body) return;
    // The future is replaced as a whole: the present's date, the body's surface latitude and
    // longitude, zero altitude and angles, and real time off.
    record().Future = ScenePlace(GetPresent().dateTime, body->surfaceSceneName,
                                 vk::Vector3(body->latitudeSurfaceScene, body->longitudeSurfaceScene, 0),
                                 vk::Vector3(0, 0, 0));
    RefreshFuture();
}

void DestinationTerminal::ClearSpaceTarget() {
    // Only the location is taken from the present; the future keeps its own date and real-time
    // setting.
    Future().location = Location(GetPresent().location);
    RefreshFuture();
}

Vec3d DestinationTerminal::GetFutureCoordinates() const { return GetFuture().location.position; }

vk::Vector3 DestinationTerminal::GetFutureEulerAngles() const { return GetFuture().location.eulerAngles; }

// ---- The present ----

void DestinationTerminal::UpdatePresentLocation(const AstroBodyData* body, const Vec3d& coordinates) {
    SpaceTimeLocation& present = Present();
    // Without a body only the coordinates move, and the body already recorded stays.
    if (body) present.location.SaveAstroBodyData(*body);
    present.location.position = coordinates;
    RefreshPresent();
}

// In hours with a fraction, so 18:30 gives 18.5.
double DestinationTerminal::GetTimeOfDay() const { return GetPresent().DateTime().TimeOfDay().TotalHours(); }

bool DestinationTerminal::IsDaylightSavingTime() const {
    const vk::DateTime date = GetPresent().DateTime();
    // The date library would consult the local zone for a UTC value; a UTC date has no daylight saving.
    return date.Kind() != vk::DateTimeKind::Utc && date.IsDaylightSavingTime();
}

// ---- The game clock ----

void DestinationTerminal::SetTimeDifference(vk::TimeSpan value) {
    // Kept twice: the member is what Update subtracts each frame, and the ticks in the record go
    // with the vessel's config.
    timeDifference = value;
    record().timeDifference = value.Ticks();
}

void DestinationTerminal::SetGameDate(const vk::DateTime& date) {
    // Only a date marked local is converted; one of unspecified kind is taken as UTC already.
    const vk::DateTime utc = date.Kind() == vk::DateTimeKind::Local ? date.ToUniversalTime() : date;
    // Setting 10:00 when it is 12:00 UTC stores two hours, and at 12:05 Update arrives at 10:05. A
    // date ahead of now gives a negative difference, which the same subtraction handles.
    SetTimeDifference(vk::TimeSpan(NowUtc().Ticks() - utc.Ticks()));
}

void DestinationTerminal::SetRealTime() { SetTimeDifference(vk::TimeSpan(0)); }

void DestinationTerminal::Update() {
    // Nothing to run until the vessel has handed over its places.
    VORNAK* vessel = vornak.get();
    if (!vessel || !vessel->config || !vessel->config->Present) return;
    VORNAKConfig& r = *vessel->config;
    SpaceTimeLocation& present = *r.Present;
    const vk::DateTime now = NowUtc();
    // A present in real time ignores the difference, and its stored date is moved by
    // RefreshPresent below.
    if (!present.useRealTime) {
        gameDate = now - timeDifference;
        present.SetDateTime(gameDate);
    } else {
        gameDate = now;
    }
    // The universe receives local time, while the terminal's own gameDate stays in UTC.
    if (UniverseManager* universe = UniverseManager::Instance()) universe->gameDate = gameDate.ToLocalTime();
    RefreshPresent();
    RefreshFuture();
    // A past with a fixed date does not change from frame to frame, and SetPast has already shown
    // it.
    if (r.Past && r.Past->ValidDestionation() && r.Past->useRealTime) RefreshPast();
}

// ---- Presets ----

void DestinationTerminal::SetFlappyVORNAK() {
    // The preset keeps the present's date, so the trip changes the place but not the time.
    record().Future = ScenePlace(GetPresent().dateTime, "Pellux Collect", vk::Vector3(0, 2.407f, 0),
                                 vk::Vector3(0, 250.029f, 0));
    RefreshFuture();
}

void DestinationTerminal::SetGrolmBattle() {
    // Given in UTC, so the moment is the same whatever time zone the computer uses.
    const vk::DateTime battle(2005, 3, 26, 9, 42, 0, vk::DateTimeKind::Utc);
    record().Future = ScenePlace(JsonDateTime(battle), "Zandoreth", vk::Vector3(14.50908f, 44.34639f, -53.69716f),
                                 vk::Vector3(2.442f, -110.285f, 1.959f));
    RefreshFuture();
}

void DestinationTerminal::LandOnSurface() {
    VORNAK* vessel = vornak.get();
    // Without a body in the vessel's surroundings there is nowhere to land, and the destination
    // stays as it was.
    if (!vessel || !vessel->environmentInfo || !vessel->environmentInfo->astroBody) return;
    // Set first, so the landing routine starts with the surface already recorded as the future.
    SetSurfaceAsDestination(vessel->environmentInfo->astroBody->astroBodyData);
    vessel->StartRoutine(vessel->LandOnSurface());
}

// ---- Scripts ----

namespace {
vk::JsonValue DescribePlace(const std::optional<SpaceTimeLocation>& place) {
    // A missing place is written as a null value, which keeps it distinct from a default one.
    if (!place) return vk::JsonValue();
    using vk::Json::ToJson;
    vk::JsonValue out = vk::JsonValue::MakeObject();
    out.Set("useRealTime", place->useRealTime);
    out.Set("dateTime", place->dateTime.value);
    // The round-trip format with the invariant culture gives the same text under any regional
    // settings.
    out.Set("date", place->DateTime().ToString("o", vk::Culture::Invariant()));
    out.Set("valid", place->ValidDestionation());
    const Location& l = place->location;
    vk::JsonValue location = vk::JsonValue::MakeObject();
    location.Set("name", l.name);
    location.Set("starName", l.starName);
    location.Set("sceneName", l.sceneName);
    vk::JsonValue position = vk::JsonValue::MakeObject();
    position.Set("x", l.position.x);
    position.Set("y", l.position.y);
    position.Set("z", l.position.z);
    location.Set("position", std::move(position));
    location.Set("eulerAngles", ToJson(l.eulerAngles));
    out.Set("location", std::move(location));
    return out;
}
}  // namespace

void DestinationTerminal::DescribeState(vk::JsonValue& out) const {
    // Read through the const record, so describing the state does not create missing places.
    const VORNAKConfig& r = record();
    out.Set("timeDifference", timeDifference.Ticks());
    out.Set("gameDate", gameDate.ToString("o", vk::Culture::Invariant()));
    out.Set("gameDateTicks", gameDate.Ticks());
    out.Set("UsingRealTime", UsingRealTime());
    out.Set("Past", DescribePlace(r.Past));
    out.Set("Present", DescribePlace(r.Present));
    out.Set("Future", DescribePlace(r.Future));
}
