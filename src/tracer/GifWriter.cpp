/*
 * Encodes RGB frames of one size as a looping GIF in memory. The pixels of all frames are counted
 * in one coarse histogram, medianCut derives a shared palette from it, and each used bin is
 * matched once to its nearest entry, so converting a pixel is a table lookup. After the first
 * frame, only the rectangle that changed is written, with its unchanged pixels transparent; this
 * works because each frame stays on the canvas under the next. The library's output reaches the
 * result through writeBytes, and a reported failure gives an empty result.
 */
#include "tracer/GifWriter.h"

#include <algorithm>
#include <array>
#include <cstring>

#include <gif_lib.h>

namespace cw::tracer {

namespace {

constexpr int kBits = 5;  // the histogram's bits per channel
constexpr int kBins = 1 << (3 * kBits);
// Palette entries 0 to 254 hold colours, which leaves index 255 free for kTransparent.
constexpr int kColours = 255;
constexpr GifByteType kTransparent = 255;

// Keeps the top 5 bits of each channel, red highest: (255, 128, 8) becomes 31, 16, 1 and so bin 31
// * 1024 + 16 * 32 + 1 = 32257. channel() takes it apart again.
int binOf(const std::uint8_t* p) {
    return ((p[0] >> (8 - kBits)) << (2 * kBits)) | ((p[1] >> (8 - kBits)) << kBits) |
           (p[2] >> (8 - kBits));
}

// Boxes never overlap, so each used bin lies in exactly one of them. The default box spans the
// whole colour cube.
struct Box {
    std::array<int, 3> lo{0, 0, 0}, hi{31, 31, 31};  // inclusive, in bins per channel
    std::uint64_t count = 0;
};

int channel(int bin, int c) { return (bin >> ((2 - c) * kBits)) & ((1 << kBits) - 1); }

// Shrinks the box to the bins it holds and counts them.
void fit(Box& b, const std::vector<std::uint32_t>& hist, const std::vector<int>& used) {
    // The bounds start inverted so that the first bin found sets both ends. A box without bins
    // keeps its old bounds and gets count 0.
    std::array<int, 3> lo{31, 31, 31}, hi{0, 0, 0};
    std::uint64_t count = 0;
    for (int bin : used) {
        bool inside = true;
        for (int c = 0; c < 3 && inside; ++c)
            inside = channel(bin, c) >= b.lo[c] && channel(bin, c) <= b.hi[c];
        if (!inside) continue;
        count += hist[bin];
        for (int c = 0; c < 3; ++c) {
            lo[c] = std::min(lo[c], channel(bin, c));
            hi[c] = std::max(hi[c], channel(bin, c));
        }
    }
    b.count = count;
    if (count) b.lo = lo, b.hi = hi;
}

// Starts with one box around all used bins and splits until there are 255 or none can be split;
// each box then gives one colour, the mean of its pixels.
std::vector<GifColorType> medianCut(const std::vector<std::uint32_t>& hist,
                                    const std::vector<int>& used) {
    std::vector<Box> boxes(1);
    fit(boxes[0], hist, used);
    while (static_cast<int>(boxes.size()) < kColours) {
        // Split the box that holds most pixels times its widest side.
        int best = -1;
        std::uint64_t bestScore = 0;
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            const Box& b = boxes[i];
            const int side = std::max({b.hi[0] - b.lo[0], b.hi[1] - b.lo[1], b.hi[2] - b.lo[2]});
            // The side is hi - lo, so a box one bin wide scores 0 and is never split. 100 pixels
            // with side 3 (300) go before 200 pixels with side 1 (200).
            const std::uint64_t score = b.count * static_cast<std::uint64_t>(side);
            if (side > 0 && score > bestScore) best = static_cast<int>(i), bestScore = score;
        }
        if (best < 0) break;
        Box& b = boxes[static_cast<std::size_t>(best)];
        int axis = 0;
        for (int c = 1; c < 3; ++c)
            if (b.hi[c] - b.lo[c] > b.hi[axis] - b.lo[axis]) axis = c;
        // The weighted median along the axis.
        std::vector<std::uint64_t> along(32, 0);
        for (int bin : used) {
            bool inside = true;
            for (int c = 0; c < 3 && inside; ++c)
                inside = channel(bin, c) >= b.lo[c] && channel(bin, c) <= b.hi[c];
            if (inside) along[static_cast<std::size_t>(channel(bin, axis))] += hist[bin];
        }
        std::uint64_t seen = 0;
        int cut = b.lo[axis];
        // Stopping short of hi leaves at least one slice for the upper box, and since fit made
        // both end slices occupied, neither half is empty. Slices of 5, 1, 1, 1 pixels cut after
        // the first (5 * 2 >= 8); 1, 1, 1, 5 cut after the third.
        for (int v = b.lo[axis]; v < b.hi[axis]; ++v) {
            seen += along[static_cast<std::size_t>(v)];
            cut = v;
            if (seen * 2 >= b.count) break;
        }
        Box upper = b;
        b.hi[axis] = cut;
        upper.lo[axis] = cut + 1;
        fit(b, hist, used);
        fit(upper, hist, used);
        // This may move the boxes in memory, so it comes after the last use of the reference b.
        boxes.push_back(upper);
    }
    std::vector<GifColorType> palette;
    for (const Box& b : boxes) {
        std::array<std::uint64_t, 3> sum{0, 0, 0};
        std::uint64_t n = 0;
        for (int bin : used) {
            bool inside = true;
            for (int c = 0; c < 3 && inside; ++c)
                inside = channel(bin, c) >= b.lo[c] && channel(bin, c) <= b.hi[c];
            if (!inside) continue;
            for (int c = 0; c < 3; ++c) sum[c] += hist[bin] * static_cast<std::uint64_t>(channel(bin, c));
            n += hist[bin];
        }
        if (!n) continue;
        auto level = [&](int c) {
            // Adding 0.5 aims at the middle of a bin, 8 levels wide: bin 0 gives 4 and bin 31
            // gives 252.
            const double v = (static_cast<double>(sum[c]) / static_cast<double>(n) + 0.5) *
                             (256.0 / (1 << kBits));
            return static_cast<GifByteType>(std::clamp(v, 0.0, 255.0));
        };
        palette.push_back({level(0), level(1), level(2)});
    }
    return palette;
}

// Returning the full length tells the library that everything was written.
int writeBytes(GifFileType* gif, const GifByteType* data, int length) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(gif->UserData);
    out->insert(out->end(), data, data + length);
    return length;
}

bool fail(std::string* error, const std::string& why) {
    if (error) *error = why;
    return false;
}

}  // namespace

std::vector<std::uint8_t> encodeAnimatedGif(const GifFrames& frames, std::string* error) {
    const int w = frames.width, h = frames.height;
    const std::size_t pixels = static_cast<std::size_t>(std::max(0, w)) * std::max(0, h);
    // GIF stores width and height in 16 bits, hence the limit of 65535.
    if (frames.rgb.empty() || w <= 0 || h <= 0 || w > 65535 || h > 65535)
        return fail(error, "no frames to encode"), std::vector<std::uint8_t>{};
    for (const auto& f : frames.rgb)
        if (f.size() != pixels * 3)
            return fail(error, "a frame of another size"), std::vector<std::uint8_t>{};

    // One palette for every frame.
    std::vector<std::uint32_t> hist(kBins, 0);
    for (const auto& f : frames.rgb)
        for (std::size_t i = 0; i < pixels; ++i) ++hist[static_cast<std::size_t>(binOf(&f[i * 3]))];
    std::vector<int> used;
    for (int b = 0; b < kBins; ++b)
        if (hist[static_cast<std::size_t>(b)]) used.push_back(b);
    std::vector<GifColorType> palette = medianCut(hist, used);
    // The colour map is made with 256 entries, so the rest is filled with black. The search below
    // cannot pick that filling: with fewer than 255 colours, each used bin has its own entry at
    // distance 0.
    palette.resize(256, GifColorType{0, 0, 0});
    // Each bin's nearest palette colour.
    std::vector<GifByteType> nearest(kBins, 0);
    for (int bin : used) {
        const int r = (channel(bin, 0) << 3) + 4, g = (channel(bin, 1) << 3) + 4,
                  b = (channel(bin, 2) << 3) + 4;
        int best = 0, bestD = 1 << 30;
        for (int i = 0; i < kColours; ++i) {
            const int dr = r - palette[i].Red, dg = g - palette[i].Green, db = b - palette[i].Blue;
            // Green weighs most and blue least, roughly as the eye sees differences.
            const int d = 2 * dr * dr + 4 * dg * dg + db * db;
            if (d < bestD) bestD = d, best = i;
        }
        nearest[static_cast<std::size_t>(bin)] = static_cast<GifByteType>(best);
    }

    std::vector<std::uint8_t> out;
    int code = 0;
    GifFileType* gif = EGifOpen(&out, writeBytes, &code);
    if (!gif) return fail(error, GifErrorString(code)), std::vector<std::uint8_t>{};
    ColorMapObject* map = GifMakeMapObject(256, palette.data());
    bool ok = map != nullptr;
    // The loop and frame control extensions belong to GIF89a; the version must be set before the
    // screen descriptor writes the header.
    EGifSetGifVersion(gif, true);
    ok = ok && EGifPutScreenDesc(gif, w, h, 8, 0, map) == GIF_OK;
    // The application extension that makes viewers loop (count 0: for ever).
    static const GifByteType kNetscape[] = {'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0'};
    static const GifByteType kLoop[] = {1, 0, 0};
    ok = ok && EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) == GIF_OK &&
         EGifPutExtensionBlock(gif, sizeof kNetscape, kNetscape) == GIF_OK &&
         EGifPutExtensionBlock(gif, sizeof kLoop, kLoop) == GIF_OK &&
         EGifPutExtensionTrailer(gif) == GIF_OK;

    std::vector<GifByteType> previous(pixels), current(pixels), line(static_cast<std::size_t>(w));
    for (std::size_t k = 0; ok && k < frames.rgb.size(); ++k) {
        const auto& f = frames.rgb[k];
        for (std::size_t i = 0; i < pixels; ++i)
            current[i] = nearest[static_cast<std::size_t>(binOf(&f[i * 3]))];
        // The rectangle that changed (all of the first frame).
        int x0 = 0, y0 = 0, x1 = w - 1, y1 = h - 1;
        if (k > 0) {
            // Inverted again, so x1 stays -1 if no pixel differs. Changes at (3, 2) and (7, 5)
            // give x 3 to 7 and y 2 to 5, a 5 by 4 image.
            x0 = w, y0 = h, x1 = -1, y1 = -1;
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    const std::size_t i = static_cast<std::size_t>(y) * w + x;
                    // Palette indices are compared, so a colour change too small to alter the
                    // index counts as none.
                    if (current[i] == previous[i]) continue;
                    x0 = std::min(x0, x), x1 = std::max(x1, x);
                    y0 = std::min(y0, y), y1 = std::max(y1, y);
                }
            if (x1 < 0) x0 = y0 = x1 = y1 = 0;  // nothing changed: one transparent pixel
        }
        GraphicsControlBlock gcb{};
        gcb.DisposalMode = DISPOSE_DO_NOT;
        gcb.UserInputFlag = false;
        gcb.DelayTime = frames.delayCentiseconds;
        // The first frame has nothing beneath it to show through, so it is written without
        // transparency.
        gcb.TransparentColor = k > 0 ? kTransparent : NO_TRANSPARENT_COLOR;
        GifByteType ext[4];
        const auto extLength = EGifGCBToExtension(&gcb, ext);
        ok = EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(extLength), ext) ==
                 GIF_OK &&
             EGifPutImageDesc(gif, x0, y0, x1 - x0 + 1, y1 - y0 + 1, false, nullptr) == GIF_OK;
        for (int y = y0; ok && y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x) {
                const std::size_t i = static_cast<std::size_t>(y) * w + x;
                line[static_cast<std::size_t>(x - x0)] =
                    k > 0 && current[i] == previous[i] ? kTransparent : current[i];
            }
            ok = EGifPutLine(gif, line.data(), x1 - x0 + 1) == GIF_OK;
        }
        // The next round overwrites all of current, so swapping the buffers saves a copy.
        std::swap(previous, current);
    }
    // The error is read first because closing frees gif. The close runs after a failure too, and
    // its own error is reported only if nothing failed earlier.
    if (!ok) code = gif->Error;
    int closeCode = 0;
    if (EGifCloseFile(gif, &closeCode) != GIF_OK && ok) ok = false, code = closeCode;
    if (map) GifFreeMapObject(map);
    if (!ok) return fail(error, std::string("GIF: ") + (GifErrorString(code) ? GifErrorString(code) : "write failed")), std::vector<std::uint8_t>{};
    return out;
}

}  // namespace cw::tracer
