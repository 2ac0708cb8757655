#include "projects/ProjectRecord.h"

#include <charconv>
#include <cmath>

#include "platform/core/GameObject.h"

void appendFixed2(std::string& out, float v) {
    char buf[64];
    // to_chars is locale-independent, so "." is the point whatever the user's language.
    auto res = std::to_chars(buf, buf + sizeof buf, static_cast<double>(v), std::chars_format::fixed, 2);
    std::string_view text(buf, static_cast<std::size_t>(res.ptr - buf));
    if (text == "-0.00") text = "0.00";
    out.append(text);
}

std::string writeProjectRecord(const engine::GameObject& character, int textureIdentifier) {
    if (character.childCount() == 0) return {};
    std::string out;
    out.reserve(64 + character.childCount() * 32);
    for (const auto& group : character.children()) {
        if (group->childCount() == 0) continue;  // groups never stay empty; skip rather than break the grammar
        out += group->child(0).name();
        out += '/';
        for (const auto& block : group->children()) {
            const glm::vec3 p = block->transform().localPosition();
            appendFixed2(out, p.x);
            out += ',';
            appendFixed2(out, p.y);
            out += ',';
            appendFixed2(out, p.z);
            out += ':';
        }
        out.back() = '^';
    }
    if (out.empty()) return {};
    out.back() = '|';
    out += std::to_string(textureIdentifier);
    return out;
}
