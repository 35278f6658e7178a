// Single-line text entry: focus by press, typed text and editing keys, value-changed and end-edit events.
#pragma once
#include <functional>
#include <string>

#include "engine/core/Event.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"

namespace vk {

class Text;

// A press focuses the field; typed text and editing keys then go to it. onValueChanged is raised on every
// edit that changes the text; onEndEdit once when the player finishes: Enter, Escape (which first restores the
// text the edit began with), or focus lost (a press elsewhere, deactivation). Setting the text from code raises
// onValueChanged (SetTextWithoutNotify does not) and never onEndEdit.
class InputField : public Selectable, public IPointerClickHandler, public ITextInputHandler, public IPaintOverlay {
public:
    enum class ContentType { Standard, IntegerNumber, DecimalNumber, Alphanumeric, Password };

    Ref<Text> textComponent;
    Ref<Graphic> placeholder;
    // Characters (not bytes); 0 = no limit.
    int characterLimit = 0;
    ContentType contentType = ContentType::Standard;
    bool readOnly = false;
    // Escape puts back the text the edit began with.
    bool restoreOriginalTextOnEscape = true;
    Color caretColor{1, 1, 1, 0.9f};
    float caretBlinkRate = 0.85f;
    // Optional filter: returns the character to insert for one typed character, or 0 to drop it.
    std::function<char32_t(const std::string& text, int caret, char32_t ch)> onValidateInput;

    Event<const std::string&> onValueChanged;
    Event<const std::string&> onEndEdit;
    // Enter (after onEndEdit).
    Event<const std::string&> onSubmit;

    const std::string& text() const { return text_; }
    void SetText(const std::string& value) { SetTextInternal(value, true); }
    void SetTextWithoutNotify(const std::string& value) { SetTextInternal(value, false); }
    bool isFocused() const { return editing_; }
    // Caret position in characters.
    int caretPosition() const { return caret_; }
    void SetCaretPosition(int pos);
    // The text as shown (stars for passwords).
    std::string displayText() const;

    void ActivateInputField();
    void DeactivateInputField();

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerClick(PointerEventData& e) override;
    void OnSelect(BaseEventData& e) override;
    void OnDeselect(BaseEventData& e) override;
    void OnTextInput(std::string_view utf8) override;
    void OnEditKey(EditKey key) override;
    // The caret and a focus outline.
    void PaintOverlay(UiPainter& painter) override;
    Color focusColor{0.22f, 0.78f, 1.0f, 0.9f};

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void SetTextInternal(const std::string& value, bool notify);
    void Edited(const std::string& before);
    char32_t Validate(char32_t ch) const;
    void UpdateLabel();
    std::string text_;
    std::string original_;
    int caret_ = 0;
    bool editing_ = false;
    double blinkStart_ = 0;
};

// UTF-8 helpers for text editing.
namespace utf8 {
int Length(std::string_view s);
// Byte offset of character `index` (clamped to the end).
size_t Offset(std::string_view s, int index);
void Append(std::string& s, char32_t cp);
// Decodes one code point at byte `i` and advances `i`; invalid bytes read as U+FFFD.
char32_t Next(std::string_view s, size_t& i);
}  // namespace utf8

}  // namespace vk
