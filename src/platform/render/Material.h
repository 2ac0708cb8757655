// How a surface is drawn: a name, named colour, float and texture properties. The main
// colour is the colour property "_Color" (it multiplies the main texture) and the main
// texture is the texture property "_MainTex"; every material has both, so hasProperty
// reports them always. Other properties exist once set.
// Materials are shared assets held through std::shared_ptr<Material>: every renderer that
// holds one sees its changes. copy() makes an independent material that shares the textures.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/render/Color.h"
#include "platform/render/Texture.h"

namespace engine {

class Material {
public:
    static constexpr std::string_view colorProperty = "_Color";
    static constexpr std::string_view mainTextureProperty = "_MainTex";
    // A float > 0: the renderer draws the surface as a grid of that many cells a side.
    static constexpr std::string_view gridCellsProperty = "_GridCells";

    explicit Material(std::string name = "Material", Color color = {});

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }

    const Color& color() const { return color_; }
    void setColor(const Color& c) { color_ = c; }
    const std::shared_ptr<Texture>& mainTexture() const { return mainTexture_; }
    void setMainTexture(std::shared_ptr<Texture> t) { mainTexture_ = std::move(t); }

    bool hasProperty(std::string_view name) const;
    // A property never set reads as 0, transparent black or no texture.
    float getFloat(std::string_view name) const;
    void setFloat(std::string_view name, float value);
    Color getColor(std::string_view name) const;
    void setColor(std::string_view name, const Color& c);
    std::shared_ptr<Texture> getTexture(std::string_view name) const;
    void setTexture(std::string_view name, std::shared_ptr<Texture> t);

    // A new material with the same name and values; textures are shared, not copied.
    std::shared_ptr<Material> copy() const { return std::make_shared<Material>(*this); }

private:
    template <class T>
    using Table = std::map<std::string, T, std::less<>>;

    std::string name_;
    Color color_;
    std::shared_ptr<Texture> mainTexture_;
    Table<float> floats_;
    Table<Color> colors_;
    Table<std::shared_ptr<Texture>> textures_;
};

}  // namespace engine
