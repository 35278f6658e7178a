// Single-line input fields: focus, caret, validation of typed characters, and their edit events.
#include "engine/ui/InputField.h"

#include <SDL.h>

#include <cmath>

#include "engine/core/Time.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiFonts.h"
#include "engine/ui/UiInternal.h"
#include "engine/ui/UiPainter.h"

namespace vk {

namespace utf8 {

// Decodes the character at byte i and moves i past it. Needs i < s.size(). It advances by at least
// one byte whatever the input, so loops over a string end.
char32_t Next(std::string_view s, size_t& i) {
    // Plain char may be signed; without the cast, bytes from 0x80 up would turn negative and break
    // the range tests.
    const auto b = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char c = b(i);
    // The bounds check comes first, so a sequence cut off at the end of the string is not read
    // past it.
    auto cont = [&](size_t k) { return k < s.size() && (b(k) & 0xC0) == 0x80; };
    if (c < 0x80) {
        ++i;
        return c;
    }
    if ((c & 0xE0) == 0xC0 && cont(i + 1)) {
        char32_t cp = ((c & 0x1Fu) << 6) | (b(i + 1) & 0x3Fu);
        i += 2;
        return cp;
    }
    if ((c & 0xF0) == 0xE0 && cont(i + 1) && cont(i + 2)) {
        // The lead byte gives the top bits and each following byte six more: E2 82 AC becomes
        // 0x2000 + 0x80 + 0x2C = 0x20AC.
        char32_t cp = ((c & 0x0Fu) << 12) | ((b(i + 1) & 0x3Fu) << 6) | (b(i + 2) & 0x3Fu);
        i += 3;
        return cp;
    }
    if ((c & 0xF8) == 0xF0 && cont(i + 1) && cont(i + 2) && cont(i + 3)) {
        char32_t cp = ((c & 0x07u) << 18) | ((b(i + 1) & 0x3Fu) << 12) | ((b(i + 2) & 0x3Fu) << 6) | (b(i + 3) & 0x3Fu);
        i += 4;
        return cp;
    }
    // A byte that starts no complete sequence becomes one replacement character, and decoding
    // resumes at the next byte.
    ++i;
    return 0xFFFD;
}

int Length(std::string_view s) {
    int n = 0;
    for (size_t i = 0; i < s.size(); ++n) Next(s, i);
    return n;
}

// Turns a character index, as used by caret_, into a byte offset, as std::string needs. In "aéb",
// index 2 is byte 3. An index past the end gives the string's size, and a negative one gives 0.
size_t Offset(std::string_view s, int index) {
    size_t i = 0;
    for (int n = 0; n < index && i < s.size(); ++n) Next(s, i);
    return i;
}

// The reverse of Next(): 0xE9 is below 0x800, so it is written as C3 A9. The thresholds are the
// largest values that one, two and three bytes can hold.
void Append(std::string& s, char32_t cp) {
    if (cp < 0x80) {
        s += static_cast<char>(cp);
    } else if (cp < 0x800) {
        s += static_cast<char>(0xC0 | (cp >> 6));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        s += static_cast<char>(0xE0 | (cp >> 12));
        s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        s += static_cast<char>(0xF0 | (cp >> 18));
        s += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

}  // namespace utf8

namespace {
// On phones the system keyboard shows only while text input is on.
void SetPlatformTextInput(bool on) {
    // Desktops keep text input on for the whole game; turning it off would silence Input::inputString.
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0 || !SDL_HasScreenKeyboardSupport()) return;
    if (on)
        SDL_StartTextInput();
    else
        SDL_StopTextInput();
}
}  // namespace

// The label and placeholder are separate components, so they are brought in line with text_ here
// and again on enabling.
void InputField::Awake() {
    Selectable::Awake();
    UpdateLabel();
}

void InputField::OnEnable() {
    Selectable::OnEnable();
    UpdateLabel();
}

void InputField::OnDisable() {
    // Losing the object is losing the focus.
    DeactivateInputField();
    Selectable::OnDisable();
}

std::string InputField::displayText() const {
    if (contentType != ContentType::Password) return text_;
    // One asterisk per character, not per byte, so an "é" shows as one. PaintOverlay() relies on
    // this to use caret_ directly as a byte offset.
    return std::string(static_cast<size_t>(utf8::Length(text_)), '*');
}

void InputField::UpdateLabel() {
    if (Text* t = textComponent.get()) t->text = displayText();
    // The placeholder depends on the text alone, not on focus: it stays visible in an empty field
    // being edited.
    if (Graphic* p = placeholder.get()) p->SetEnabled(text_.empty());
}

// Rebuilds the value character by character, so malformed bytes are stored as replacement
// characters. Line breaks are dropped before the limit is counted: with a limit of 3, "a\nbcd"
// becomes "abc". Validate() is not applied to text set this way.
void InputField::SetTextInternal(const std::string& value, bool notify) {
    std::string v;
    int count = 0;
    for (size_t i = 0; i < value.size();) {
        const char32_t cp = utf8::Next(value, i);
        if (cp == '\n' || cp == '\r') continue;  // one line only
        if (characterLimit > 0 && count >= characterLimit) break;
        utf8::Append(v, cp);
        ++count;
    }
    // Compares the cleaned value, so setting the same text raises no event. This also ends the
    // recursion when a listener sets the text it was just given.
    if (v == text_) return;
    text_ = v;
    // A shorter text must not leave the caret past its end. While editing, the caret goes to the
    // end instead.
    caret_ = std::min(caret_, utf8::Length(text_));
    if (editing_) caret_ = utf8::Length(text_);
    UpdateLabel();
    // Comes last so that listeners find the text, caret and label already in agreement.
    if (notify) onValueChanged.Invoke(text_);
}

void InputField::SetCaretPosition(int pos) { caret_ = std::clamp(pos, 0, utf8::Length(text_)); }

void InputField::ActivateInputField() {
    // One press can arrive here through both OnSelect() and OnPointerDown(). The editing_ test
    // makes the second call do nothing, which keeps original_ as it was when editing began.
    if (editing_ || readOnly || !IsInteractable() || !isActiveAndEnabled()) return;
    editing_ = true;
    blinkStart_ = Time::unscaledTime();
    original_ = text_;
    caret_ = utf8::Length(text_);
    SetPlatformTextInput(true);
}

void InputField::DeactivateInputField() {
    if (!editing_) return;
    // Cleared before the event, so a listener that deactivates or deselects the field does not
    // raise onEndEdit again.
    editing_ = false;
    SetPlatformTextInput(false);
    onEndEdit.Invoke(text_);
}

void InputField::OnPointerDown(PointerEventData& e) {
    Selectable::OnPointerDown(e);
    if (e.button != PointerButton::Left || !IsInteractable()) return;
    if (EventSystem::current().currentSelectedGameObject() != gameObject())
        EventSystem::current().SetSelectedGameObject(gameObject());
    // Needed even after selecting: a field that is already selected but not being edited gets no
    // new selection from the lines above.
    ActivateInputField();
}

// Empty because editing already starts on the press.
void InputField::OnPointerClick(PointerEventData&) {}

void InputField::OnSelect(BaseEventData& e) {
    Selectable::OnSelect(e);
    ActivateInputField();
}

void InputField::OnDeselect(BaseEventData& e) {
    // Editing ends before the base class handles the deselection, so onEndEdit listeners run
    // first.
    DeactivateInputField();
    Selectable::OnDeselect(e);
}

// Returns the character to insert, which may differ from ch, or 0 to refuse it. It judges against
// text_ and caret_ as they are before insertion.
char32_t InputField::Validate(char32_t ch) const {
    if (ch < 0x20 || ch == 0x7F) return 0;
    switch (contentType) {
        case ContentType::IntegerNumber:
            if (ch == '-' && caret_ == 0 && text_.find('-') == std::string::npos) return ch;
            if (ch < '0' || ch > '9') return 0;
            // Nothing may be typed in front of a minus sign: a 7 at the start of "-5" would give
            // "7-5".
            if (caret_ == 0 && !text_.empty() && text_[0] == '-') return 0;
            break;
        case ContentType::DecimalNumber:
            if (ch == '-' && caret_ == 0 && text_.find('-') == std::string::npos) return ch;
            if (ch == '.' || ch == ',') {
                // At most one separator is kept, and a comma is stored as a point, so typing "1,5"
                // gives "1.5".
                if (text_.find('.') != std::string::npos) return 0;
                ch = '.';
                break;
            }
            if (ch < '0' || ch > '9') return 0;
            if (caret_ == 0 && !text_.empty() && text_[0] == '-') return 0;
            break;
        case ContentType::Alphanumeric:
            if (!((ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9'))) return 0;
            break;
        default:
            break;
    }
    // The custom hook runs after the built-in rules and sees the character as they left it; its
    // answer is final.
    if (onValidateInput) return onValidateInput(text_, caret_, ch);
    return ch;
}

// Ends a key edit. Callers must move caret_ first, because listeners run from here. Restarting the
// blink shows the caret at once.
void InputField::Edited(const std::string& before) {
    blinkStart_ = Time::unscaledTime();
    if (text_ == before) return;
    UpdateLabel();
    onValueChanged.Invoke(text_);
}

void InputField::OnTextInput(std::string_view s) {
    if (!editing_ || readOnly) return;
    // Each typed character is its own edit: value-changed follows every one. The caret's byte offset and
    // the length are carried from one character to the next and the label is redrawn once, so a long run
    // of text costs what its length does.
    size_t at = utf8::Offset(text_, caret_);
    int length = utf8::Length(text_);
    bool typed = false;
    // A listener may end the editing during the loop; the remaining characters are then dropped.
    for (size_t i = 0; i < s.size() && editing_;) {
        const char32_t raw = utf8::Next(s, i);
        const char32_t ch = Validate(raw);
        // A refused character is skipped and the rest still goes in: pasting "1a2" into an integer
        // field adds "12".
        if (!ch) continue;
        if (characterLimit > 0 && length >= characterLimit) break;
        std::string add;
        utf8::Append(add, ch);
        text_.insert(at, add);
        ++caret_;
        typed = true;
        // Taken after the insertion, so a different size once the event returns shows that a
        // listener changed the text and the carried offset and length no longer hold.
        const size_t expected = text_.size();
        blinkStart_ = Time::unscaledTime();
        onValueChanged.Invoke(text_);
        if (text_.size() == expected) {
            at += add.size();
            ++length;
        } else {  // a listener rewrote the text
            at = utf8::Offset(text_, caret_);
            length = utf8::Length(text_);
        }
    }
    if (typed) UpdateLabel();
}

void InputField::OnEditKey(EditKey key) {
    if (!editing_) return;
    const std::string before = text_;
    const int len = utf8::Length(text_);
    switch (key) {
        case EditKey::Backspace:
            if (readOnly || caret_ == 0) return;
            // Erases all bytes of the character before the caret. In "aé" with the caret at 2, the
            // offsets are 1 and 3, so two bytes go.
            text_.erase(utf8::Offset(text_, caret_ - 1), utf8::Offset(text_, caret_) - utf8::Offset(text_, caret_ - 1));
            --caret_;
            Edited(before);
            break;
        case EditKey::Delete:
            if (readOnly || caret_ >= len) return;
            // The caret stays where it is, as the following character moves up to it.
            text_.erase(utf8::Offset(text_, caret_), utf8::Offset(text_, caret_ + 1) - utf8::Offset(text_, caret_));
            Edited(before);
            break;
        case EditKey::Left:
            caret_ = std::max(0, caret_ - 1);
            break;
        case EditKey::Right:
            caret_ = std::min(len, caret_ + 1);
            break;
        case EditKey::Home:
            caret_ = 0;
            break;
        case EditKey::End:
            caret_ = len;
            break;
        case EditKey::Escape:
            if (restoreOriginalTextOnEscape && text_ != original_) {
                // Restoring raises onValueChanged before the onEndEdit below, which then receives
                // the original text.
                text_ = original_;
                Edited(before);
            }
            // Ending the edit before clearing the selection means OnDeselect() finds nothing left
            // to end, so onEndEdit is raised once.
            DeactivateInputField();
            if (EventSystem::current().currentSelectedGameObject() == gameObject())
                EventSystem::current().SetSelectedGameObject(nullptr);
            break;
        case EditKey::Enter: {
            DeactivateInputField();
            // Copied after onEndEdit, so a change made by its listeners is submitted, while one
            // made during the deselection is not. The order of events is end of edit, deselection,
            // submit.
            const std::string submitted = text_;
            if (EventSystem::current().currentSelectedGameObject() == gameObject())
                EventSystem::current().SetSelectedGameObject(nullptr);
            onSubmit.Invoke(submitted);
            break;
        }
    }
}

void InputField::PaintOverlay(UiPainter& p) {
    if (!editing_) return;
    float radius = 0;
    // Takes the corner radius of the background image so the focus outline follows its corners.
    // Other graphics get square ones.
    if (auto* img = dynamic_cast<Image*>(targetGraphic.get()); img && img->sprite) radius = img->sprite->cornerRadius;
    p.StrokeRect(p.rect(), focusColor, 2.0f, radius);
    Text* t = textComponent.get();
    if (!t || !t->isActiveAndEnabled()) return;
    if (caretBlinkRate > 0) {
        const double period = 1.0 / caretBlinkRate;
        // Visible for the first half of each period: a rate of 2 gives 0.25 s on and 0.25 s off,
        // counted from the last edit or activation.
        if (std::fmod(Time::unscaledTime() - blinkStart_, period) > period * 0.5) return;
    }
    const UiNode n = RectTransformUtility::Resolve(t->transform());
    // The caret is placed in the label's space, while the painter is set to the field's. The state
    // saved here is put back at the end; every early return comes before the switch.
    const UiMatrix saved = p.matrix();
    const Rect savedRect = p.rect();
    const float savedAlpha = p.alpha();
    p.SetNode(n.toScreen, n.rect, savedAlpha);
    // Laying out again gives the font size actually drawn, which best fit may have changed.
    const TextLayout layout = t->LayoutIn(n.rect);
    const std::string shown = displayText();
    const size_t off = contentType == ContentType::Password ? static_cast<size_t>(caret_) : utf8::Offset(shown, caret_);
    const bool bold = t->fontStyle == FontStyle::Bold;
    const float lineWidth = layout.lines.empty() ? 0.0f : layout.lines.front().width;
    const float prefix = UiFonts::MeasureWidth(std::string_view(shown).substr(0, off), layout.fontSize, bold);
    // The alignment is read as row times three plus column: 4 gives column 1 and row 1, the middle
    // centre.
    const int a = static_cast<int>(t->alignment);
    float x = n.rect.xMin();
    if (a % 3 == 1) x = n.rect.center().x - lineWidth * 0.5f;
    if (a % 3 == 2) x = n.rect.xMax() - lineWidth;
    float top = n.rect.yMax();
    if (a / 3 == 1) top = n.rect.center().y + layout.fontSize * 0.5f;
    if (a / 3 == 2) top = n.rect.yMin() + layout.fontSize;
    // The bar is slightly shorter than the line: with a font size of 20 and the top at 100 it runs
    // from 81 to 99. Its width grows with the font but never drops below 2 units.
    p.FillRect(Rect(x + prefix, top - layout.fontSize * 0.95f, std::max(2.0f, layout.fontSize * 0.08f),
                    layout.fontSize * 0.9f),
               caretColor);
    p.SetNode(saved, savedRect, savedAlpha);
}

}  // namespace vk
