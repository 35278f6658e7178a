// The shared font atlas (DejaVu Sans at a few sizes) and line breaking measured with it.
#include "engine/ui/UiFonts.h"

#include <imgui.h>

#include <array>
#include <cmath>
#include <memory>

#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/ui/InputField.h"

namespace vk {

namespace {

constexpr const char* kRegularPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kBoldPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

// Latin, Greek (the φ and λ of coordinates), punctuation, arrows and the few symbols read-outs use (°, ±, ×, ≈,
// ∞, ✓, ✕, ★, ▲, ▼, ●).
const ImWchar kRanges[] = {
    0x0020, 0x017F, 0x0370, 0x03FF, 0x2010, 0x2027, 0x2030, 0x203A, 0x20AC, 0x20AC, 0x2122, 0x2122, 0x2190, 0x2199,
    0x2212, 0x2212, 0x221E, 0x221E, 0x2248, 0x2248, 0x2260, 0x2265, 0x25B2, 0x25B2, 0x25BA, 0x25BA,
    0x25BC, 0x25BC, 0x25C4, 0x25C4, 0x25CF, 0x25CF, 0x2605, 0x2606, 0x2713, 0x2717, 0,
};
// Title sizes only need plain Latin.
const ImWchar kTitleRanges[] = {0x0020, 0x00FF, 0x2013, 0x2014, 0x2190, 0x2193, 0};
const ImWchar kHeadlineRanges[] = {0x0020, 0x007E, 0x00B0, 0x00B0, 0x00B7, 0x00B7, 0};

struct BaseSize {
    float pixels;
    int oversample;
    const ImWchar* ranges;
};
constexpr std::array<BaseSize, 5> kSizes = {
    {{20, 2, kRanges}, {34, 1, kRanges}, {56, 1, kRanges}, {84, 1, kTitleRanges}, {132, 1, kHeadlineRanges}}};
// Measurements use one base font for every size, so layout never depends on which font draws it.
constexpr int kMeasureIndex = 1;

struct Atlas {
    std::unique_ptr<ImFontAtlas> atlas;
    ImFont* fonts[2][kSizes.size()] = {};
    bool dejaVu = false;
};

Atlas& Get() {
    static Atlas a;
    if (a.atlas) return a;
    a.atlas = std::make_unique<ImFontAtlas>();
    a.atlas->TexDesiredWidth = 2048;
    const bool have = Files::Exists(kRegularPath) && Files::Exists(kBoldPath);
    a.dejaVu = have;
    for (int style = 0; style < 2; ++style) {
        for (size_t i = 0; i < kSizes.size(); ++i) {
            ImFontConfig cfg;
            cfg.OversampleH = kSizes[i].oversample;
            cfg.OversampleV = 1;
            cfg.PixelSnapH = false;
            cfg.SizePixels = kSizes[i].pixels;
            if (have)
                a.fonts[style][i] = a.atlas->AddFontFromFileTTF(style ? kBoldPath : kRegularPath, kSizes[i].pixels,
                                                                &cfg, kSizes[i].ranges);
            // A file that would not load (or no file at all) leaves ImGui's built-in font in its place.
            if (!a.fonts[style][i]) a.fonts[style][i] = a.atlas->AddFontDefault(&cfg);
        }
    }
    if (!have) Log::Warning("DejaVu fonts not found; the interface uses the built-in font");
    a.atlas->Build();
    return a;
}

float Advance(ImFont* f, char32_t cp, float scale) {
    const ImWchar c = cp <= 0xFFFF ? static_cast<ImWchar>(cp) : static_cast<ImWchar>(0xFFFD);
    return f->GetCharAdvance(c) * scale;
}

}  // namespace

ImFontAtlas* UiFonts::atlas() { return Get().atlas.get(); }
bool UiFonts::haveDejaVu() { return Get().dejaVu; }

ImFont* UiFonts::ForPixelSize(float pixelSize, bool bold) {
    Atlas& a = Get();
    const int style = bold ? 1 : 0;
    for (size_t i = 0; i < kSizes.size(); ++i)
        if (kSizes[i].pixels >= pixelSize * 0.92f) return a.fonts[style][i];
    return a.fonts[style][kSizes.size() - 1];
}

ImFont* UiFonts::ForText(std::string_view text, float pixelSize, bool bold) {
    Atlas& a = Get();
    const int style = bold ? 1 : 0;
    size_t first = kSizes.size() - 1;
    for (size_t i = 0; i < kSizes.size(); ++i)
        if (kSizes[i].pixels >= pixelSize * 0.92f) {
            first = i;
            break;
        }
    // Large sizes hold fewer characters: step down to a font that has every one of them.
    for (size_t i = first + 1; i-- > 0;) {
        ImFont* f = a.fonts[style][i];
        bool all = true;
        for (size_t k = 0; k < text.size() && all;) {
            const char32_t cp = utf8::Next(text, k);
            if (cp >= 0x20 && cp <= 0xFFFF && !f->FindGlyphNoFallback(static_cast<ImWchar>(cp))) all = false;
        }
        if (all) return f;
    }
    return a.fonts[style][first];
}

float UiFonts::MeasureWidth(std::string_view text, float size, bool bold) {
    ImFont* f = Get().fonts[bold ? 1 : 0][kMeasureIndex];
    const float scale = size / f->FontSize;
    float w = 0, best = 0;
    size_t i = 0;
    while (i < text.size()) {
        const char32_t cp = utf8::Next(text, i);
        if (cp == '\n') {
            best = std::max(best, w);
            w = 0;
            continue;
        }
        w += Advance(f, cp, scale);
    }
    return std::max(best, w);
}

TextLayout UiFonts::Layout(const std::string& text, float size, bool bold, float lineSpacing, float maxWidth,
                           float maxHeight) {
    TextLayout out;
    out.fontSize = size;
    out.lineHeight = size * lineSpacing;
    ImFont* f = Get().fonts[bold ? 1 : 0][kMeasureIndex];
    const float scale = size / f->FontSize;
    const std::string_view s(text);

    auto push = [&](size_t b, size_t e, float w) {
        out.lines.push_back({b, e, w});
        out.width = std::max(out.width, w);
    };
    size_t lineStart = 0;
    size_t i = 0;
    float width = 0;
    // The last place a line may break: after a run of spaces, with the width up to the run.
    size_t breakEnd = std::string::npos, breakNext = 0;
    float breakWidth = 0;
    while (i <= s.size()) {
        if (i == s.size() || s[i] == '\n') {
            push(lineStart, i, width);
            if (i == s.size()) break;
            ++i;
            lineStart = i;
            width = 0;
            breakEnd = std::string::npos;
            continue;
        }
        const size_t at = i;
        const char32_t cp = utf8::Next(s, i);
        const float adv = Advance(f, cp, scale);
        if (cp == ' ') {
            if (breakEnd == std::string::npos || breakNext != at) {
                breakEnd = at;
                breakWidth = width;
            }
            breakNext = i;
            width += adv;
            continue;
        }
        if (maxWidth >= 0 && width + adv > maxWidth + 0.01f && at > lineStart) {
            if (breakEnd != std::string::npos && breakEnd > lineStart) {
                // Break at the last spaces; the word in progress starts the next line.
                push(lineStart, breakEnd, breakWidth);
                lineStart = breakNext;
                width = 0;
                for (size_t k = lineStart; k < at;) width += Advance(f, utf8::Next(s, k), scale);
            } else {
                // One word wider than the box: break between letters.
                push(lineStart, at, width);
                lineStart = at;
                width = 0;
            }
            breakEnd = std::string::npos;
        }
        width += adv;
    }
    // Trailing spaces take no room.
    for (TextLine& l : out.lines) {
        size_t e = l.end;
        while (e > l.begin && s[e - 1] == ' ') {
            --e;
            l.width -= Advance(f, ' ', scale);
        }
        l.end = e;
        if (l.width < 0) l.width = 0;
    }
    out.width = 0;
    for (const TextLine& l : out.lines) out.width = std::max(out.width, l.width);
    if (maxHeight >= 0) {
        size_t keep = 1;
        while (keep < out.lines.size() && static_cast<float>(keep) * out.lineHeight + size <= maxHeight + 0.01f) ++keep;
        if (keep < out.lines.size()) out.lines.resize(keep);
    }
    const size_t n = out.lines.size();
    out.height = n ? static_cast<float>(n - 1) * out.lineHeight + size : 0.0f;
    return out;
}

}  // namespace vk
