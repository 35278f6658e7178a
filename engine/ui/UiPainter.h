// The drawing surface widgets paint on: shapes, gradients, soft shadows, textures and text, in a widget's own space.
#pragma once
#include <functional>
#include <string_view>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

struct ImDrawList;

namespace vk {

// Wraps one Dear ImGui draw list. Coordinates given to it are in the current node's space (canvas units, y up);
// it maps them to screen pixels and flips to ImGui's y-down. Colours are multiplied by the node's alpha.
class UiPainter {
public:
    UiPainter(ImDrawList* drawList, float screenWidth, float screenHeight);

    // The node being painted: its map to the screen, its rectangle and its canvas-group alpha.
    // toScreen maps to screen pixels; the painter applies its own pre-scale on top (screenshots drawn at a
    // multiple of the window's size).
    void SetNode(const UiMatrix& toScreen, const Rect& rect, float alpha);
    void SetPreScale(float s) { preScale_ = s; }
    float preScale() const { return preScale_; }
    // The node's map as given to SetNode (without the pre-scale).
    const UiMatrix& matrix() const { return given_; }
    const Rect& rect() const { return rect_; }
    float alpha() const { return alpha_; }
    // Screen pixels per canvas unit along the local axes (their mean).
    float pixelScale() const;

    // A sprite's shape (rectangle, rounded rectangle, circle, ...) with its gradient and border.
    void Shape(const Rect& r, const Sprite& sprite, Color color);
    // The part of a shape left by a fill amount (horizontal, vertical or radial).
    void FilledShape(const Rect& r, const Sprite& sprite, Color color, Image::FillMethod method, float amount,
                     int origin, bool clockwise);
    // A rounded rectangle whose edge fades out over `blur` units: shadows and glows.
    void SoftRect(const Rect& r, float radius, float blur, Color color);
    void FillRect(const Rect& r, Color color, float radius = 0);
    void FillGradient(const Rect& r, Color top, Color bottom, float radius = 0);
    void StrokeRect(const Rect& r, Color color, float thickness, float radius = 0);
    void FillCircle(Vector2 center, float radius, Color color);
    void StrokeCircle(Vector2 center, float radius, Color color, float thickness);
    void Line(Vector2 a, Vector2 b, Color color, float thickness);
    void Polyline(const std::vector<Vector2>& points, Color color, float thickness, bool closed);
    // A convex polygon with a colour per point (from a function of the point).
    void FillConvex(const std::vector<Vector2>& points, const std::function<Color(Vector2)>& colorAt);
    void Texture(const Rect& r, const UiTexture& texture, const Rect& uv, Color color, float radius = 0);
    // Laid-out text in rectangle `r` with the given alignment.
    void TextBlock(const std::string& text, const TextLayout& layout, const Rect& r, TextAnchor alignment, bool bold,
                   Color color, Vector2 offset = {});
    // One line with its top-left corner at `topLeft`.
    void TextLine(std::string_view text, Vector2 topLeft, float size, bool bold, Color color);

    // Clips what follows to a screen rectangle (intersected with the clip in force).
    void PushClip(const Rect& screenRect);
    void PopClip();

    ImDrawList* drawList() const { return dl_; }

private:
    struct P {
        float x, y;
    };
    P ToScreen(Vector2 local) const;
    unsigned Col(Color c) const;
    void ConvexFan(const std::vector<P>& pts, const std::vector<unsigned>& cols, float feather,
                   const std::vector<unsigned>* outerCols = nullptr);
    void ShapePoints(const Rect& r, Sprite::Shape shape, float radius, std::vector<Vector2>& out) const;
    void LineShape(const Rect& r, const Sprite& sprite, Color color);

    ImDrawList* dl_;
    float screenW_, screenH_;
    UiMatrix m_;
    UiMatrix given_;
    float preScale_ = 1;
    Rect rect_;
    float alpha_ = 1;
    int clipDepth_ = 0;
};

}  // namespace vk
