/*
 * Sends each property name to its storage: the main colour and main texture live in their own
 * members, other names in one table per type. Since the named accessors and the direct ones share
 * those members, they agree on the value.
 */
#include "platform/render/Material.h"

namespace engine {

namespace {

template <class Map, class T>
T lookup(const Map& map, std::string_view name, T missing) {
    // The tables compare with std::less<>, so a string_view is looked up without building a
    // std::string.
    auto it = map.find(name);
    return it == map.end() ? missing : it->second;
}

template <class Map, class T>
void store(Map& map, std::string_view name, T value) {
    auto it = map.find(name);
    if (it == map.end())
        map.emplace(std::string(name), std::move(value));
    else
        it->second = std::move(value);
}

}  // namespace

Material::Material(std::string name, Color color) : name_(std::move(name)), color_(color) {}

bool Material::hasProperty(std::string_view name) const {
    // The three tables are separate, so one name may hold a float, a colour and a texture at once.
    return name == colorProperty || name == mainTextureProperty || floats_.contains(name) ||
           colors_.contains(name) || textures_.contains(name);
}

float Material::getFloat(std::string_view name) const { return lookup(floats_, name, 0.0f); }

void Material::setFloat(std::string_view name, float value) { store(floats_, name, value); }

Color Material::getColor(std::string_view name) const {
    if (name == colorProperty) return color_;
    return lookup(colors_, name, Color{0.0f, 0.0f, 0.0f, 0.0f});
}

void Material::setColor(std::string_view name, const Color& c) {
    // Must match the test in getColor; a main colour stored in the table would never be read.
    if (name == colorProperty)
        color_ = c;
    else
        store(colors_, name, c);
}

std::shared_ptr<Texture> Material::getTexture(std::string_view name) const {
    if (name == mainTextureProperty) return mainTexture_;
    return lookup(textures_, name, std::shared_ptr<Texture>());
}

void Material::setTexture(std::string_view name, std::shared_ptr<Texture> t) {
    if (name == mainTextureProperty)
        mainTexture_ = std::move(t);
    else
        store(textures_, name, std::move(t));
}

}  // namespace engine
