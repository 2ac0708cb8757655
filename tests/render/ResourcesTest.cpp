/*
 * Checks how textures are found by name under an assets folder, cached, and refused when they are
 * missing or broken. Most of the tests write small PNG files into a temporary folder and load them
 * through the world's resource subsystem. The last two use the real block textures, first by a
 * fixed path and then through the default root.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/core/World.h"
#include "platform/render/Resources.h"
#include "support/TempDir.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// An assets folder of its own per test, removed afterwards.
struct AssetsDir : ::testing::Test {
    // Declared first so that it is destroyed last: the folder stays in place until the world and
    // its resources are gone. The root below is also initialised from it.
    test::TempDir tmp;
    const fs::path root = tmp.path();
    World world;
    Resources* resources = nullptr;

    void SetUp() override {
        fs::create_directories(root / "Textures");
        // The world owns the subsystem; this is a plain pointer to it, valid as long as the world
        // lives.
        resources = &world.addSubsystem<Resources>(root);
    }
    void writeTexture(const fs::path& file, int w, int h) {
        fs::create_directories(file.parent_path());
        // A fatal assertion in a helper ends just the helper. The test that called it goes on,
        // though it is marked as failed.
        ASSERT_TRUE(Texture(w, h, PixelFormat::RGB8).savePng(file));
    }
};

}  // namespace

TEST_F(AssetsDir, LoadsByNameNamesAfterTheLastPartAndCaches) {
    writeTexture(root / "Textures" / "3.png", 4, 2);
    writeTexture(root / "Textures" / "Deep" / "7.png", 1, 1);
    Resources& res = world.get<Resources>();
    auto tex = res.loadTexture("Textures/3");
    ASSERT_NE(tex, nullptr);
    EXPECT_EQ(tex->name(), "3");
    EXPECT_EQ(tex->width(), 4);
    EXPECT_EQ(res.loadTexture("Textures/3"), tex);  // the same shared texture
    auto deep = res.loadTexture("Textures/Deep/7");
    ASSERT_NE(deep, nullptr);
    EXPECT_EQ(deep->name(), "7");
    // A new root means new files: the cache goes with the old one.
    writeTexture(root / "other" / "Textures" / "3.png", 8, 8);
    // The same name must now give the 8 pixel wide file. Had the cache survived the change of
    // root, the old 4 pixel wide texture would come back.
    res.setAssetsRoot(root / "other");
    auto other = res.loadTexture("Textures/3");
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->width(), 8);
}

TEST_F(AssetsDir, MissingOrUndecodableResourcesGiveNull) {
    // The stream is a temporary, so it is closed at the end of this statement and the text is on
    // disk before the load.
    std::ofstream(root / "Textures" / "5.png") << "not a png at all";
    fs::create_directories(root / "Textures" / "6.png");  // a folder with the file's name
    writeTexture(root / "outside.png", 1, 1);
    for (const char* name :
         {"Textures/4", "Textures/5", "Textures/6", "", "Textures/", "Textures/3.png", "../outside",
          "Textures/../../outside", "/Textures/3"})
        EXPECT_EQ(resources->loadTexture(name), nullptr) << "'" << name << "'";
    // A miss is not remembered: the file may appear later.
    writeTexture(root / "Textures" / "4.png", 2, 2);
    // The same name gave null in the loop above, so this fails if misses are cached.
    EXPECT_NE(resources->loadTexture("Textures/4"), nullptr);
}

TEST(BlockTextures, EightLightDistinctRgbImages) {
    std::vector<std::shared_ptr<Texture>> textures;
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE("texture " + std::to_string(i));
        auto t =
            Texture::loadPng(fs::path(CW_ASSETS_DIR) / "Textures" / (std::to_string(i) + ".png"));
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->width(), 64);
        EXPECT_EQ(t->height(), 64);
        EXPECT_EQ(t->format(), PixelFormat::RGB8);
        // Light, so that the block colour that multiplies it still shows.
        double sum = 0;
        for (std::uint8_t b : t->pixels()) sum += b;
        // The average over all colour bytes must exceed 0.75 * 255 = 191.25.
        EXPECT_GT(sum / static_cast<double>(t->pixels().size()), 0.75 * 255) << "too dark";
        textures.push_back(t);
    }
    for (std::size_t i = 0; i < textures.size(); ++i)
        for (std::size_t j = i + 1; j < textures.size(); ++j)
            EXPECT_NE(textures[i]->pixels(), textures[j]->pixels()) << i << " and " << j;
    // Texture 0 is plain with a darker edge, so neighbouring blocks read apart.
    const Texture& plain = *textures[0];
    // The centre must be pure white, so multiplying by it leaves the block's colour unchanged. The
    // next two checks sample the middle of the left column and of the bottom row, which are part
    // of the edge.
    EXPECT_EQ(plain.getPixel(32, 32), (Color{1, 1, 1, 1}));
    EXPECT_LT(plain.getPixel(0, 32).r, 1.0f);
    EXPECT_LT(plain.getPixel(32, 63).r, 1.0f);
}

TEST(BlockTextures, FoundThroughTheDefaultRootNextToTheProgram) {
    // Built without a world or a folder, so it has to fall back on the default root.
    Resources res;
    EXPECT_EQ(res.assetsRoot(), Resources::defaultAssetsRoot());
    auto t = res.loadTexture("Textures/0");
    ASSERT_NE(t, nullptr) << "looked in " << res.assetsRoot();
    EXPECT_EQ(t->name(), "0");
}
