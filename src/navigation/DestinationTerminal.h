// The destination terminal: keeper of the vessel's past, present and future places and of the game clock.
#pragma once
#include <string>
#include "engine/core/Component.h"
#include "engine/math/Vector3.h"
#include "engine/text/DateTime.h"
#include "engine/text/TimeSpan.h"
#include "src/persistence/SpaceTimeLocation.h"
#include "src/persistence/VORNAKConfig.h"
#include "src/scripting/StateDump.h"
#include "src/shared/Vec3d.h"

class AstroBodyData;
class VORNAK;
class VORNAKMonitor;

// The places live in the vessel's save record; the terminal hands out and takes in deep copies only,
// except for the operations that say they change the stored present or future in place.
class DestinationTerminal : public vk::Component, public IDescribeState {
public:
    // The vessel that carries the terminal, found on the same object.
    vk::Ref<VORNAK> vornak;
    // Real time minus game time; 0 while the vessel lives in real time, negative when the game runs ahead.
    vk::TimeSpan timeDifference;
    // The game's date-time (UTC), recomputed every frame.
    vk::DateTime gameDate;

    SpaceTimeLocation GetFuture() const;
    SpaceTimeLocation GetPresent() const;
    SpaceTimeLocation GetPast() const;
    void SetFuture(const SpaceTimeLocation& place);
    void SetPresent(const SpaceTimeLocation& place);
    void SetPast(const SpaceTimeLocation& place);

    // Hand the record's text to the monitor's read-out. The present waits until the vessel and its
    // monitor are both there, as it may be refreshed while the vessel is still being set up.
    void RefreshFuture();
    void RefreshPresent();
    void RefreshPast();

    bool UsingRealTime() const;
    // In place on the future, then the vessel saves.
    void UseRealTime(bool value);
    // In place on the future; a date before 1601-01-01 00:00 UTC changes nothing.
    void SetFutureDateTime(const vk::DateTime& date);
    // Altitude in metres; the future's body, scene, angles and date stay.
    void SetFutureCoords(double latitude, double longitude, double altitude);
    // The future's place becomes the body in "Space"; position, angles and date stay.
    void SetTarget(const AstroBodyData* body);
    // The future becomes the body's surface scene at the present's date.
    void SetSurfaceAsDestination(const AstroBodyData* body);
    // In place: the future's place becomes the present's; its date and real-time flag stay.
    void ClearSpaceTarget();
    Vec3d GetFutureCoordinates() const;
    vk::Vector3 GetFutureEulerAngles() const;

    // In place on the present, as the vessel moves over a body.
    void UpdatePresentLocation(const AstroBodyData* body, const Vec3d& coordinates);
    // Hours since midnight UTC of the present's date.
    double GetTimeOfDay() const;
    // The present's date is a UTC value, and a UTC value is never in daylight-saving time.
    bool IsDaylightSavingTime() const;

    // The game clock: both change the save record's time difference with the terminal's.
    void SetGameDate(const vk::DateTime& date);
    void SetRealTime();

    // Destinations of the minigames and of the surface under the vessel.
    void SetFlappyVORNAK();
    void SetGrolmBattle();
    void LandOnSurface();

    // The vessel's save record, or, for a terminal that has none, the terminal's own.
    VORNAKConfig& record();
    const VORNAKConfig& record() const;

    void Awake() override;
    // The game clock and the three read-outs.
    void Update() override;

    void DescribeState(vk::JsonValue& out) const override;

private:
    // The stored records, made when an operation works on one in place before any was given.
    SpaceTimeLocation& Future();
    SpaceTimeLocation& Present();
    vk::DateTime NowUtc() const;
    void SetTimeDifference(vk::TimeSpan value);
    VORNAKMonitor* Monitor() const;

    // What a read-out's text is made from (its second of local time, its place, the screen it went to):
    // the text is formatted again only when one of these has changed since it last was.
    struct ReadOutSource {
        bool valid = false;
        const VORNAKMonitor* screen = nullptr;
        int64_t localSecond = 0;
        std::string name, starName;
        Vec3d position;
        // Refreshes the record's real-time date as formatting would; true when the text would differ.
        bool Update(SpaceTimeLocation& place, const VORNAKMonitor* to);
    };
    ReadOutSource pastSource_, presentSource_, futureSource_;
    std::string readOut_;  // the read-outs are formatted here, one at a time, so a warm buffer is reused
    const std::string& ReadOutText(SpaceTimeLocation& place);

    VORNAKConfig detached_;
};
