#include "projects/ProjectRecord.h"

#include <charconv>
#include <cmath>

#include "platform/core/GameObject.h"

namespace cw {

namespace {

void appendBlock(std::string& out, const glm::vec3& p) {
    appendFixed2(out, p.x);
    out += ',';
    appendFixed2(out, p.y);
    out += ',';
    appendFixed2(out, p.z);
    out += ':';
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
    // Lattice positions (whole numbers and halves) are hundredths exactly; writing those with
    // integer arithmetic is several times faster than to_chars and gives the same text. When
    // v * 100 comes out whole in double, the exact product lies within a rounding step of that
    // whole number, so it is also what correct rounding to two decimals gives.
    const double hundredths = static_cast<double>(v) * 100.0;
    if (std::abs(hundredths) < 1e15 && hundredths == std::trunc(hundredths)) {
        auto n = static_cast<long long>(hundredths);
        char buf[24];
        char* end = buf + sizeof buf;
        char* p = end;
        const bool negative = n < 0;
        if (negative) n = -n;
        *--p = static_cast<char>('0' + n % 10);
        *--p = static_cast<char>('0' + n / 10 % 10);
        *--p = '.';
        n /= 100;
        do {
            *--p = static_cast<char>('0' + n % 10);
            n /= 10;
        } while (n > 0);
        if (negative) *--p = '-';  // a zero has no sign: n == 0 is never negative
        out.append(p, end);
        return;
    }
    char buf[64];  // FLT_MAX has 39 digits before the point
    // to_chars is locale-independent, so "." is the point whatever the user's language.
    auto res =
        std::to_chars(buf, buf + sizeof buf, static_cast<double>(v), std::chars_format::fixed, 2);
    std::string_view text(buf, static_cast<std::size_t>(res.ptr - buf));
    if (text == "-0.00") text = "0.00";
    out.append(text);
}

std::string writeProjectRecord(const engine::GameObject& character, int textureIdentifier) {
    std::size_t blocks = 0;
    for (const auto& group : character.children()) blocks += group->childCount();
    std::string out;
    out.reserve(16 + character.childCount() * 8 + blocks * 20);
    for (const auto& group : character.children()) {
        if (group->childCount() == 0)
            continue;  // groups never stay empty; skip rather than break the grammar
        out += group->child(0).name();
        out += '/';
        for (const auto& block : group->children())
            appendBlock(out, block->transform().localPosition());
        out.back() = '^';
    }
    return finish(std::move(out), textureIdentifier);
}

std::string writeProjectRecord(const ProjectData& project) {
    std::string out;
    for (const ProjectGroup& group : project.groups) {
        if (group.blocks.empty()) continue;
        out += group.colourName;
        out += '/';
        for (const glm::vec3& p : group.blocks) appendBlock(out, p);
        out.back() = '^';
    }
    return finish(std::move(out), project.textureIdentifier);
}

}  // namespace cw
