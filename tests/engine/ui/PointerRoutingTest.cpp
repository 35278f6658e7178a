// Pointer routing: press, release, click, drag and hover go to the front-most widget that takes hits; mouse,
// touch and typed text arrive through vk::Input.
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Selectable.h"

using namespace vk;
using uitest::UiFixture;

namespace {

// Records every pointer event it gets, as a flight pad or a lever would use them.
struct Recorder : Component,
                  IPointerDownHandler,
                  IPointerUpHandler,
                  IPointerClickHandler,
                  IBeginDragHandler,
                  IDragHandler,
                  IEndDragHandler,
                  IPointerEnterHandler,
                  IPointerExitHandler {
    // Names are appended in call order, so one comparison of the whole log checks both which
    // events came and their order.
    std::vector<std::string> log;
    Vector2 lastDelta{};
    void OnPointerDown(PointerEventData&) override { log.push_back("down"); }
    void OnPointerUp(PointerEventData&) override { log.push_back("up"); }
    void OnPointerClick(PointerEventData&) override { log.push_back("click"); }
    void OnBeginDrag(PointerEventData&) override { log.push_back("begin"); }
    void OnDrag(PointerEventData& e) override {
        log.push_back("drag");
        // Overwritten on each drag event, so a test sees just the step of the latest move.
        lastDelta = e.delta;
    }
    void OnEndDrag(PointerEventData&) override { log.push_back("end"); }
    void OnPointerEnter(PointerEventData&) override { log.push_back("enter"); }
    void OnPointerExit(PointerEventData&) override { log.push_back("exit"); }
};

// Pad covers 300 to 500 on both axes and Button covers 900 to 1100 by 350 to 450. They don't
// overlap, so a point inside one can't hit the other.
struct Routing : UiFixture {
    Routing() {
        pad = Box("Pad", {400, 400}, {200, 200});
        rec = pad->AddComponent<Recorder>();
        buttonObject = Box("Button", {1000, 400}, {200, 100});
        button = buttonObject->AddComponent<Button>();
        button->onClick.Subscribe([this] { ++clicks; });
    }
    GameObject* pad;
    Recorder* rec;
    GameObject* buttonObject;
    Button* button;
    int clicks = 0;
};

}  // namespace

TEST_F(Routing, PressReleaseClickAndDragReachTheHandler) {
    es().PointerDown(0, {400, 400});
    es().PointerUp(0, {400, 400});
    // The release alone leaves the pointer hovering: the mouse half below ends without an "exit".
    // Removing the pointer is what ends the hover.
    es().PointerRemove(0);  // the finger lifts away
    EXPECT_EQ(rec->log, (std::vector<std::string>{"enter", "down", "up", "click", "exit"}));

    // Past the drag threshold the press turns into a drag. The handler of the drag took the press too, so
    // releasing over it still clicks.
    rec->log.clear();
    // A different pointer id starts its own hover, so "enter" is logged again.
    es().PointerDown(-1, {400, 400});
    // Five pixels from the press stays under the threshold and logs nothing. The next move, 20
    // pixels from the press, logs "begin" and the first "drag" together.
    es().PointerMove(-1, {405, 400});
    es().PointerMove(-1, {420, 400});
    es().PointerMove(-1, {430, 410});
    // The delta is measured from the previous move, (430, 410) - (420, 400), and not from the
    // press, which would give (30, 10).
    EXPECT_EQ(rec->lastDelta, Vector2(10, 10));
    es().PointerUp(-1, {430, 410});
    // The end of the drag is reported after the click, so a handler that resets its state there
    // still has it during the click.
    EXPECT_EQ(rec->log, (std::vector<std::string>{"enter", "down", "begin", "drag", "drag", "up", "click", "end"}));
}

TEST_F(Routing, ChildGraphicsPassEventsToTheirNearestHandler) {
    // Centred on the button, the icon covers the pressed point and is hit first. It has an image
    // but no handler, so the press has to climb to the parent for the click to count.
    Box("Icon", {0, 0}, {50, 50}, buttonObject);
    Click({1000, 400});
    EXPECT_EQ(clicks, 1);
}

TEST_F(Routing, AClickNeedsPressAndReleaseOnTheSameWidget) {
    es().PointerDown(-1, {1000, 400});
    es().PointerUp(-1, {400, 400});
    EXPECT_EQ(clicks, 0);
    // Pressed elsewhere and released on the button: no click either.
    es().PointerDown(-1, {400, 400});
    // The release point alone would pick the button here, so the count stays 0 only if the pressed
    // widget is remembered and compared.
    es().PointerUp(-1, {1000, 400});
    EXPECT_EQ(clicks, 0);
    Click({1000, 400});
    EXPECT_EQ(clicks, 1);
}

TEST_F(Routing, TheFrontMostWidgetTakesThePress) {
    // Created after the button under the same canvas, so it lies in front. It isn't a child of the
    // button, so the press it takes has no path to the button's handler.
    GameObject* cover = Box("Cover", {1000, 400}, {50, 50});
    Click({1000, 400});
    EXPECT_EQ(clicks, 0);
    cover->GetComponent<Image>()->raycastTarget = false;
    Click({1000, 400});
    EXPECT_EQ(clicks, 1);
}

TEST_F(Routing, ANonInteractableButtonBlocksButIgnoresThePointer) {
    button->SetInteractable(false);
    Click({1000, 400});
    EXPECT_EQ(clicks, 0);
    // A locked button's image still takes hits, so the press can't fall through to whatever lies
    // behind.
    EXPECT_TRUE(EventSystem::IsPointOverWidget({1000, 400}));
    // The button's own flag is restored first, so that the group alone is what blocks the next
    // click.
    button->SetInteractable(true);
    auto* group = buttonObject->AddComponent<CanvasGroup>();
    group->interactable = false;
    Click({1000, 400});
    EXPECT_EQ(clicks, 0);
    group->interactable = true;
    Click({1000, 400});
    EXPECT_EQ(clicks, 1);
}

TEST_F(Routing, AButtonMovedUnderALockedPanelIsLockedWithIt) {
    Click({1000, 400});
    EXPECT_EQ(clicks, 1);
    // A full-screen holder that takes no hits itself, locked by its group.
    GameObject* panel = Box("Panel", {960, 540}, {1920, 1080}, nullptr, false);
    panel->AddComponent<CanvasGroup>()->interactable = false;
    // Passing false keeps the local placement values instead of the position on screen, so the
    // button is placed again below.
    buttonObject->transform()->SetParent(panel->transform(), false);
    // The panel spans 0 to 1920 by 0 to 1080, so its bottom-left corner is the canvas's and the
    // same numbers put the button back under (1000, 400).
    Center(buttonObject, {1000, 400}, {200, 100});
    ui::RectOf(buttonObject)->anchorMin = ui::RectOf(buttonObject)->anchorMax = {0, 0};
    Click({1000, 400});
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(button->IsInteractable());
    // No new placement is needed, since both parents share that corner. The click below counts
    // only if the lock is worked out from the new parents; a state kept from the panel would leave
    // the count at 1.
    buttonObject->transform()->SetParent(canvasObject->transform(), false);
    Click({1000, 400});
    EXPECT_EQ(clicks, 2);
}

TEST_F(Routing, ButtonsTintByState) {
    Image* img = buttonObject->GetComponent<Image>();
    // No frame runs in this test, so a fade would have no time to pass and the drawn colour could
    // not be compared with its target.
    button->colors.fadeDuration = 0;
    es().PointerMove(-1, {1000, 400});
    EXPECT_EQ(button->currentSelectionState(), Selectable::SelectionState::Highlighted);
    es().PointerDown(-1, {1000, 400});
    EXPECT_EQ(button->currentSelectionState(), Selectable::SelectionState::Pressed);
    EXPECT_EQ(img->drawColor(), button->colors.pressedColor);
    es().PointerUp(-1, {1000, 400});
    // Moves the pointer to an empty point first, so the button is no longer hovered when it is
    // disabled.
    es().PointerMove(-1, {1500, 900});
    button->SetInteractable(false);
    EXPECT_EQ(img->drawColor(), button->colors.disabledColor);
}

TEST_F(Routing, PointerOverWidgetFollowsEachPointer) {
    es().PointerMove(-1, {400, 400});
    // Pressed on an empty part of the canvas while the mouse is over Pad, so an answer shared
    // between pointers would fail one of the next two checks.
    es().PointerDown(3, {1500, 900});
    EXPECT_TRUE(EventSystem::IsPointerOverWidget(-1));
    EXPECT_FALSE(EventSystem::IsPointerOverWidget(3));
    EXPECT_FALSE(EventSystem::IsPointerOverWidget(7));  // unknown pointer
    es().PointerMove(-1, {1500, 900});
    EXPECT_FALSE(EventSystem::IsPointerOverWidget(-1));
}

TEST_F(Routing, MouseTouchAndTextArriveThroughInput) {
    Input::Scripted().Click(0, {1000, 400});
    // Scripted input is only queued by the call; the frames carry it through to the event system
    // before the count is read.
    world.RunFrames(3);
    EXPECT_EQ(clicks, 1);
    // A finger is its own pointer; the mouse copy SDL makes of it must not click a second time.
    Input::Scripted().Tap(0, {1000, 400});
    world.RunFrames(3);
    EXPECT_EQ(clicks, 2);

    // Typed text goes to the selected object.
    struct Typist : Component, ITextInputHandler, ISelectHandler {
        std::string text;
        int enters = 0;
        void OnSelect(BaseEventData&) override {}
        void OnTextInput(std::string_view s) override { text += s; }
        void OnEditKey(EditKey k) override {
            if (k == EditKey::Enter) ++enters;
            // Calling pop_back on an empty string is undefined, hence the check. It removes one
            // byte, which is one letter for the plain text typed here.
            if (k == EditKey::Backspace && !text.empty()) text.pop_back();
        }
    };
    auto* typist = pad->AddComponent<Typist>();
    // Must come before the frames run, because the typed text and keys are delivered to the object
    // selected at that time.
    es().SetSelectedGameObject(pad);
    Input::Scripted().TypeText("abc");
    Input::Scripted().KeyTap(KeyCode::Backspace);
    Input::Scripted().KeyTap(KeyCode::Return);
    world.RunFrames(4);
    // The order of typing has to survive: "abc" and then Backspace gives "ab", while a Backspace
    // handled first would find nothing to remove and leave "abc".
    EXPECT_EQ(typist->text, "ab");
    EXPECT_EQ(typist->enters, 1);
}

TEST_F(Routing, SelectionEndsWithAPressElsewhere) {
    struct Sel : Component, ISelectHandler, IDeselectHandler, IPointerDownHandler {
        int selects = 0, deselects = 0;
        void OnSelect(BaseEventData&) override { ++selects; }
        void OnDeselect(BaseEventData&) override { ++deselects; }
        // The press itself makes the selection, so the object is selected by its own handler and
        // not by the event system's routing.
        void OnPointerDown(PointerEventData&) override { EventSystem::current().SetSelectedGameObject(gameObject()); }
    };
    auto* s = pad->AddComponent<Sel>();
    Click({400, 400});
    EXPECT_EQ(es().currentSelectedGameObject(), pad);
    Click({400, 400});  // pressing the selected object keeps it
    // Clearing the selection on each press and setting it again would give 2 here.
    EXPECT_EQ(s->selects, 1);
    // This point lies outside both Pad and Button, so nothing takes the press and the selection is
    // cleared.
    Click({1700, 1000});
    EXPECT_EQ(es().currentSelectedGameObject(), nullptr);
    EXPECT_EQ(s->deselects, 1);
}
