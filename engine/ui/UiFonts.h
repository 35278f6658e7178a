// The interface's fonts (DejaVu Sans regular and bold at a few sizes, in one atlas) and text measurement.
#pragma once
#include <string>
#include <string_view>

#include "engine/ui/Graphic.h"

struct ImFont;
struct ImFontAtlas;

namespace vk {

// The atlas is built on the CPU at first use, so headless runs measure text exactly as windowed ones draw it.
struct UiFonts {
    static ImFontAtlas* atlas();
    // The font that draws best at a pixel size: the smallest base size at least as large, or the largest.
    static ImFont* ForPixelSize(float pixelSize, bool bold);
    // As ForPixelSize, but never a font that lacks one of the text's characters.
    static ImFont* ForText(std::string_view text, float pixelSize, bool bold);
    // Width of one line in canvas units at a font size (line height) in canvas units.
    static float MeasureWidth(std::string_view text, float size, bool bold);
    // Breaks text into lines: at "\n", and (maxWidth >= 0) between words to stay within maxWidth. With
    // maxHeight >= 0, only the lines that fit entirely are kept.
    static TextLayout Layout(const std::string& text, float size, bool bold, float lineSpacing, float maxWidth,
                             float maxHeight);
    // The DejaVu files were found (otherwise ImGui's built-in font stands in).
    static bool haveDejaVu();
};

}  // namespace vk
