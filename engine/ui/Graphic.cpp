// Graphics: colour fades, sprites, images (with fills), raw images and text, and how each paints itself.
#include "engine/ui/Graphic.h"

#include <cmath>

#include "engine/core/World.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiFonts.h"
#include "engine/ui/UiPainter.h"

namespace vk {

// Sprites from here carry no texture. Fields not passed in keep their struct defaults, such as a
// white gradient and no border, so the caller sets anything else on the returned object before
// sharing it as a SpritePtr.
std::shared_ptr<Sprite> Sprite::Make(Shape shape, float cornerRadius) {
    auto s = std::make_shared<Sprite>();
    s->shape = shape;
    s->cornerRadius = cornerRadius;
    return s;
}

// Stores just the texture's id, size and flip flag. Nothing here owns the GL texture, so it has to
// outlive the sprite by other means.
std::shared_ptr<Sprite> Sprite::FromTexture(UiTexture texture, std::string name) {
    auto s = std::make_shared<Sprite>();
    s->shape = Shape::Texture;
    s->texture = texture;
    s->name = std::move(name);
    return s;
}

// Shares ownership, so the engine texture lives at least as long as the sprite. The `texture`
// field stays empty because `source` takes precedence over it.
std::shared_ptr<Sprite> Sprite::FromTexture(std::shared_ptr<Texture> texture, std::string name) {
    auto s = std::make_shared<Sprite>();
    s->shape = Shape::Texture;
    s->source = std::move(texture);
    s->name = std::move(name);
    return s;
}

namespace {
// Engine textures keep their bottom row first, so texture coordinates map straight through.
UiTexture FromEngine(const Texture& t) { return {t.nativeTextureId(), t.width(), t.height(), true}; }
}  // namespace

// Builds a fresh UiTexture on each call when `source` is set, so a changed native id or size is
// picked up without touching the sprite.
UiTexture Sprite::resolvedTexture() const { return source ? FromEngine(*source) : texture; }

// Must choose between `source` and `texture` the same way resolvedTexture() does, or the aspect
// ratio would be worked out for a different texture than the one drawn. Without either, the size
// is 0 by 0.
Vector2 Sprite::textureSize() const {
    if (source) return {static_cast<float>(source->width()), static_cast<float>(source->height())};
    return {static_cast<float>(texture.width), static_cast<float>(texture.height)};
}

UiTexture RawImage::resolvedTexture() const { return source ? FromEngine(*source) : texture; }
float RawImage::preferredWidth() const {
    return source ? static_cast<float>(source->width()) : static_cast<float>(texture.width);
}
float RawImage::preferredHeight() const {
    return source ? static_cast<float>(source->height()) : static_cast<float>(texture.height);
}

// ---------------------------------------------------------------- Graphic

RectTransform* Graphic::rectTransform() const { return ui::RectOf(gameObject()); }
// Needs a RectTransform on the object, as the result of rectTransform() is dereferenced directly.
Canvas* Graphic::canvas() const { return rectTransform()->canvas(); }

float Graphic::Progress(const Fade& f) {
    if (f.duration <= 0 || !World::Exists()) return 1;
    const TimeState& t = World::Get().time();
    // Has to read the same clock that set `start` in the CrossFade methods. Scaled and unscaled
    // time drift apart as soon as the time scale is not 1.
    const double now = f.unscaled ? t.unscaledTime : t.time;
    return Mathf::Clamp01(static_cast<float>((now - f.start) / f.duration));
}

Color Graphic::currentTint() const { return Color::Lerp(tint_.from, tint_.to, Progress(tint_)); }
float Graphic::currentFadeAlpha() const { return Mathf::Lerp(alpha_.from.a, alpha_.to.a, Progress(alpha_)); }

// The tint's own alpha counts as well as the separate fade: colour alpha 0.8, tint alpha 0.5 and
// fade alpha 0.5 draw at 0.2.
Color Graphic::drawColor() const {
    Color c = color * currentTint();
    c.a *= currentFadeAlpha();
    return c;
}

void Graphic::CrossFadeColor(Color target, float duration, bool ignoreTimeScale) {
    const Color now = currentTint();
    // Both tests are needed. A fade that is just leaving `target` still shows that colour but is
    // heading elsewhere, so it has to be replaced.
    if (now == target && tint_.to == target) return;
    // Starting from the tint as shown now, not from the old end colour, lets a new fade interrupt
    // a running one without a jump.
    tint_.from = now;
    tint_.to = target;
    tint_.duration = duration;
    tint_.unscaled = ignoreTimeScale;
    if (World::Exists()) tint_.start = ignoreTimeScale ? World::Get().time().unscaledTime : World::Get().time().time;
}

// Reuses the Fade struct for a single number: currentFadeAlpha() reads the `a` components alone,
// so the white is filler. Like the tint, it starts from the value currently shown.
void Graphic::CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale) {
    const float now = currentFadeAlpha();
    alpha_.from = Color(1, 1, 1, now);
    alpha_.to = Color(1, 1, 1, alpha);
    alpha_.duration = duration;
    alpha_.unscaled = ignoreTimeScale;
    if (World::Exists()) alpha_.start = ignoreTimeScale ? World::Get().time().unscaledTime : World::Get().time().time;
}

// ---------------------------------------------------------------- shadows

namespace {

// Calls fn for each enabled Shadow on the graphic's object, in component order. Outline derives
// from Shadow, so outlines arrive here too and the callback has to tell them apart.
template <class F>
void ForShadows(const Graphic* g, F&& fn) {
    for (auto& c : g->gameObject()->components())
        if (auto* s = ComponentCast<Shadow>(c.get()))
            if (s->enabled()) fn(*s);
}

// With useGraphicAlpha the shadow fades along with its graphic: an effect alpha of 0.5 under a
// graphic at 0.4 gives 0.2.
Color ShadowColor(const Shadow& s, Color graphicColor) {
    Color c = s.effectColor;
    if (s.useGraphicAlpha) c.a *= graphicColor.a;
    return c;
}

// Moves the rectangle by d and widens it by `grow` on every side. With x 0, width 100, d.x 2 and
// grow 3, the result starts at -1 and is 106 wide.
Rect Offset(const Rect& r, Vector2 d, float grow = 0) {
    return Rect(r.x + d.x - grow, r.y + d.y - grow, r.width + 2 * grow, r.height + 2 * grow);
}

}  // namespace

// ---------------------------------------------------------------- Image

float Image::preferredWidth() const {
    return sprite && sprite->shape == Sprite::Shape::Texture ? sprite->textureSize().x : 0.0f;
}
float Image::preferredHeight() const {
    return sprite && sprite->shape == Sprite::Shape::Texture ? sprite->textureSize().y : 0.0f;
}

bool Image::IsRaycastLocationValid(Vector2 screenPoint) const {
    // Circles and rings get the finer test; for other shapes, or no sprite, the rectangle test
    // already passed is enough.
    if (!sprite || (sprite->shape != Sprite::Shape::Circle && sprite->shape != Sprite::Shape::Ring)) return true;
    const UiNode n = RectTransformUtility::Resolve(transform());
    UiMatrix inv;
    // A transform that cannot be inverted, such as one scaled to zero, has no local point to test,
    // so it takes no hits.
    if (!n.toScreen.Inverse(inv)) return false;
    const Vector2 p = inv.Apply(screenPoint);
    const Vector2 c = n.rect.center();
    const float rx = n.rect.width * 0.5f, ry = n.rect.height * 0.5f;
    if (rx <= 0 || ry <= 0) return false;
    // Dividing by the half sizes turns the ellipse into a unit circle. In a 100 by 50 rectangle, a
    // point (30, 15) from the centre gives 0.36 + 0.36 and hits, while (40, 20) gives 1.28 and
    // misses. The hole of a ring counts as a hit.
    const float dx = (p.x - c.x) / rx, dy = (p.y - c.y) / ry;
    return dx * dx + dy * dy <= 1.0f;
}

void Image::OnPaint(UiPainter& p) {
    Rect r = p.rect();
    // Stands in for a missing sprite, so an Image without one paints as a plain white rectangle
    // times its colour.
    static const Sprite plain;
    const Sprite& s = sprite ? *sprite : plain;
    const Vector2 texSize = s.textureSize();
    if (preserveAspect && s.shape == Sprite::Shape::Texture && texSize.x > 0 && texSize.y > 0) {
        const float aspect = texSize.x / texSize.y;
        // Shrinks the longer direction and centres the result. A 200 by 100 texture in a 300 by
        // 100 rectangle becomes 200 wide, moved in by 50; in a 100 by 100 one it becomes 50 high,
        // moved up by 25. The tiny minimum avoids dividing by a zero height.
        if (r.width / std::max(r.height, 1e-6f) > aspect) {
            const float w = r.height * aspect;
            r = Rect(r.x + (r.width - w) * 0.5f, r.y, w, r.height);
        } else {
            const float h = r.width / aspect;
            r = Rect(r.x, r.y + (r.height - h) * 0.5f, r.width, h);
        }
    }
    const Color c = drawColor();
    // Returns before the shadows, so a fully transparent image casts none, even when a shadow
    // ignores the graphic's alpha.
    if (c.a <= 0) return;
    // A straight fill casts its shadow from the filled part only.
    Rect shadowRect = r;
    // A width of 200 filled to 0.25 leaves a shadow 50 wide, moved to the right edge when
    // fillOrigin is 1. A radial fill keeps the whole rectangle.
    if (type == Type::Filled && fillMethod != FillMethod::Radial360) {
        const float a = Mathf::Clamp01(fillAmount);
        if (fillMethod == FillMethod::Horizontal) {
            shadowRect.width = r.width * a;
            if (fillOrigin == 1) shadowRect.x = r.xMax() - shadowRect.width;
        } else {
            shadowRect.height = r.height * a;
            if (fillOrigin == 1) shadowRect.y = r.yMax() - shadowRect.height;
        }
    }
    ForShadows(this, [&](const Shadow& sh) {
        const Color sc = ShadowColor(sh, c);
        const float radius = s.shape == Sprite::Shape::Circle ? std::min(r.width, r.height) * 0.5f : s.cornerRadius;
        if (shadowRect.width <= 0 || shadowRect.height <= 0) return;
        if (sh.blur > 0 || sh.spread > 0)
            p.SoftRect(Offset(shadowRect, sh.effectDistance, sh.spread),
                       std::min(radius, std::min(shadowRect.width, shadowRect.height) * 0.5f) + sh.spread, sh.blur, sc);
        else {
            // The sprite is shared and const, so the changes go into a copy. Without the white
            // gradient and the removed border, the image's own colours would show in its shadow.
            Sprite flat = s;
            flat.gradientTop = flat.gradientBottom = Color::white();
            flat.borderWidth = 0;
            p.Shape(Offset(shadowRect, sh.effectDistance), flat, sc);
        }
    });
    // A fill of 1 or more takes the ordinary path, as nothing is cut away.
    if (type == Type::Filled && fillAmount < 1)
        p.FilledShape(r, s, c, fillMethod, Mathf::Clamp01(fillAmount), fillOrigin, fillClockwise);
    else
        p.Shape(r, s, c);
}

void RawImage::OnPaint(UiPainter& p) {
    const Color c = drawColor();
    if (c.a <= 0) return;
    const UiTexture tex = resolvedTexture();
    if (!tex.valid()) {
        p.FillRect(p.rect(), c);
        return;
    }
    p.Texture(p.rect(), tex, uvRect, c);
}

// ---------------------------------------------------------------- Text

TextLayout Text::LayoutIn(const Rect& r) const {
    const bool bold = fontStyle == FontStyle::Bold;
    // A limit of -1 means none: lines then break just at newlines, or no line is dropped for
    // height.
    const float maxW = horizontalOverflow == HorizontalWrapMode::Wrap ? r.width : -1.0f;
    const float maxH = verticalOverflow == VerticalWrapMode::Truncate ? r.height : -1.0f;
    if (resizeTextForBestFit && !text.empty()) {
        // The largest whole size that fits, searched between the limits.
        int lo = static_cast<int>(std::floor(resizeTextMinSize)), hi = static_cast<int>(std::floor(resizeTextMaxSize));
        if (hi < lo) hi = lo;
        // Measures with no height limit; a truncated layout would leave out the lines that do not
        // fit and hide the overflow. The 0.01 absorbs rounding.
        auto fits = [&](int size) {
            TextLayout l = UiFonts::Layout(text, static_cast<float>(size), bold, lineSpacing, maxW, -1);
            return l.height <= r.height + 0.01f && l.width <= r.width + 0.01f;
        };
        // Stays at the minimum when no size fits, and the final layout may then be truncated.
        int best = lo;
        // Binary search, relying on text that fits at one size also fitting at smaller ones.
        // Between 10 and 40 it tries 25, then 33 if that fits or 17 if not.
        while (lo <= hi) {
            const int mid = (lo + hi) / 2;
            if (fits(mid)) {
                best = mid;
                lo = mid + 1;
            } else {
                hi = mid - 1;
            }
        }
        return UiFonts::Layout(text, static_cast<float>(best), bold, lineSpacing, maxW, maxH);
    }
    return UiFonts::Layout(text, fontSize, bold, lineSpacing, maxW, maxH);
}

TextLayout Text::Layout() const { return LayoutIn(rectTransform()->rect()); }

float Text::preferredWidth() const {
    if (text.empty()) return 0;
    return UiFonts::Layout(text, fontSize, fontStyle == FontStyle::Bold, lineSpacing, -1, -1).width;
}

// Depends on the rectangle's current width when wrapping, so the width has to be settled before
// this is asked for.
float Text::preferredHeight() const {
    if (text.empty()) return 0;
    const float maxW = horizontalOverflow == HorizontalWrapMode::Wrap ? rectTransform()->rect().width : -1.0f;
    return UiFonts::Layout(text, fontSize, fontStyle == FontStyle::Bold, lineSpacing, maxW, -1).height;
}

void Text::OnPaint(UiPainter& p) {
    if (text.empty()) return;
    const Color c = drawColor();
    if (c.a <= 0) return;
    const Rect r = p.rect();
    const TextLayout layout = LayoutIn(r);
    const bool bold = fontStyle == FontStyle::Bold;
    // Shadows go first so that the text lands on top. They reuse its layout, which keeps the line
    // breaks identical.
    ForShadows(this, [&](const Shadow& sh) {
        const Color sc = ShadowColor(sh, c);
        const Vector2 d = sh.effectDistance;
        if (ComponentCast<Outline>(&sh)) {
            // Four diagonal copies, one for each combination of signs, surround the glyphs.
            const Vector2 offsets[4] = {{d.x, d.y}, {-d.x, d.y}, {d.x, -d.y}, {-d.x, -d.y}};
            for (const Vector2& o : offsets) p.TextBlock(text, layout, r, alignment, bold, sc, o);
        } else {
            p.TextBlock(text, layout, r, alignment, bold, sc, d);
        }
    });
    p.TextBlock(text, layout, r, alignment, bold, c);
}

}  // namespace vk
