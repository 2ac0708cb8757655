// The benchmarks' large model: the project record of a solid 50 x 20 x 100 box (100,000
// blocks) in ten colour groups of five columns each, as a user's saved project would be. With
// `shellOnly` only its outer blocks, which show the same picture from outside.
#pragma once

#include <algorithm>
#include <string>

#include "projects/ProjectRecord.h"

namespace cw::bench {

inline std::string boxRecord(int width = 50, int height = 20, int depth = 100,
                             bool shellOnly = false) {
    static const char* const colours[] = {"FF0000", "00FF00", "0000FF", "FFFF00", "00FFFF",
                                          "FF00FF", "808080", "FF8000", "8000FF", "00FF80"};
    std::string r;
    const int columns = (width + 9) / 10;
    for (int g = 0; g < 10 && g * columns < width; ++g) {
        if (g) r += '^';
        r += colours[g];
        r += '/';
        bool first = true;
        for (int x = g * columns; x < std::min(width, (g + 1) * columns); ++x)
            for (int y = 0; y < height; ++y)
                for (int z = 0; z < depth; ++z) {
                    const bool outer = x == 0 || x == width - 1 || y == 0 || y == height - 1 ||
                                       z == 0 || z == depth - 1;
                    if (shellOnly && !outer) continue;
                    if (!first) r += ':';
                    first = false;
                    appendFixed2(r, x - width / 2 + 0.5f);
                    r += ',';
                    appendFixed2(r, static_cast<float>(y));
                    r += ',';
                    appendFixed2(r, z - depth / 2 + 0.5f);
                }
    }
    return r + "|0";
}

}  // namespace cw::bench
