// Drawable widgets: the Graphic base (colour, pointer hits, colour fades), sprites, images, raw images and text.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/ui/Layout.h"

namespace vk {

class Canvas;
class RectTransform;
class Texture;
class UiPainter;

// A texture as the interface draws it: an OpenGL texture name and its size in pixels. flipY for textures
// whose first row is the bottom one (render targets).
struct UiTexture {
    unsigned id = 0;
    int width = 0, height = 0;
    bool flipY = false;
    bool valid() const { return id != 0; }
    bool operator==(const UiTexture& o) const {
        return id == o.id && width == o.width && height == o.height && flipY == o.flipY;
    }
};

// What an image shows: a texture, or a shape drawn procedurally (crisp at any size). Shapes take the
// image's colour times a vertical gradient; line shapes (ring, check, cross, chevron) use `thickness`.
struct Sprite {
    enum class Shape { Rectangle, RoundedRect, Circle, Ring, Triangle, Chevron, Check, Cross, Texture };
    std::string name;
    Shape shape = Shape::Rectangle;
    // Rounded rectangles: corner radius in canvas units (clamped to half the shorter side).
    float cornerRadius = 0;
    // Line shapes: stroke width as a fraction of the shorter side.
    float thickness = 0.14f;
    Color gradientTop = Color::white();
    Color gradientBottom = Color::white();
    // An outline inside the edge, in canvas units; drawn over the fill.
    float borderWidth = 0;
    Color borderColor = Color::clear();
    UiTexture texture;
    // An engine texture, used instead of `texture` when set (its GPU name is looked up when drawn).
    std::shared_ptr<Texture> source;
    Rect uv{0, 0, 1, 1};

    static std::shared_ptr<Sprite> Make(Shape shape, float cornerRadius = 0);
    static std::shared_ptr<Sprite> FromTexture(UiTexture texture, std::string name = {});
    static std::shared_ptr<Sprite> FromTexture(std::shared_ptr<Texture> texture, std::string name = {});
    // The texture to draw: `source` if set, else `texture`.
    UiTexture resolvedTexture() const;
    Vector2 textureSize() const;
};
using SpritePtr = std::shared_ptr<const Sprite>;

// Base of everything that draws. A graphic that is active, enabled and a raycast target takes pointer hits
// over its rectangle (whatever its alpha), subject to canvas groups and masks.
class Graphic : public Component {
public:
    Color color = Color::white();
    bool raycastTarget = true;

    RectTransform* rectTransform() const;
    Canvas* canvas() const;

    // Colour fades run by selectables and toggles: a tint multiplied into the colour, and a separate alpha.
    // With duration 0 they apply at once. ignoreTimeScale: driven by unscaled time.
    void CrossFadeColor(Color target, float duration, bool ignoreTimeScale = true);
    void CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale = true);
    Color currentTint() const;
    float currentFadeAlpha() const;
    // The colour as drawn before canvas-group alpha: colour × tint × fade alpha.
    Color drawColor() const;

    // Finer hit test within the rectangle (a circle, say); the rectangle test has already passed.
    virtual bool IsRaycastLocationValid(Vector2 screenPoint) const { return true; }
    // Drawing: the painter's space is this widget's own space (canvas units, origin at the pivot, y up).
    virtual void OnPaint(UiPainter& painter) {}

    bool wantsFrameCallbacks() const override { return false; }

private:
    struct Fade {
        Color from = Color::white(), to = Color::white();
        double start = 0;
        float duration = 0;
        bool unscaled = true;
    };
    static float Progress(const Fade& f);
    Fade tint_;
    Fade alpha_;
};

class Image : public Graphic, public ILayoutElement {
public:
    enum class Type { Simple, Sliced, Tiled, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };
    // fillOrigin: Horizontal 0 left, 1 right; Vertical 0 bottom, 1 top; Radial360 0 bottom, 1 right, 2 top, 3 left.

    SpritePtr sprite;
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    float fillAmount = 1;
    bool fillClockwise = true;
    int fillOrigin = 0;
    bool preserveAspect = false;

    // Textured sprites report their pixel size; shapes have no size of their own.
    float preferredWidth() const override;
    float preferredHeight() const override;
    float minWidth() const override { return 0; }
    float minHeight() const override { return 0; }
    bool IsRaycastLocationValid(Vector2 screenPoint) const override;
    void OnPaint(UiPainter& painter) override;
};

// A whole texture (a render target, a video frame) with a rectangle of it to show. Without a texture it
// draws as a plain rectangle of its colour.
class RawImage : public Graphic, public ILayoutElement {
public:
    UiTexture texture;
    // An engine texture (Texture2D, RenderTexture), used instead of `texture` when set.
    std::shared_ptr<Texture> source;
    Rect uvRect{0, 0, 1, 1};
    UiTexture resolvedTexture() const;
    float preferredWidth() const override;
    float preferredHeight() const override;
    void OnPaint(UiPainter& painter) override;
};

// Components that draw over their object's subtree after it has been drawn (a caret, a scroll indicator).
class IPaintOverlay {
public:
    virtual ~IPaintOverlay() = default;
    virtual void PaintOverlay(UiPainter& painter) = 0;
};

enum class FontStyle { Normal, Bold };
enum class HorizontalWrapMode { Wrap, Overflow };
enum class VerticalWrapMode { Truncate, Overflow };

// One line of laid-out text: bytes [begin, end) of the string and its width in canvas units.
struct TextLine {
    size_t begin = 0, end = 0;
    float width = 0;
};
struct TextLayout {
    float fontSize = 0;
    float lineHeight = 0;
    std::vector<TextLine> lines;  // only the lines that fit (when truncating)
    float width = 0;              // of the widest line
    float height = 0;             // of all the lines
};

// Text in one font family (DejaVu Sans, regular or bold). fontSize is the line height in canvas units.
// Lines break at "\n" and, when wrapping, between words (a word wider than the box breaks between letters).
class Text : public Graphic, public ILayoutElement {
public:
    std::string text;
    float fontSize = 28;
    FontStyle fontStyle = FontStyle::Normal;
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    float lineSpacing = 1;
    // Shrinks (never grows beyond resizeTextMaxSize) so the text fits its rectangle.
    bool resizeTextForBestFit = false;
    float resizeTextMinSize = 10;
    float resizeTextMaxSize = 40;

    // The text laid out in the current rectangle (or in `rect`). The first line always shows; with
    // truncation, further lines only while they fit.
    TextLayout Layout() const;
    TextLayout LayoutIn(const Rect& rect) const;
    // Unwrapped extent: the widest line, and the height of all lines.
    float preferredWidth() const override;
    // Height of the text wrapped at the current width.
    float preferredHeight() const override;
    float minWidth() const override { return 0; }
    float minHeight() const override { return 0; }
    void OnPaint(UiPainter& painter) override;
};

// A soft drop shadow (blur > 0) or a hard offset copy, drawn under the graphic of its object.
class Shadow : public Component {
public:
    Color effectColor{0, 0, 0, 0.5f};
    Vector2 effectDistance{2, -2};
    // Softness in canvas units (images); text shadows are hard-edged.
    float blur = 0;
    // Grows the shadow's shape beyond the graphic (a glow around a button, say).
    float spread = 0;
    bool useGraphicAlpha = true;
    bool wantsFrameCallbacks() const override { return false; }
};

// Text drawn with copies at ±effectDistance around it: an outline.
class Outline : public Shadow {};

}  // namespace vk
