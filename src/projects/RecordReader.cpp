#include "projects/RecordReader.h"

#include <array>
#include <charconv>
#include <cmath>
#include <map>

#include "common/ColorNames.h"
#include "platform/core/FloatText.h"

namespace cw {

// Each step returns what went wrong, or "" when its piece parsed.
namespace {

constexpr auto npos = std::string_view::npos;

std::string groupAt(std::size_t g) { return "group " + std::to_string(g); }
std::string blockAt(std::size_t g, std::size_t b) {
    return groupAt(g) + " block " + std::to_string(b);
}

// The piece of `text` from `start` up to the next `sep` (or the end); `next` is where the
// piece after it starts, npos when this was the last one.
std::string_view piece(std::string_view text, std::size_t start, char sep, std::size_t& next) {
    const std::size_t at = text.find(sep, start);
    next = at == npos ? npos : at + 1;
    return text.substr(start, at == npos ? npos : at - start);
}

bool isUpperHex(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'); }

bool readNumber(std::string_view text, float& out) {
    const char* end = text.data() + text.size();
    // fixed: no exponent; from_chars takes no "+" and no blanks, but does take "inf" and "nan".
    auto [ptr, ec] = engine::floatFromChars(text.data(), end, out, std::chars_format::fixed);
    return !text.empty() && ec == std::errc() && ptr == end && std::isfinite(out) &&
           std::fabs(out) <= kMaxRecordCoordinate;
}

std::string readBlock(std::string_view text, std::size_t g, std::size_t b, glm::vec3& out) {
    if (text.empty()) return blockAt(g, b) + ": empty block text";
    std::size_t next = 0;
    for (int i = 0; i < 3; ++i) {
        if (next == npos) return blockAt(g, b) + ": fewer than three numbers";
        const std::string_view number = piece(text, next, ',', next);
        if (!readNumber(number, out[i]))
            return blockAt(g, b) + ": '" + std::string(number) +
                   "' is not a number within the model's reach";
    }
    if (next != npos) return blockAt(g, b) + ": more than three numbers";
    return {};
}

std::string readGroup(std::string_view text, std::size_t g, ProjectGroup& out) {
    if (text.empty()) return groupAt(g) + ": empty group text";
    const std::size_t slash = text.find('/');
    if (slash == npos) return groupAt(g) + ": no \"/\" after the colour name";
    const std::string_view name = text.substr(0, slash);
    const std::string_view blocks = text.substr(slash + 1);
    if (blocks.find('/') != npos) return groupAt(g) + ": more than one \"/\"";
    bool hex = name.size() == 6;
    for (char c : name) hex = hex && isUpperHex(c);
    std::string html = "#";
    html += name;
    const auto colour = hex ? parseHtmlColor(html) : std::nullopt;
    if (!colour)
        return groupAt(g) + ": colour name '" + std::string(name) +
               "' is not six upper-case hex digits";
    out.colourName = std::string(name);
    out.colour = round1(*colour);
    std::size_t next = 0;
    for (std::size_t b = 0; next != npos; ++b) {
        glm::vec3 p;
        if (std::string e = readBlock(piece(blocks, next, ':', next), g, b, p); !e.empty())
            return e;
        out.blocks.push_back(p);
    }
    return {};
}

std::string readTexture(std::string_view text, int& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    if (text.empty() || text[0] == '-' || ec != std::errc() || ptr != end)
        return "texture number '" + std::string(text) + "' is not a decimal number without a sign";
    return {};
}

}  // namespace

RecordReadResult readProjectRecord(std::string_view record) {
    RecordReadResult result;
    const std::size_t bar = record.find('|');
    if (bar == npos) {
        result.error = record.empty() ? "empty record" : "no \"|\" before the texture number";
        return result;
    }
    const std::string_view texture = record.substr(bar + 1);
    if (texture.find('|') != npos) {
        result.error = "more than one \"|\"";
        return result;
    }
    ProjectData data;
    result.error = readTexture(texture, data.textureIdentifier);
    const std::string_view groups = record.substr(0, bar);
    std::map<std::array<float, 4>, std::size_t> byColour;  // index in data.groups
    std::size_t next = 0;
    for (std::size_t g = 0; result.ok() && next != npos; ++g) {
        ProjectGroup group;
        result.error = readGroup(piece(groups, next, '^', next), g, group);
        // A group of a colour met before joins that group: the model keeps one group per
        // colour (records of groups that differed only in alpha, which the record drops, or
        // in digits that round alike, hold such repeats).
        if (!result.ok()) break;
        const std::array<float, 4> key{group.colour.r, group.colour.g, group.colour.b,
                                       group.colour.a};
        const auto [at, fresh] = byColour.try_emplace(key, data.groups.size());
        if (fresh) {
            data.groups.push_back(std::move(group));
        } else {
            std::vector<glm::vec3>& blocks = data.groups[at->second].blocks;
            blocks.insert(blocks.end(), group.blocks.begin(), group.blocks.end());
        }
    }
    if (result.ok()) result.project = std::move(data);
    return result;
}

}  // namespace cw
