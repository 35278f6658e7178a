// Finding widgets by path and operating them as a player would: for scenario scripts and tests.
#pragma once
#include <string>
#include <vector>

#include "engine/core/GameObject.h"

namespace vk {

// A PATH is an object's name, or names joined by "/": each name is an ancestor of the next, at any depth
// ("Canvas/Panel/playButton", "Canvas/playButton", "coordinates/Mars"); a name alone serves when only one
// object has it, and a path that names several objects finds none (the error lists them). A name may
// itself contain "/". Inactive objects are found too (so hidden panels can be read).
// Operations go through the pointer routing at the widget's centre, so what lies in front of it and whether
// it is interactable decide what happens. They return false (with lastError()) when they could not act.
struct UiQuery {
    static GameObject* Find(const std::string& path);
    static std::vector<GameObject*> FindAll(const std::string& path);
    // The objects' full paths from their roots, separated by commas.
    static std::string PathsOf(const std::vector<GameObject*>& objects);
    // Why the last call failed (not found, ambiguous, hidden, covered, not interactable, ...).
    static const std::string& lastError();

    // A press and release at the centre of the widget. Nothing is pressed when the widget is hidden or something
    // else lies in front of its centre. A widget that is not interactable gets the press (and ignores it);
    // the call then returns false too.
    static bool Click(GameObject* go);
    static bool Click(const std::string& path);
    // Clicks the field to focus it, types the text, then Enter (submit) or not.
    static bool Type(const std::string& path, const std::string& text, bool submit = true);
    // Sets a slider as a drag would: only when it can be reached and is interactable; raises its event.
    static bool SetSlider(const std::string& path, float value);
    // Clicks the toggle if it is not already in the wanted state.
    static bool SetToggle(const std::string& path, bool on);
    // The text of a Text or InputField on the object, or of the first Text below it; empty if none.
    static std::string ReadText(const std::string& path);
    static std::string ReadText(GameObject* go);
    // Active in the hierarchy, no zero scale on the way up, canvas-group alpha above 0, on an enabled canvas.
    static bool IsVisible(const std::string& path);
    static bool IsVisible(GameObject* go);
    // The widget tree of every root canvas, one object per line (indented, with kind, state and text).
    static std::string Dump(bool includeInactive = true);
};

}  // namespace vk
