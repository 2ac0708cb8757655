#include "projects/ProjectRecord.h"

#include <array>
#include <bit>
#include <charconv>
#include <cstdint>
#include <cmath>
#include <cstring>
#include <string_view>


namespace cw {

namespace {

// Room writeFixed2 needs: FLT_MAX has 39 digits before the point, then sign, point, decimals.
constexpr std::size_t kFixed2Room = 64;

// Writes `v` as appendFixed2 does at `out` (kFixed2Room bytes of room) and returns the end.
char* writeFixed2(char* out, float v) {
    // Lattice positions (whole numbers and halves) are hundredths exactly; writing those with
    // integer arithmetic is several times faster than to_chars and gives the same text. When
    // v * 100 comes out whole in double, the exact product lies within a rounding step of that
    // whole number, so it is also what correct rounding to two decimals gives.
    const double hundredths = static_cast<double>(v) * 100.0;
    if (std::abs(hundredths) < 1e15) {
        auto n = static_cast<long long>(hundredths);
        if (static_cast<double>(n) == hundredths) {
            if (n < 0) {
                *out++ = '-';  // a zero has no sign: n == 0 is never negative
                n = -n;
            }
            // Written backwards ending at the middle of `digits`, then copied in one fixed
            // 20-byte move (n < 1e15 has at most 15 digits, with the point 16 characters).
            char digits[40];
            char* const mid = digits + 20;
            char* d = mid;
            *--d = static_cast<char>('0' + n % 10);
            *--d = static_cast<char>('0' + n / 10 % 10);
            *--d = '.';
            n /= 100;
            do {
                *--d = static_cast<char>('0' + n % 10);
                n /= 10;
            } while (n > 0);
            std::memcpy(out, d, 20);
            return out + (mid - d);
        }
    }
    // to_chars is locale-independent, so "." is the point whatever the user's language.
    auto res =
        std::to_chars(out, out + kFixed2Room, static_cast<double>(v), std::chars_format::fixed, 2);
    if (std::string_view(out, static_cast<std::size_t>(res.ptr - out)) == "-0.00") {
        std::memcpy(out, "0.00", 4);
        return out + 4;
    }
    return res.ptr;
}

// The texts of recently written numbers, by bit pattern. A model's blocks share their
// coordinates (a 50 x 20 x 100 box has 170 distinct values in 300,000 numbers), so most
// numbers of a record were written before and cost one table look-up and a fixed copy.
class Fixed2Memo {
public:
    Fixed2Memo() {
        for (Entry& e : entries_) e = {0u, 4, {'0', '.', '0', '0'}};  // +0: every entry valid
    }
    // Writes v as writeFixed2 does and returns the end; needs kFixed2Room bytes of room.
    char* write(char* out, float v) {
        const auto bits = std::bit_cast<std::uint32_t>(v);
        Entry& e = entries_[(bits * 0x9E3779B1u) >> (32 - kBits)];
        if (e.bits != bits) {
            char text[kFixed2Room] = {};
            const auto length = static_cast<std::size_t>(writeFixed2(text, v) - text);
            if (length > sizeof e.text) {
                std::memcpy(out, text, length);
                return out + length;
            }
            e.bits = bits;
            e.length = static_cast<std::uint8_t>(length);
            std::memcpy(e.text, text, sizeof e.text);
        }
        std::memcpy(out, e.text, sizeof e.text);
        return out + e.length;
    }

private:
    static constexpr int kBits = 8;
    struct Entry {
        std::uint32_t bits;
        std::uint8_t length;
        char text[16];
    };
    std::array<Entry, 1u << kBits> entries_;
};

// One block's "x,y,z:" in one append: the record is 300,000 numbers at 100,000 blocks.
void appendBlock(std::string& out, const glm::vec3& p, Fixed2Memo& memo) {
    char buf[3 * kFixed2Room + 3];
    char* at = memo.write(buf, p.x);
    *at++ = ',';
    at = memo.write(at, p.y);
    *at++ = ',';
    at = memo.write(at, p.z);
    *at++ = ':';
    out.append(buf, at);
}

// Turns the separator after the last group into "|" and adds the texture number.
std::string finish(std::string out, int textureIdentifier) {
    if (out.empty()) return {};
    out.back() = '|';
    char buf[16];
    auto res = std::to_chars(buf, buf + sizeof buf, textureIdentifier);
    out.append(buf, res.ptr);
    return out;
}

}  // namespace

void appendFixed2(std::string& out, float v) {
    char buf[kFixed2Room];
    out.append(buf, writeFixed2(buf, v));
}

std::string writeProjectRecord(const ModelBlocks& blocks, int textureIdentifier) {
    std::string out;
    Fixed2Memo memo;
    out.reserve(16 + blocks.groupCount() * 8 + blocks.totalBlocks() * 20);
    for (std::size_t g = 0; g < blocks.groupCount(); ++g) {
        if (blocks.blockCount(g) == 0)
            continue;  // groups never stay empty; skip rather than break the grammar
        out += blocks.colourName(g);
        out += '/';
        blocks.forEachPosition(g, [&](const glm::vec3& p) { appendBlock(out, p, memo); });
        out.back() = '^';
    }
    return finish(std::move(out), textureIdentifier);
}

std::string writeProjectRecord(const ProjectData& project) {
    std::string out;
    Fixed2Memo memo;
    for (const ProjectGroup& group : project.groups) {
        if (group.blocks.empty()) continue;
        out += group.colourName;
        out += '/';
        for (const glm::vec3& p : group.blocks) appendBlock(out, p, memo);
        out.back() = '^';
    }
    return finish(std::move(out), project.textureIdentifier);
}

}  // namespace cw
