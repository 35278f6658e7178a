// Finding widgets by path and operating them the way a player would, for scripts.
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/ui/DefaultControls.h"
#include "engine/ui/UiQuery.h"

using namespace vk;
using uitest::UiFixture;

namespace {
// Drives UiQuery against a small live canvas and checks both its answers and the reason left in
// lastError. Two panels that do not overlap each hold a "playButton", so a path naming no panel is
// ambiguous while "Panel/playButton" is not. The remaining widgets sit under the first panel, and
// clicks on its button are counted in plays. One frame runs before a test body starts. Tests then
// change one condition at a time and undo it, so that each refusal has a single cause.
struct Query : UiFixture {
    Query() {
        panel = DefaultControls::Panel(canvasObject->transform(), "Panel", {900, 700});
        Center(panel, {960, 540}, {900, 700});
        play = DefaultControls::Button(panel->transform(), "playButton", "Play");
        ui::RectOf(play)->anchoredPosition = {0, 200};
        ui::RectOf(play)->pivot = {0.5f, 0.5f};
        play->GetComponent<Button>()->onClick.Subscribe([this] { ++plays; });
        other = DefaultControls::Panel(canvasObject->transform(), "Other", {300, 300});
        Center(other, {200, 200}, {300, 300});
        DefaultControls::Button(other->transform(), "playButton", "Play");
        name = DefaultControls::InputField(panel->transform(), "nameField", "Name");
        volume = DefaultControls::Slider(panel->transform(), "volume");
        ui::RectOf(volume)->anchoredPosition = {0, -200};
        lights = DefaultControls::Toggle(panel->transform(), "lights", "Lights");
        ui::RectOf(lights)->anchoredPosition = {0, -100};
        world.RunFrame();
    }
    GameObject *panel, *play, *other, *name, *volume, *lights;
    int plays = 0;
};
}  // namespace

// The row hangs below playButton, so "Panel/05/03/2024 - Earth" has to skip a level and also treat
// the slashes of the date as part of one name. "03/2024 - Earth" finds nothing, because a name
// must match whole and not from a slash inside it.
TEST_F(Query, LaterNamesMaySkipLevelsAndNamesMayHoldSlashes) {
    GameObject* row = DefaultControls::Label(play->transform(), "05/03/2024 - Earth", "row");
    struct Case {
        const char* path;
        GameObject* found;
    };
    const Case cases[] = {
        {"Canvas/Panel/playButton/Text", play->transform()->Find("Text")->gameObject()},
        {"Canvas/playButton/Text", nullptr},  // both buttons have a Text
        {"Panel/Text", nullptr},              // the button's label and the field's text
        {"Panel/playButton/Text", play->transform()->Find("Text")->gameObject()},
        {"05/03/2024 - Earth", row},
        {"Panel/05/03/2024 - Earth", row},
        {"Canvas/Panel/05/03/2024 - Earth", row},
        {"Other/05/03/2024 - Earth", nullptr},
        {"03/2024 - Earth", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(UiQuery::Find(c.path), c.found);
    }
    // An ambiguous path names its candidates.
    EXPECT_EQ(UiQuery::Find("Canvas/playButton/Text"), nullptr);
    // The ambiguous lookup is repeated just before this, since the last row of the table fails for
    // another reason and would leave its own message.
    EXPECT_NE(UiQuery::lastError().find("Canvas/Panel/playButton/Text"), std::string::npos) << UiQuery::lastError();
    EXPECT_NE(UiQuery::lastError().find("Canvas/Other/playButton/Text"), std::string::npos) << UiQuery::lastError();
}

TEST_F(Query, PathsNameObjectsFromAnyAncestor) {
    EXPECT_EQ(UiQuery::Find("Panel/playButton"), play);
    EXPECT_EQ(UiQuery::Find("Canvas/Panel/playButton"), play);
    EXPECT_EQ(UiQuery::Find("Canvas/playButton"), nullptr);  // two of them under the canvas
    EXPECT_NE(UiQuery::lastError().find("2 objects"), std::string::npos);
    EXPECT_EQ(UiQuery::Find("playButton"), nullptr);
    // The order of ancestors counts: no playButton lies below a Text.
    EXPECT_EQ(UiQuery::Find("Panel/Text/playButton"), nullptr);
    EXPECT_EQ(UiQuery::Find("nameField"), name);
    EXPECT_EQ(UiQuery::Find("missing"), nullptr);
    EXPECT_NE(UiQuery::lastError().find("no object"), std::string::npos);
}

TEST_F(Query, ClicksGoThroughThePointerRouting) {
    EXPECT_TRUE(UiQuery::Click("Panel/playButton"));
    EXPECT_EQ(plays, 1);
    // Covered by something in front of its centre: nothing is pressed.
    GameObject* cover = ui::CreateWidget("Cover", canvasObject->transform());
    ui::RectOf(cover)->FillParent();
    // Fully transparent, and it still blocks the click: what cannot be seen can cover a button.
    cover->AddComponent<Image>()->color = Color::clear();
    EXPECT_FALSE(UiQuery::Click("Panel/playButton"));
    EXPECT_NE(UiQuery::lastError().find("covered by \"Cover\""), std::string::npos);
    EXPECT_EQ(plays, 1);
    // With the cover gone, the next refusal can only come from the button not being interactable.
    cover->SetActive(false);
    play->GetComponent<Button>()->SetInteractable(false);
    EXPECT_FALSE(UiQuery::Click("Panel/playButton"));
    EXPECT_EQ(plays, 1);
    play->GetComponent<Button>()->SetInteractable(true);
    // The button's own scale is untouched; shrinking its parent to nothing is enough to refuse the
    // click.
    panel->transform()->SetLocalScale({0, 0, 0});
    EXPECT_FALSE(UiQuery::Click("Panel/playButton"));
    EXPECT_NE(UiQuery::lastError().find("not visible"), std::string::npos);
}

TEST_F(Query, TypeSetAndRead) {
    std::vector<std::string> ends;
    name->GetComponent<InputField>()->onEndEdit.Subscribe([&](const std::string& s) { ends.push_back(s); });
    EXPECT_TRUE(UiQuery::Type("nameField", "Nova"));
    EXPECT_EQ(UiQuery::ReadText("nameField"), "Nova");
    // One call to Type makes one whole edit, so the end is raised once with the full text, not per
    // character.
    EXPECT_EQ(ends, std::vector<std::string>{"Nova"});
    EXPECT_TRUE(UiQuery::SetSlider("volume", 0.4f));
    EXPECT_EQ(volume->GetComponent<Slider>()->value(), 0.4f);
    EXPECT_TRUE(UiQuery::SetToggle("lights", false));
    EXPECT_FALSE(lights->GetComponent<Toggle>()->isOn());
    // Asking for the state the toggle already has counts as success.
    EXPECT_TRUE(UiQuery::SetToggle("lights", false));
    // A button has no text of its own, so its label is what is read.
    EXPECT_EQ(UiQuery::ReadText("Panel/playButton"), "Play");
    volume->GetComponent<Slider>()->SetInteractable(false);
    EXPECT_FALSE(UiQuery::SetSlider("volume", 1));
    // The object exists but is an input field, so the slider call is refused.
    EXPECT_FALSE(UiQuery::SetSlider("nameField", 1));
    const std::string dump = UiQuery::Dump();
    // The closing bracket is left out of the match, so the dump may add more after the value.
    EXPECT_NE(dump.find("nameField [InputField=\"Nova\""), std::string::npos) << dump;
    EXPECT_NE(dump.find("lights [Toggle=off"), std::string::npos) << dump;
}

TEST_F(Query, VisibilityNeedsActivityScaleAndAlpha) {
    EXPECT_TRUE(UiQuery::IsVisible("Panel/playButton"));
    // A zero on one axis is enough to hide what lies below.
    panel->transform()->SetLocalScale({1, 0, 1});
    EXPECT_FALSE(UiQuery::IsVisible("Panel/playButton"));
    panel->transform()->SetLocalScale({1, 1, 1});
    auto* group = panel->AddComponent<CanvasGroup>();
    group->alpha = 0;
    EXPECT_FALSE(UiQuery::IsVisible("Panel/playButton"));
    // Any alpha tried above zero counts as visible, even a faint 0.1.
    group->alpha = 0.1f;
    EXPECT_TRUE(UiQuery::IsVisible("Panel/playButton"));
    // Alpha stays at 0.1, so inactivity alone hides the button here.
    panel->SetActive(false);
    EXPECT_FALSE(UiQuery::IsVisible("Panel/playButton"));
    EXPECT_EQ(UiQuery::Find("Panel/playButton"), play);  // hidden objects are still found
    // Off any canvas nothing is visible.
    GameObject* loose = ui::CreateWidget("Loose", static_cast<Transform*>(nullptr));
    EXPECT_FALSE(UiQuery::IsVisible(loose));
}
