// Golden pictures for tests that draw for real: a picture reduced to the mean luminance of a grid of cells,
// stored as a plain-text grey map (PGM "P2") under tests/golden so that a changed picture shows in a diff,
// and compared by the mean and the worst cell difference, which driver updates barely move.
#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace golden {

struct Grid {
    int cols = 0, rows = 0;
    std::vector<float> cells;  // top row first
    float at(int col, int row) const { return cells[static_cast<size_t>(row) * cols + col]; }
};

// `rgba` as screenshots hand it over: width × height pixels of four bytes, top row first.
inline Grid Downscale(const std::vector<std::uint8_t>& rgba, int width, int height, int cols, int rows) {
    Grid g{cols, rows, std::vector<float>(static_cast<size_t>(cols) * rows, 0.0f)};
    std::vector<int> counts(g.cells.size(), 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const std::uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
            const size_t cell = static_cast<size_t>(y * rows / height) * cols + static_cast<size_t>(x * cols / width);
            g.cells[cell] += 0.299f * p[0] + 0.587f * p[1] + 0.114f * p[2];
            ++counts[cell];
        }
    for (size_t i = 0; i < g.cells.size(); ++i) g.cells[i] /= static_cast<float>(std::max(counts[i], 1));
    return g;
}

inline std::filesystem::path Path(const std::string& name) {
    return std::filesystem::path(VORNAK_CONTENT_DIR) / ".." / "tests" / "golden" / name;
}

inline void Write(const std::filesystem::path& path, const Grid& g) {
    std::ofstream out(path);
    out << "P2\n" << g.cols << " " << g.rows << "\n255\n";
    for (int r = 0; r < g.rows; ++r) {
        for (int c = 0; c < g.cols; ++c) out << (c ? " " : "") << std::lround(g.at(c, r));
        out << "\n";
    }
}

// An empty grid when the file is missing or has another size.
inline Grid Read(const std::filesystem::path& path, int cols, int rows) {
    std::ifstream in(path);
    std::string magic;
    int c = 0, r = 0, max = 0;
    in >> magic >> c >> r >> max;
    Grid g{cols, rows, {}};
    if (magic != "P2" || c != cols || r != rows) return g;
    for (int i = 0, v = 0; i < cols * rows && in >> v; ++i) g.cells.push_back(static_cast<float>(v));
    if (g.cells.size() != static_cast<size_t>(cols) * rows) g.cells.clear();
    return g;
}

struct Difference {
    float mean = 0, worst = 0;
};

inline Difference Compare(const Grid& a, const Grid& b) {
    Difference d;
    for (size_t i = 0; i < a.cells.size() && i < b.cells.size(); ++i) {
        const float e = std::fabs(a.cells[i] - b.cells[i]);
        d.mean += e;
        d.worst = std::max(d.worst, e);
    }
    if (!a.cells.empty()) d.mean /= static_cast<float>(a.cells.size());
    return d;
}

}  // namespace golden
