// Pointer and keyboard routing for widgets: raycasts, pointer event data, handler interfaces, the event system.
#pragma once
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/math/Vector3.h"

namespace vk {

class Canvas;
class Graphic;
class EventSystem;
class Selectable;

// One widget under a screen point.
struct RaycastResult {
    Ref<GameObject> gameObject;
    Ref<Graphic> graphic;
    Ref<Canvas> canvas;  // the root canvas
    Vector2 screenPosition{};
    // Drawing position within its canvas (higher is further front) and the canvas's sorting order.
    int depth = 0;
    int sortingOrder = 0;
    bool isValid() const { return gameObject.get() != nullptr; }
};

class BaseEventData {
public:
    virtual ~BaseEventData() = default;
    bool used = false;
    void Use() { used = true; }
};

enum class PointerButton { Left, Right, Middle };

// The state of one pointer (the mouse, or one finger) as handlers see it.
class PointerEventData : public BaseEventData {
public:
    int pointerId = -1;
    PointerButton button = PointerButton::Left;
    Vector2 position{};
    Vector2 delta{};
    Vector2 pressPosition{};
    Vector2 scrollDelta{};
    Ref<GameObject> pointerEnter;     // the front-most object under the pointer
    Ref<GameObject> pointerPress;     // the object that took the press (a down or click handler)
    Ref<GameObject> rawPointerPress;  // what was hit at the press
    Ref<GameObject> pointerDrag;      // the drag handler of the press
    Ref<GameObject> lastPress;
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;
    std::vector<Ref<GameObject>> hovered;  // objects the pointer is inside, innermost first
    bool eligibleForClick = false;
    bool dragging = false;
    // False lets a drag begin at the first movement (sliders do that).
    bool useDragThreshold = true;
    bool pressed = false;
    int clickCount = 0;
    double clickTime = 0;
    bool IsPointerMoving() const { return delta.sqrMagnitude() > 0; }
};

// Handler interfaces: a component implements the ones it wants; events go to the enabled components of the
// object that is hit, or of its nearest ancestor with such a handler.
class IPointerEnterHandler {
public:
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData& e) = 0;
};
class IPointerExitHandler {
public:
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& e) = 0;
};
class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& e) = 0;
};
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& e) = 0;
};
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& e) = 0;
};
class IInitializePotentialDragHandler {
public:
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData& e) = 0;
};
class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& e) = 0;
};
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& e) = 0;
};
class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& e) = 0;
};
class IDropHandler {
public:
    virtual ~IDropHandler() = default;
    virtual void OnDrop(PointerEventData& e) = 0;
};
class IScrollHandler {
public:
    virtual ~IScrollHandler() = default;
    virtual void OnScroll(PointerEventData& e) = 0;
};
class ISelectHandler {
public:
    virtual ~ISelectHandler() = default;
    virtual void OnSelect(BaseEventData& e) = 0;
};
class IDeselectHandler {
public:
    virtual ~IDeselectHandler() = default;
    virtual void OnDeselect(BaseEventData& e) = 0;
};

// Editing keys delivered to the selected object.
enum class EditKey { Backspace, Delete, Enter, Escape, Left, Right, Home, End };
// Keyboard text for the selected object (an input field).
class ITextInputHandler {
public:
    virtual ~ITextInputHandler() = default;
    virtual void OnTextInput(std::string_view utf8) = 0;
    virtual void OnEditKey(EditKey key) = 0;
};

struct ExecuteEvents {
    // Calls `fn` on every enabled handler of type H on `go`; true when there was one.
    template <class H, class F>
    static bool Execute(GameObject* go, F&& fn) {
        if (!go) return false;
        std::vector<H*> handlers;
        for (auto& c : go->components())
            if (auto* h = ComponentCast<H>(c.get()))
                if (c->isActiveAndEnabled()) handlers.push_back(h);
        Ref<GameObject> alive(go);
        for (H* h : handlers) {
            if (!alive) break;
            fn(*h);
        }
        return !handlers.empty();
    }
    template <class H>
    static bool CanHandle(const GameObject* go) {
        if (!go) return false;
        for (auto& c : go->components())
            if (ComponentCast<H>(c.get()) && c->isActiveAndEnabled()) return true;
        return false;
    }
    // The object or nearest ancestor with a handler of type H.
    template <class H>
    static GameObject* GetEventHandler(GameObject* go) {
        for (Transform* t = go ? go->transform() : nullptr; t; t = t->parent())
            if (CanHandle<H>(t->gameObject())) return t->gameObject();
        return nullptr;
    }
    // Executes on the first object from `go` up that handles H; returns that object.
    template <class H, class F>
    static GameObject* ExecuteHierarchy(GameObject* go, F&& fn) {
        GameObject* target = GetEventHandler<H>(go);
        if (target) Execute<H>(target, fn);
        return target;
    }
};

// The per-world router of pointer and keyboard input to widgets. Each frame (after input) it lays out the
// canvases, routes the mouse and every touch (through vk::Input), and hands typed text and editing keys to
// the selected object. Scripts and tests may also drive pointers directly (PointerDown/Move/Up), which
// routes at once, with the same hit rules.
class EventSystem : public EngineSystem {
public:
    static constexpr int kSystemOrder = OrderOf(FrameOrder::EventSystem);
    static constexpr int kMousePointerId = -1;

    // The current world's event system (created on first use).
    static EventSystem& current();

    // Widgets under a screen point (pixels, origin bottom-left), front-most first.
    static std::vector<RaycastResult> RaycastAll(Vector2 screenPoint);
    // True when the pointer (the mouse by default, or a finger id) is over a widget that takes hits.
    static bool IsPointerOverWidget(int pointerId = kMousePointerId);
    static bool IsPointerOverGameObject(int pointerId = kMousePointerId);
    // True when a widget that takes hits lies at a screen point.
    static bool IsPointOverWidget(Vector2 screenPoint);

    GameObject* currentSelectedGameObject() const { return selected_.get(); }
    void SetSelectedGameObject(GameObject* go);

    // Screen pixels a press must move before a drag begins.
    int pixelDragThreshold = 10;
    // Read vk::Input every frame (tests that drive pointers by hand may turn it off).
    bool readInput = true;

    // Direct pointer routing.
    void PointerDown(int pointerId, Vector2 screenPosition, PointerButton button = PointerButton::Left);
    void PointerMove(int pointerId, Vector2 screenPosition);
    void PointerUp(int pointerId, Vector2 screenPosition);
    void PointerScroll(int pointerId, Vector2 screenPosition, Vector2 scrollDelta);
    // A pointer that is gone (a lifted finger): leaves what it hovered.
    void PointerRemove(int pointerId);
    // Keyboard input for the selected object.
    void SubmitText(std::string_view utf8);
    void SubmitKey(EditKey key);

    // The live state of a pointer, or nullptr if it is unknown.
    const PointerEventData* pointer(int pointerId) const;

    void OnFrameStart() override;
    void OnAfterUpdate() override;
    void OnObjectDestroyed(GameObject* go) override;

    // Registry kept by canvases and selectables.
    void AddCanvas(Canvas* c);
    void RemoveCanvas(Canvas* c);
    const std::vector<Canvas*>& canvases() const { return canvases_; }
    void AddSelectable(Selectable* s);
    void RemoveSelectable(Selectable* s);
    long long NextCanvasSerial() { return ++canvasSerial_; }

private:
    PointerEventData& Data(int pointerId);
    void UpdateHover(PointerEventData& e, GameObject* newEnter);
    void ProcessDrag(PointerEventData& e);
    void Raycast(PointerEventData& e);
    void ReadInput();
    void ReadKeyboard();

    std::map<int, PointerEventData> pointers_;
    std::vector<int> liftedFingers_;
    Ref<GameObject> selected_;
    bool selectionGuard_ = false;
    std::vector<Canvas*> canvases_;
    std::vector<Selectable*> selectables_;
    std::vector<Selectable*> refreshing_;
    long long canvasSerial_ = 0;
    Vector2 lastMouse_{-1e9f, -1e9f};
    // Held editing keys repeat after a pause.
    int repeatKey_ = -1;
    double repeatAt_ = 0;
};

}  // namespace vk
