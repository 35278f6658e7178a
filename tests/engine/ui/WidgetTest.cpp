// Toggles and toggle groups, sliders, input fields and scroll views, driven through the pointer routing.
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/ui/DefaultControls.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"

using namespace vk;
using uitest::UiFixture;

namespace {

// Presses, drags and types into the stock controls through the event system, and also calls their
// setters from code. Each fixture places its control on the shared canvas and appends the events
// it raises to vectors. Tests compare those vectors whole, so the order and the number of events
// matter as much as the final state, and they clear them between steps to look at one action
// alone. Clicks aim at fixed positions, which must agree with where the fixture put the control.
struct Toggles : UiFixture {
    Toggles() {
        groupObject = ui::CreateWidget("Group", canvasObject->transform());
        group = groupObject->AddComponent<ToggleGroup>();
        for (int i = 0; i < 3; ++i) {
            GameObject* go = Box("T" + std::to_string(i), {300.0f + 200.0f * static_cast<float>(i), 300}, {100, 100});
            Toggle* t = go->AddComponent<Toggle>();
            // All three are off before they join, so the one found lit later is the group's own
            // choice.
            t->SetIsOnWithoutNotify(false);
            t->SetGroup(group);
            t->onValueChanged.Subscribe([this, i](bool on) { events.push_back(std::to_string(i) + (on ? "+" : "-")); });
            toggles.push_back(t);
        }
        world.RunFrame();  // the group starts and keeps one on
    }
    // Repeats the centres used for the boxes: At(2) is {700, 300}.
    Vector2 At(int i) const { return {300.0f + 200.0f * static_cast<float>(i), 300}; }
    // One digit per toggle in creation order, so "001" means only the third is on.
    std::string States() const {
        std::string s;
        for (Toggle* t : toggles) s += t->isOn() ? '1' : '0';
        return s;
    }
    GameObject* groupObject;
    ToggleGroup* group;
    std::vector<Toggle*> toggles;
    std::vector<std::string> events;
};

}  // namespace

TEST_F(Toggles, AGroupKeepsExactlyOneOn) {
    EXPECT_EQ(States(), "100");
    // Drops whatever the group's start raised, so the list holds the click alone.
    events.clear();
    Click(At(2));
    EXPECT_EQ(States(), "001");
    // The toggle that was lit reports going off before the clicked one reports coming on.
    EXPECT_EQ(events, (std::vector<std::string>{"0-", "2+"}));
    // Clicking the lit toggle changes nothing and raises nothing.
    events.clear();
    Click(At(2));
    EXPECT_EQ(States(), "001");
    EXPECT_TRUE(events.empty());
    // Turning it off from code is refused the same way.
    toggles[2]->SetIsOn(false);
    EXPECT_EQ(States(), "001");
    EXPECT_TRUE(events.empty());
    // Without notify, the others still follow, silently.
    toggles[1]->SetIsOnWithoutNotify(true);
    EXPECT_EQ(States(), "010");
    EXPECT_TRUE(events.empty());
}

TEST_F(Toggles, AllowSwitchOffLetsTheLastOneGo) {
    group->allowSwitchOff = true;
    Click(At(0));
    EXPECT_EQ(States(), "000");
    group->allowSwitchOff = false;
    // No frame runs in between, so this call itself lights a toggle again; with all three off it
    // takes the first.
    group->EnsureValidState();
    EXPECT_EQ(States(), "100");
}

TEST_F(Toggles, ALoneToggleFlipsAndItsCheckmarkFades) {
    GameObject* go = DefaultControls::Toggle(canvasObject->transform(), "Lights", "Lights");
    Center(go, {1000, 800}, {320, 56});
    auto* t = go->GetComponent<Toggle>();
    int changes = 0;
    t->onValueChanged.Subscribe([&](bool) { ++changes; });
    // The click below flips the state, so the test only means something if the toggle starts on.
    ASSERT_TRUE(t->isOn());
    Click(ui::RectOf(go)->screenCenter());
    EXPECT_FALSE(t->isOn());
    EXPECT_EQ(changes, 1);
    // Gives the checkmark's fade time to finish; the alpha is then compared exactly with 0.
    world.RunFor(0.2);
    EXPECT_EQ(t->graphic->currentFadeAlpha(), 0.0f);
    t->SetIsOnWithoutNotify(true);
    EXPECT_EQ(changes, 1);
}

namespace {
// The slider spans x 280 to 720, being 440 wide around 500. Tests start from its default range, 0
// to 1.
struct Sliders : UiFixture {
    Sliders() {
        go = DefaultControls::Slider(canvasObject->transform(), "Throttle", {440, 44});
        Center(go, {500, 500}, {440, 44});
        slider = go->GetComponent<Slider>();
        slider->onValueChanged.Subscribe([this](float v) { values.push_back(v); });
    }
    GameObject* go;
    Slider* slider;
    std::vector<float> values;
};
}  // namespace

TEST_F(Sliders, SettingClampsAndRaisesOnce) {
    slider->SetValue(5);
    EXPECT_EQ(slider->value(), 1.0f);
    // The event carries the clamped value, not the 5 that was asked for.
    EXPECT_EQ(values, std::vector<float>{1.0f});
    slider->SetValue(1);  // no change, no event
    slider->SetValue(-3);
    EXPECT_EQ(values, (std::vector<float>{1.0f, 0.0f}));
    slider->SetValueWithoutNotify(0.25f);
    EXPECT_EQ(slider->value(), 0.25f);
    EXPECT_EQ(values.size(), 2u);

    // Whole numbers round (0.25 to 0); a new range re-clamps; both tell.
    values.clear();
    // 0.25 still fits the range 0 to 2, so this raises nothing; the first event below comes from
    // the rounding.
    slider->SetMaxValue(2);
    slider->SetWholeNumbers(true);
    EXPECT_EQ(slider->value(), 0.0f);
    slider->SetValue(1.6f);
    EXPECT_EQ(slider->value(), 2.0f);
    // The value 2 no longer fits and drops to 1, which is the last of the three events.
    slider->SetMaxValue(1);
    EXPECT_EQ(slider->value(), 1.0f);
    EXPECT_EQ(values, (std::vector<float>{0.0f, 2.0f, 1.0f}));
}

TEST_F(Sliders, PressAndDragSetTheValueAlongTheTrack) {
    // The knob travels between the two knob radii of the 440-wide slider (x 280..720 on screen).
    const float knob = 44 * 0.9f;
    // The knob is 39.6 wide, so its centre runs from 299.8 to 700.2. Three quarters along is x =
    // 600.1, which must read as 0.75.
    const float x0 = 280 + knob * 0.5f, x1 = 720 - knob * 0.5f;
    es().PointerDown(-1, {x0 + (x1 - x0) * 0.75f, 500});
    EXPECT_NEAR(slider->value(), 0.75f, 1e-3f);
    // The pointer also drifts 10 in y, which must not affect the value.
    es().PointerMove(-1, {x0 + (x1 - x0) * 0.25f, 510});
    EXPECT_NEAR(slider->value(), 0.25f, 1e-3f);
    // Far past the end of the track, and even off the slider, the drag goes on and clamps to 1.
    es().PointerMove(-1, {2000, 510});
    EXPECT_EQ(slider->value(), 1.0f);
    es().PointerUp(-1, {2000, 510});
    // One event for the press and one for each move; releasing where the last move ended adds
    // none.
    EXPECT_EQ(values.size(), 3u);
    // The handle follows the value.
    EXPECT_NEAR(ui::RectOf(slider->handleRect->gameObject())->screenCenter().x, x1, 1e-2f);
    // Not interactable: the press does nothing.
    slider->SetInteractable(false);
    // This is the zero end of the track, so a press that got through would show as a change from
    // 1.
    es().PointerDown(-1, {x0, 500});
    es().PointerUp(-1, {x0, 500});
    EXPECT_EQ(slider->value(), 1.0f);
}

namespace {
// Keeps edits and ended edits in separate lists, since a single edit raises many of the first and
// one of the second.
struct Fields : UiFixture {
    Fields() {
        go = DefaultControls::InputField(canvasObject->transform(), "Name", "Ship name");
        Center(go, {500, 500}, {420, 68});
        field = go->GetComponent<InputField>();
        field->onValueChanged.Subscribe([this](const std::string& s) { changes.push_back(s); });
        field->onEndEdit.Subscribe([this](const std::string& s) { ends.push_back(s); });
    }
    // The field is centred on this point, so clicking it is what gives focus.
    void Focus() { Click({500, 500}); }
    GameObject* go;
    InputField* field;
    std::vector<std::string> changes, ends;
};
}  // namespace

TEST_F(Fields, EveryEditRaisesValueChangedAndEnterEndsTheEditOnce) {
    Focus();
    ASSERT_TRUE(field->isFocused());
    es().SubmitText("Ab");
    es().SubmitKey(EditKey::Backspace);
    es().SubmitText("é");
    // "Ab" arrives in one call but raises a change per character. "é" takes two bytes in UTF-8 and
    // still counts as one.
    EXPECT_EQ(changes, (std::vector<std::string>{"A", "Ab", "A", "Aé"}));
    EXPECT_EQ(field->textComponent->text, "Aé");
    EXPECT_FALSE(field->placeholder->enabled());
    es().SubmitKey(EditKey::Enter);
    EXPECT_EQ(ends, std::vector<std::string>{"Aé"});
    EXPECT_FALSE(field->isFocused());
    // Pressing elsewhere afterwards does not end it again.
    Click({1500, 900});
    EXPECT_EQ(ends.size(), 1u);
}

TEST_F(Fields, LosingFocusEndsTheEditAndEscapeRestores) {
    // Setting text from code raises a change too, so the list is cleared before the edit under
    // test.
    field->SetText("Old");
    changes.clear();
    Focus();
    // Focusing puts the caret after the existing text, so "er" turns "Old" into "Older".
    es().SubmitText("er");
    Click({1500, 900});
    EXPECT_EQ(ends, std::vector<std::string>{"Older"});
    // Escape puts back what the edit began with (a change), then ends it.
    Focus();
    es().SubmitText("!");
    es().SubmitKey(EditKey::Escape);
    EXPECT_EQ(field->text(), "Older");
    EXPECT_EQ(changes, (std::vector<std::string>{"Olde", "Older", "Older!", "Older"}));
    // The second end carries the restored text, not "Older!".
    EXPECT_EQ(ends, (std::vector<std::string>{"Older", "Older"}));
    // Deactivating the object while editing ends it too.
    Focus();
    go->SetActive(false);
    EXPECT_EQ(ends.size(), 3u);
}

TEST_F(Fields, LimitsContentTypesAndSilentSets) {
    field->characterLimit = 4;
    field->contentType = InputField::ContentType::DecimalNumber;
    Focus();
    es().SubmitText("-1a2,5x9");
    // The letter a is dropped and the comma becomes a point, so "-12." reaches the limit of 4 and
    // the 5 and 9 no longer fit.
    EXPECT_EQ(field->text(), "-12.");
    // Home moves the caret before the minus sign, which Delete then removes.
    es().SubmitKey(EditKey::Home);
    es().SubmitKey(EditKey::Delete);
    EXPECT_EQ(field->text(), "12.");
    es().SubmitKey(EditKey::Enter);
    changes.clear();
    field->SetTextWithoutNotify("7");
    EXPECT_TRUE(changes.empty());
    field->SetText("123456");
    // Text set from code is cut to the limit as well, and the event carries the cut text.
    EXPECT_EQ(field->text(), "1234");
    EXPECT_EQ(changes, std::vector<std::string>{"1234"});
    EXPECT_EQ(ends.size(), 1u);  // code never ends an edit
    // A field that is not interactable takes no focus.
    field->SetInteractable(false);
    Focus();
    EXPECT_FALSE(field->isFocused());
}

namespace {
// Ten rows overflow a view 300 high. Clamping without inertia keeps the content from overshooting
// or coasting, so positions can be checked right after input.
struct Scrolling : UiFixture {
    Scrolling() {
        go = DefaultControls::ScrollView(canvasObject->transform(), "List", {400, 300});
        Center(go, {500, 500}, {400, 300});
        scroll = go->GetComponent<ScrollRect>();
        scroll->movementType = ScrollRect::MovementType::Clamped;
        scroll->inertia = false;
        Transform* content = scroll->content->transform();
        for (int i = 0; i < 10; ++i) {
            GameObject* row =
                DefaultControls::Button(content, "Row" + std::to_string(i), "Row " + std::to_string(i), {0, 50});
            row->AddComponent<LayoutElement>()->preferredHeightValue = 50;
            row->GetComponent<Button>()->onClick.Subscribe([this, i] { clicked.push_back(i); });
        }
        // The rows get their places from layout, so a frame must pass before their centres or the
        // content height are read.
        world.RunFrame();
    }
    GameObject* Row(int i) const { return scroll->content->transform()->GetChild(i)->gameObject(); }
    GameObject* go;
    ScrollRect* scroll;
    std::vector<int> clicked;
};
}  // namespace

TEST_F(Scrolling, StartsAtTheTopAndScrollsWithinTheContent) {
    // 10 rows of 50 with 6 between and 4 above and below.
    EXPECT_NEAR(scroll->content->rect().height, 10 * 50 + 9 * 6 + 8, 1e-3f);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1.0f, 1e-4f);
    scroll->SetVerticalNormalizedPosition(0);
    world.RunFrame();
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.0f, 1e-4f);
    // The wheel moves it up again, and clamping stops it at the top.
    for (int i = 0; i < 20; ++i) es().PointerScroll(-1, {500, 500}, {0, 1});
    world.RunFrame();
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1.0f, 1e-4f);
}

TEST_F(Scrolling, AListShrunkToNothingStaysWhereItWas) {
    // Elastic, as lists are by default: a view of no size must not pull the content toward a point.
    scroll->movementType = ScrollRect::MovementType::Elastic;
    scroll->SetVerticalNormalizedPosition(0.5f);
    world.RunFrame();
    // Taken after a frame, so it is the settled position that must survive the shrinking.
    const Vector2 held = scroll->content->anchoredPosition;
    go->transform()->SetLocalScale(Vector3::zero());
    world.RunFrames(30);
    // Compared exactly: even a slight pull over the 30 frames would fail.
    EXPECT_EQ(scroll->content->anchoredPosition, held);
    go->transform()->SetLocalScale(Vector3::one());
    world.RunFrames(30);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.5f, 1e-3f);
}

TEST_F(Scrolling, DraggingTheListDoesNotClickTheRowUnderThePointer) {
    const Vector2 row0 = ui::RectOf(Row(0))->screenCenter();
    es().PointerDown(-1, row0);
    // The press lands on a button, yet the movement must go to the list and cancel the click.
    es().PointerMove(-1, row0 + Vector2{0, 40});
    es().PointerMove(-1, row0 + Vector2{0, 80});
    es().PointerUp(-1, row0 + Vector2{0, 80});
    EXPECT_TRUE(clicked.empty());
    EXPECT_LT(scroll->verticalNormalizedPosition(), 1.0f);
    // A plain tap still clicks.
    const Vector2 row3 = ui::RectOf(Row(3))->screenCenter();
    Click(row3);
    EXPECT_EQ(clicked, std::vector<int>{3});
}
