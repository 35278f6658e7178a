// Tests of the trip panels as built for the console: coordinates, the two number fields, date and time,
// history and saved places, over a vessel set up from a record.
#include <string>
#include <vector>
#include "content/navigation/NavigationPanels.h"
#include "engine/text/TimeZone.h"
#include "engine/ui/UiQuery.h"
#include "engine/ui/DefaultControls.h"
#include "src/navigation/CoordinatesPanel.h"
#include "src/navigation/FavoritesPanel.h"
#include "src/navigation/HistoryPanel.h"
#include "src/navigation/LocationItem.h"
#include "src/navigation/SetTimePanel.h"
#include "tests/src/core/VesselFixture.h"

namespace {

using navigation_panels::BuildCoordinatesPanel;
using navigation_panels::BuildFavoritesPanel;
using navigation_panels::BuildHistoryPanel;
using navigation_panels::BuildSetTimePanel;

// Tests the trip panels by building each with its real builder and working its fields, toggles and
// rows as a user would. Input goes from the panel to the terminal, which holds the future, or into
// the vessel's lists of places, and the checks read it back from there, from the widgets and from
// the saved file. A test starts the vessel from a record before it builds a panel, since panels
// fill from that state. The clock stands at kMarch unless a test runs it on.
const vk::DateTime kMarch(2024, 3, 5, 14, 2, 11, vk::DateTimeKind::Utc);

class PanelsTest : public VesselTest {
protected:
    void SetUp() override {
        VesselTest::SetUp();
        if (HasFatalFailure()) return;
        sun->averageColor = vk::Color(1, 0.8f, 0.3f, 1);
        // The moon is linked both ways, through its parent pointers and through the planet's
        // childs, so that it can be reached from either end.
        moon = std::make_unique<AstroBodyData>();
        moon->astroName = "Moon";
        moon->astroKind = AstroKind::Moon;
        moon->parent = earth.get();
        moon->parentStar = sun.get();
        earth->childs.push_back(moon.get());
        // Below a moon: deeper than the list goes.
        pebble = std::make_unique<AstroBodyData>();
        pebble->astroName = "Pebble";
        pebble->astroKind = AstroKind::Moon;
        pebble->parent = moon.get();
        moon->childs.push_back(pebble.get());
        SetNow(kMarch);
    }
    void TearDown() override {
        // Some tests replace the process-wide local zone; resetting it here keeps that from
        // reaching the next test.
        vk::TimeZone::ResetLocal();
        VesselTest::TearDown();
    }

    // Builds a panel on a canvas of its own, after the vessel is up, and lets it start.
    template <class T>
    T* Build(WindowAnimations* (*builder)(vk::Transform*)) {
        // Declared outside the block because the block's end closes the build scope, and the frame
        // that starts the panel runs only after that.
        T* panel = nullptr;
        {
            vk::BuildScope scope;
            vk::GameObject* canvas = vk::DefaultControls::Canvas("Canvas");
            vk::GameObject* window = vk::ui::CreateWidget("Window", canvas->transform());
            vk::ui::RectOf(window)->Place({0.5f, 0.5f}, {0, 0}, {1500, 860});
            // The builder returns the base type. A T that does not match what was built gives
            // null, which the caller would get back.
            panel = dynamic_cast<T*>(builder(window->transform()));
        }
        world_->RunFrame();
        return panel;
    }

    void StartWithFuture(double x, double y, double z) {
        VORNAKConfig record = NewRecord();
        // The position goes into the record before the vessel starts, so the future holds it from
        // the first frame.
        record.Future->location.position = Vec3d(x, y, z);
        StartVessel(record);
    }

    // Reads the row texts through the panel's own state description, in the order it reports them.
    // The panel must describe "rows" as an array of strings, since the pointers are used without a
    // check.
    static std::vector<std::string> Rows(const IDescribeState& panel) {
        vk::JsonValue out;
        panel.DescribeState(out);
        std::vector<std::string> rows;
        for (const vk::JsonValue& v : *out.Find("rows")->GetArray()) rows.push_back(*v.GetString());
        return rows;
    }

    // These own the extra bodies; the tree itself holds only raw pointers to them.
    std::unique_ptr<AstroBodyData> moon, pebble;
};

// ---- Coordinates ----

TEST_F(PanelsTest, TheFieldsFillFromTheFutureAndSetSendsThemBack) {
    // x, y and z are the future's position, with z in metres, followed by the texts the fields
    // should show. The last value is the altitude expected back after setting.
    struct Case {
        double x, y, z;
        const char *latitude, *longitude, *altitude;
        double sent;
    };
    const Case cases[] = {
        {12.5, -3.25, 400000, "12.5", "-3.25", "400", 400000},
        // Lower than 100 km shows as 100, and setting sends what is shown.
        {0, 0, 400, "0", "0", "100", 100000},
    };
    StartWithFuture(0, 0, 0);
    auto* panel = Build<CoordinatesPanel>(BuildCoordinatesPanel);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.altitude);
        SpaceTimeLocation future = terminal->GetFuture();
        future.location.position = Vec3d(c.x, c.y, c.z);
        terminal->SetFuture(future);
        // Fills the fields again from the future just set; the panel was built only once, with the
        // future at zero.
        panel->Initialize();
        EXPECT_EQ(panel->latitude->inputField->text(), c.latitude);
        EXPECT_EQ(panel->longitude->inputField->text(), c.longitude);
        EXPECT_EQ(panel->altitude->inputField->text(), c.altitude);
        EXPECT_EQ(panel->selected, earth.get());
        panel->SetCoords();
        // The altitude goes back as kilometres times 1000. In the second case 400 m was shown as
        // 100, so 100000 is sent and the original height is lost.
        EXPECT_EQ(terminal->GetFutureCoordinates(), Vec3d(c.x, c.y, c.sent));
        // Setting coordinates also makes the selected body the vessel's target.
        EXPECT_EQ(vessel->GetTarget(), earth.get());
    }
}

TEST_F(PanelsTest, RowsAreIndentedByLevelAndAccumulate) {
    StartVessel(NewRecord());
    auto* panel = Build<CoordinatesPanel>(BuildCoordinatesPanel);
    panel->Initialize();
    // Pebble is missing: the list goes down from star to planet to moon and no further.
    EXPECT_EQ(Rows(*panel), (std::vector<std::string>{"Sun", "Earth", "Moon"}));
    auto indent = [](const char* row) {
        // The left offset of the row's Indent widget. Only differences between rows are compared,
        // so a margin common to the rows does not matter.
        return vk::ui::RectOf(vk::UiQuery::Find(std::string("coordinates/") + row + "/Indent"))->offsetMin().x;
    };
    EXPECT_EQ(indent("Earth") - indent("Sun"), 30);
    // Levels add up: the moon has the planet's 30 plus 40 of its own, 70 from the star.
    EXPECT_EQ(indent("Moon") - indent("Sun"), 70);
    // The label is in capitals, while the row is still looked up by the body's own spelling.
    EXPECT_EQ(vk::UiQuery::ReadText("coordinates/Moon/astroName"), "MOON");
    // The surface mark follows the body's landing scene.
    EXPECT_TRUE(vk::UiQuery::Find("coordinates/Earth/surfaceIcon")->activeSelf());
    EXPECT_FALSE(vk::UiQuery::Find("coordinates/Moon/surfaceIcon")->activeSelf());
}

// Choosing a star tints the icon with its average colour, and choosing a planet afterwards changes
// the sprite but not the tint. The surface button follows the chosen body: off for the sun, on for
// the earth, off for none.
TEST_F(PanelsTest, TheStarTintStaysWhenAPlanetIsChosenAfter) {
    StartVessel(NewRecord());
    auto* panel = Build<CoordinatesPanel>(BuildCoordinatesPanel);
    panel->SetTarget(sun.get());
    EXPECT_EQ(panel->targetIcon->color, sun->averageColor);
    EXPECT_EQ(panel->targetName->text, "SUN");
    EXPECT_FALSE(panel->surfaceButton->activeSelf());
    panel->SetTarget(earth.get());
    EXPECT_EQ(panel->targetIcon->color, sun->averageColor);
    EXPECT_EQ(panel->targetIcon->sprite, earth->iconSource);
    EXPECT_TRUE(panel->surfaceButton->activeSelf());
    // Null is a valid choice: it empties the name and shows the blank sprite.
    panel->SetTarget(nullptr);
    EXPECT_EQ(panel->targetIcon->sprite, panel->blankSprite);
    EXPECT_EQ(panel->targetName->text, "");
    EXPECT_FALSE(panel->surfaceButton->activeSelf());
}

TEST_F(PanelsTest, ClearTargetPutsThePresentPlaceInTheFieldsAndTheFuture) {
    VORNAKConfig record = NewRecord();
    record.Present->location.position = Vec3d(10, 20, 300000);
    StartVessel(record);
    auto* panel = Build<CoordinatesPanel>(BuildCoordinatesPanel);
    // Another target is chosen first, so that clearing has something to undo.
    panel->SetTarget(sun.get());
    panel->ClearTarget();
    EXPECT_EQ(vessel->GetTarget(), nullptr);
    EXPECT_EQ(terminal->GetFutureCoordinates(), Vec3d(10, 20, 300000));
    EXPECT_EQ(panel->altitude->Value(), 300);
    // The vessel has no target any more, yet the panel still selects the body of the present
    // place.
    EXPECT_EQ(panel->selected, earth.get());
}

// ---- Number fields ----

TEST_F(PanelsTest, TheSliderFieldTakesTypedTextAndClampsThroughItsSlider) {
    StartVessel(NewRecord());
    auto* panel = Build<CoordinatesPanel>(BuildCoordinatesPanel);
    SliderInputField* latitude = panel->latitude.get();
    // The value the first case has to keep: a lone "-" changes the text but leaves 5 standing.
    latitude->SetValue(5);
    struct Case {
        const char* typed;
        double value;
        const char* shown;
    };
    const Case cases[] = {
        {"-", 5, "-"},        // a sign on its own waits for digits
        {"-12", -12, "-12"},  // then reads as a negative latitude
        {"100", 90, "90"},    // beyond the slider's range: clamped in value and text
        {"abc", 0, "abc"},
        {"1e1", 10, "1e1"},
    };
    // The cases run on the same field one after another, so each starts from the value the one
    // before it left.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        latitude->inputField->SetText(c.typed);
        EXPECT_EQ(latitude->Value(), c.value);
        EXPECT_EQ(latitude->inputField->text(), c.shown);
        // The slider stores a float, so the field's double is narrowed before the two are
        // compared.
        EXPECT_EQ(latitude->slider->value(), static_cast<float>(c.value));
    }
}

TEST_F(PanelsTest, TheAltitudeFieldStepsRoundsAndReadsText) {
    StartVessel(NewRecord());
    NumberInputField* altitude = Build<CoordinatesPanel>(BuildCoordinatesPanel)->altitude.get();
    struct Step {
        double from;
        float add, factor;
        double to;
    };
    const Step steps[] = {
        {1.5, 1, 1, 2},     // 2.5 goes to the even neighbour
        {3.5, 0, 1, 4},     // and 3.5 to 4
        {5, -10, 1, 0},     // never below 0
        {7, 0, 0.5f, 4},    // 3.5 rounds to 4
        {25, 0, 0.1f, 3},   // 25 x 0.1f is 2.5000000372529, past the half
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.from);
        altitude->SetValue(s.from);
        // A step with a factor of 1 goes through AddButton even when it adds 0, which tests the
        // rounding alone: 3.5 becomes 4. The other steps multiply.
        if (s.add != 0 || s.factor == 1)
            altitude->AddButton(s.add);
        else
            altitude->MultiplyButton(s.factor);
        EXPECT_EQ(altitude->Value(), s.to);
    }
    struct Typed {
        const char* text;
        double value;
    };
    // Typed values are neither rounded nor held at 0, unlike those from the buttons: 2.5 stays 2.5
    // and -5 stays -5. Text that is not a number reads as 0.
    const Typed typed[] = {{"1e3", 1000}, {"1,000", 1000}, {"abc", 0}, {"-5", -5}, {" 2.5 ", 2.5}};
    for (const Typed& t : typed) {
        SCOPED_TRACE(t.text);
        altitude->inputField->SetText(t.text);
        // Setting the text is followed by the end-of-edit handler, called directly, as when the
        // user leaves the field.
        altitude->OnEndEdit(altitude->inputField.get());
        EXPECT_EQ(altitude->Value(), t.value);
    }
}

// ---- Date and time ----

class TimePanelTest : public PanelsTest {
protected:
    // Texts go in the order day, month, year, hour, minute, second, millisecond. A shorter list
    // leaves the remaining fields as they are; more than seven would run past the array.
    void Type(const std::vector<std::string>& texts) {
        vk::InputField* fields[] = {panel->day,    panel->month,  panel->year,      panel->hour,
                                    panel->minute, panel->second, panel->milisecond};
        for (size_t i = 0; i < texts.size(); ++i) fields[i]->SetText(texts[i]);
    }
    SetTimePanel* Start() {
        StartVessel(NewRecord());
        panel = Build<SetTimePanel>(BuildSetTimePanel);
        panel->Show();
        // Custom time has to be on before anything is typed, because real time locks the fields
        // and keeps overwriting them.
        panel->customTimeToggle->SetIsOn(true);
        return panel;
    }
    SetTimePanel* panel = nullptr;
};

TEST_F(TimePanelTest, ATypedDateReachesTheFutureOrChangesNothing) {
    struct Case {
        std::vector<std::string> fields;
        bool accepted;
        vk::DateTime expected;
    };
    const Case cases[] = {
        {{"1", "6", "1900", "12", "30", "15", "250"}, true, vk::DateTime(1900, 6, 1, 12, 30, 15, 250, vk::DateTimeKind::Utc)},
        // Empty year and millisecond fields take the current ones (the millisecond is filled in below).
        {{"2", "1", "", "3", "4", "5", ""}, true, vk::DateTime(2024, 1, 2, 3, 4, 5, 0, vk::DateTimeKind::Utc)},
        {{"29", "2", "2023", "0", "0", "0", "0"}, false, {}},  // not a leap year
        {{"29", "2", "2024", "0", "0", "0", "0"}, true, vk::DateTime(2024, 2, 29, 0, 0, 0, 0, vk::DateTimeKind::Utc)},
        {{"31", "4", "2024", "0", "0", "0", "0"}, false, {}},
        {{"1", "1", "2024", "24", "0", "0", "0"}, false, {}},
        {{"31", "12", "1600", "23", "59", "59", "999"}, false, {}},  // before file times begin
        {{"x", "1", "2024", "0", "0", "0", "0"}, false, {}},         // an unreadable day counts as 0
    };
    Start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fields[0] + "/" + c.fields[1] + "/" + c.fields[2]);
        SpaceTimeLocation realTime = terminal->GetFuture();
        // Real time is switched back on before each case, so the flag shows the outcome: an
        // accepted date turns it off, a refused one leaves it on.
        realTime.useRealTime = true;
        terminal->SetFuture(realTime);
        const SpaceTimeLocation before = terminal->GetFuture();
        Type(c.fields);
        panel->SetDateTime();
        const SpaceTimeLocation after = terminal->GetFuture();
        const vk::DateTime expected =
            c.fields[6].empty() ? c.expected.AddMilliseconds(Now().Millisecond()) : c.expected;
        if (c.accepted) {
            EXPECT_EQ(after.DateTime(), expected);
            EXPECT_FALSE(after.useRealTime);
        } else {
            // A refusal must leave both the date and the flag untouched; clearing real time before
            // the date is checked would fail here.
            EXPECT_EQ(after.dateTime, before.dateTime);
            EXPECT_TRUE(after.useRealTime);
        }
    }
}

TEST_F(TimePanelTest, ALocalDateIsSentAsUtcByTheZoneRules) {
    // The zone is set before the panel starts, so what it shows and what it sends follow the same
    // rules.
    vk::TimeZone::SetLocal(vk::TimeZone::Fixed(vk::TimeSpan::FromHours(2), "UTC+2"));
    Start();
    Type({"1", "7", "2024", "12", "0", "0", "0"});
    panel->SetDateTime();
    // Noon at two hours ahead of UTC is 10:00 UTC.
    EXPECT_EQ(terminal->GetFuture().DateTime(), vk::DateTime(2024, 7, 1, 10, 0, 0, vk::DateTimeKind::Utc));
    // Shown back in local time.
    panel->PrintCustomTime(terminal->GetFuture().DateTime());
    EXPECT_EQ(panel->hour->text(), "12");
}

TEST_F(TimePanelTest, RealTimeLocksTheFieldsWhichFollowTheClock) {
    Start();
    panel->realTimeToggle->SetIsOn(true);
    EXPECT_TRUE(panel->useRealTime);
    EXPECT_TRUE(terminal->UsingRealTime());
    EXPECT_FALSE(panel->year->IsInteractable());
    EXPECT_FALSE(panel->setButton->IsInteractable());
    world_->RunFor(2);
    // After two seconds the fields must show the clock's own second and minute, not those from
    // when the switch was made.
    EXPECT_EQ(panel->second->text(), std::to_string(Now().Second()));
    EXPECT_EQ(panel->minute->text(), std::to_string(Now().Minute()));

    // Back to custom: the fields show the future's date and can be used again.
    panel->customTimeToggle->SetIsOn(true);
    EXPECT_FALSE(panel->useRealTime);
    EXPECT_FALSE(terminal->UsingRealTime());
    EXPECT_TRUE(panel->year->IsInteractable());
    // Taken before the clock runs on: three seconds later the field must still show this second,
    // which proves it no longer follows the clock.
    const vk::DateTime future = terminal->GetFuture().DateTime();
    world_->RunFor(3);
    EXPECT_EQ(panel->second->text(), std::to_string(future.Second()));
}

// ---- History and saved places ----

SpaceTimeLocation Dated(const vk::DateTime& date, const std::string& name) {
    SpaceTimeLocation place;
    place.SetDateTime(date);
    // The name also serves as the scene, so places dated alike differ only by the name passed in.
    place.location.name = name;
    place.location.sceneName = name;
    return place;
}

TEST_F(PanelsTest, TheOneLineTextReadsAsWritten) {
    VORNAKConfig record = NewRecord();
    // 400 is in metres and appears as 0.4KM in the row; the date, 5 March, is written with the day
    // first.
    SpaceTimeLocation place(kMarch, earth.get(), 12.5, -3.25, 400, 0, 0, 0, "Space");
    record.SavedPlaces = {place};
    StartVessel(record);
    Build<FavoritesPanel>(BuildFavoritesPanel);
    const std::string text = "05/03/2024  - 14:02:11 - Earth - \xCF\x86 12.5 \xCE\xBB -3.25 ALT: 0.4KM";
    // A row's object is named after its text, which is how the tests find rows in a list.
    EXPECT_EQ(vk::UiQuery::ReadText("saves/" + text + "/info"), text);
}

TEST_F(PanelsTest, HistoryRowsShowInReverseAndRemoveTheirOwnRecord) {
    VORNAKConfig record = NewRecord();
    const SpaceTimeLocation a = Dated(kMarch, "A"), b = Dated(kMarch, "B");
    // Two equal records: removing a row removes that row's own one.
    record.History = {a, b, b};
    StartVessel(record);
    auto* panel = Build<HistoryPanel>(BuildHistoryPanel);
    const std::string textA = SpaceTimeLocation(a).ToStringNoLines(), textB = SpaceTimeLocation(b).ToStringNoLines();
    // Rows built from the record run in reverse: a history of A, B, B is listed as B, B, A.
    EXPECT_EQ(Rows(*panel), (std::vector<std::string>{textB, textB, textA}));
    EXPECT_FALSE(vk::UiQuery::Find("history/emptyListText")->activeSelf());

    // The arrival's commit puts the place left at the head, then hands it to the panel.
    const SpaceTimeLocation c = Dated(kMarch, "C");
    vessel->config->History.insert(vessel->config->History.begin(), c);
    // The record must be in the history before the panel hears of it. The new row goes to the top,
    // although its record is at the head of the history, so a row's position does not tell which
    // record it stands for.
    panel->Add(c);
    const std::string textC = SpaceTimeLocation(c).ToStringNoLines();
    EXPECT_EQ(Rows(*panel), (std::vector<std::string>{textC, textB, textB, textA}));

    // The bottom row stands for the head of the history.
    auto rows = vk::UiQuery::FindAll("history/" + textC);
    ASSERT_EQ(rows.size(), 1u);
    rows[0]->GetComponent<LocationItem>()->RemoveFromHistory();
    // Gives the removed row time to disappear before the panel is searched again.
    world_->RunFor(0.5);
    EXPECT_EQ(vessel->config->History, (std::vector<SpaceTimeLocation>{a, b, b}));
    EXPECT_TRUE(vk::UiQuery::FindAll("history/" + textC).empty());
    // The removal is also written to the save file, not just made in memory.
    EXPECT_EQ(SavedFile()["History"].size(), 3u);

    for (const std::string& text : {textB, textB, textA}) {
        // Searched afresh on each pass, since the previous row is gone. The two B rows have the
        // same text, so front() takes one of them and the next pass finds the other.
        auto found = vk::UiQuery::FindAll("history/" + text);
        ASSERT_FALSE(found.empty());
        found.front()->GetComponent<LocationItem>()->RemoveFromHistory();
        world_->RunFor(0.5);
    }
    EXPECT_TRUE(vessel->config->History.empty());
    EXPECT_TRUE(vk::UiQuery::Find("history/emptyListText")->activeSelf());
    EXPECT_TRUE(Rows(*panel).empty());
}

TEST_F(PanelsTest, SavingTwiceGivesTwoRowsAndATapSetsTheFutureAsACopy) {
    VORNAKConfig record = NewRecord();
    record.Present->useRealTime = false;
    // A fixed present gives both saves the same date and therefore the same text, so one search
    // below finds both rows.
    record.Present->SetDateTime(kMarch);
    StartVessel(record);
    auto* panel = Build<FavoritesPanel>(BuildFavoritesPanel);
    EXPECT_TRUE(vk::UiQuery::Find("saves/emptyListText")->activeSelf());
    panel->SaveLocation();
    panel->SaveLocation();
    ASSERT_EQ(vessel->config->SavedPlaces.size(), 2u);
    EXPECT_EQ(Rows(*panel).size(), 2u);
    EXPECT_FALSE(vk::UiQuery::Find("saves/emptyListText")->activeSelf());
    EXPECT_EQ(SavedFile()["SavedPlaces"].size(), 2u);

    // A tap: the row's place becomes the destination; the list is not touched.
    SpaceTimeLocation elsewhere = terminal->GetFuture();
    elsewhere.location.name = "Elsewhere";
    // Moves the future away first; otherwise it could already equal the saved place and the tap
    // would prove nothing.
    terminal->SetFuture(elsewhere);
    auto rows = vk::UiQuery::FindAll("saves/" + Rows(*panel)[0]);
    ASSERT_EQ(rows.size(), 2u);
    rows[0]->GetComponent<LocationItem>()->ItemClick();
    EXPECT_EQ(terminal->GetFuture(), vessel->config->SavedPlaces[0]);
    // Editing the future after the tap must leave the saved place alone, which holds only if the
    // tap copied it.
    vessel->config->Future->location.name = "Changed";
    EXPECT_EQ(vessel->config->SavedPlaces[0].location.name, "Earth");

    // Both rows are removed with no frame in between, so the second removal must still find its
    // own record after the first has shortened the list.
    rows[0]->GetComponent<LocationItem>()->RemoveFromSaved();
    rows[1]->GetComponent<LocationItem>()->RemoveFromSaved();
    world_->RunFor(0.5);
    EXPECT_TRUE(vessel->config->SavedPlaces.empty());
    EXPECT_TRUE(vk::UiQuery::Find("saves/emptyListText")->activeSelf());
}

}  // namespace
