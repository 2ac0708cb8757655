// What a phone build needs of the desktop layer, exercised here without a window: the
// lifecycle (a background or terminating app checkpoints the store; a lost GL context is
// rebuilt and the next frame draws the same picture), the data folder from SDL, assets and
// the UI font as bytes, and frame pacing without spinning.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/desktop/AppLifecycle.h"
#include "platform/desktop/Desktop.h"
#include "platform/desktop/DriverAllocations.h"
#include "platform/desktop/FramePacer.h"
#include "platform/desktop/FrameRenderer.h"
#include "platform/desktop/PlatformPaths.h"
#include "platform/desktop/SdlAssets.h"
#include "platform/desktop/UiFonts.h"
#include "platform/render/CaptureService.h"
#include "platform/render/Resources.h"
#include "platform/store/Storage.h"
#include "support/DrawnScreens.h"
#include "support/TempDir.h"

using namespace cw;

namespace {

using engine::test::TempDir;

std::uintmax_t walSize(const std::filesystem::path& dataDir) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(dataDir / "prefs.sqlite3-wal", ec);
    return ec ? 0 : size;
}

TEST(AppLifecycle, BackgroundAndTerminatingCheckpointTheStoreAtOnce) {
    {
        const engine::DriverAllocations quiet;  // SDL's D-Bus link keeps its buffers
        ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError();
    }
    TempDir tmp;
    engine::World world;
    auto& storage = world.addSubsystem<engine::Storage>(tmp.path());
    const engine::AppLifecycle lifecycle(world);
    auto send = [](Uint32 type) {
        SDL_Event e{};
        e.type = type;
        SDL_PushEvent(&e);
    };

    const std::pair<Uint32, bool> events[] = {{SDL_APP_DIDENTERFOREGROUND, false},
                                              {SDL_APP_LOWMEMORY, false},
                                              {SDL_APP_WILLENTERBACKGROUND, true},
                                              {SDL_APP_TERMINATING, true}};
    int expected = 0;
    for (const auto& [type, checkpoints] : events) {
        SCOPED_TRACE(type);
        ASSERT_TRUE(storage.prefs().setInt("gpcount", expected + 100 * static_cast<int>(type)));
        ASSERT_TRUE(storage.prefs().setString("projectNames", "a,b"));
        ASSERT_GT(walSize(tmp.path()), 0u);
        // The watch acts as the event is sent, before any frame polls the queue.
        send(type);
        expected += checkpoints;
        EXPECT_EQ(lifecycle.checkpoints(), expected);
        EXPECT_EQ(walSize(tmp.path()) == 0, checkpoints);
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    // Nothing waits for the checkpoint: the values were committed as they were written.
    EXPECT_EQ(engine::PrefStore::open(tmp.path() / "prefs.sqlite3")->getString("projectNames"),
              "a,b");
    SDL_Quit();
}

TEST(ContextLoss, TheNextFrameDrawsTheSamePicture) {
    EditorHarness::Options options;
    options.attachScreen = offscreenScreen();
    options.firstFrame = false;
    EditorHarness editor(std::move(options));
    if (!editor.skipReason().empty()) GTEST_SKIP() << editor.skipReason();
    // Blocks in two colours with a texture, an open panel with text: every kind of GL object
    // (meshes, textures, the font atlas, both programs) is in the picture.
    editor.run("tap-cell 0.5 0.5\nwait 0.3\nclick openColoringPanel\npick 1 0 0\nclick ok\n"
               "tap-cell 2.5 -1.5\nwait 0.3\nclick changeTexture\nclick openandCloseMenu\n"
               "wait 0.3");
    engine::World& world = editor.world();
    auto& capture = world.get<engine::ScreenCaptureService>();
    const engine::ScreenSize screen = world.screen();
    const auto before = capture.capture().readScreen(0, 0, screen.width, screen.height);

    auto& renderer = world.get<engine::FrameRenderer>();
    ASSERT_TRUE(renderer.loseContextForTesting());
    editor.runner().frame();
    const auto after = capture.capture().readScreen(0, 0, screen.width, screen.height);
    ASSERT_TRUE(before && after);
    ASSERT_EQ(before->pixels().size(), after->pixels().size());
    std::size_t differ = 0;
    for (std::size_t i = 0; i < before->pixels().size(); ++i)
        differ += before->pixels()[i] != after->pixels()[i];
    EXPECT_EQ(differ, 0u) << "bytes that differ after the context was remade";
    // And it was a picture: the blocks and the menu are not a blank frame.
    std::size_t lit = 0;
    for (std::uint8_t v : after->pixels()) lit += v > 0;
    EXPECT_GT(lit, after->pixels().size() / 2);
}

TEST(PlatformPaths, DataFolderComesFromSdlAndIsMade) {
    TempDir tmp;
    const char* old = std::getenv("XDG_DATA_HOME");
    const std::string saved = old ? old : "";
    setenv("XDG_DATA_HOME", tmp.path().c_str(), 1);
    std::string error;
    const std::filesystem::path folder = engine::defaultDataFolder(error);
    if (old)
        setenv("XDG_DATA_HOME", saved.c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(folder, tmp.path() / "cubewright") << error;
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    EXPECT_EQ(engine::appIdentifier(), "com.cubewright.app");  // no platform identifier here
}

TEST(Assets, SdlReaderReadsWhatTheFolderReaderReadsAndRefusesTheSame) {
    TempDir tmp;
    std::filesystem::create_directories(tmp.path() / "assets" / "Textures");
    std::ofstream(tmp.path() / "assets" / "Textures" / "note.txt", std::ios::binary) << "bytes\n";
    std::ofstream(tmp.path() / "secret.txt") << "outside";
    std::ofstream(tmp.path() / "assets" / "empty.bin", std::ios::binary);
    const engine::SdlAssets sdl((tmp.path() / "assets").string());
    const engine::FolderAssets folder(tmp.path() / "assets");
    for (const char* name : {"Textures/note.txt", "empty.bin", "missing.png", "../secret.txt",
                             "Textures/../../secret.txt", "", "/etc/hostname", "Textures"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(sdl.read(name), folder.read(name));
    }
    EXPECT_EQ(sdl.read("Textures/note.txt"),
              (std::vector<std::uint8_t>{'b', 'y', 't', 'e', 's', '\n'}));
    EXPECT_FALSE(sdl.read("../secret.txt"));
}

TEST(Assets, ResourcesLoadTexturesThroughTheSdlReader) {
    engine::Resources resources(
        std::make_shared<engine::SdlAssets>(engine::Resources::defaultAssetsRoot().string()));
    const auto texture = resources.loadTexture("Textures/3");
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->name(), "3");
    EXPECT_GT(texture->width(), 0);
}

TEST(Assets, TheUiFontIsFoundWithoutAFixedSystemPath) {
    // Shipped in the assets where a build packs it, else fontconfig's DejaVu Sans.
    const engine::Resources resources;
    const std::vector<std::uint8_t> font = engine::UiFonts::find(&resources);
    if (font.empty()) GTEST_SKIP() << "no DejaVu Sans here (Debian fonts-dejavu-core)";
    ASSERT_GT(font.size(), 4u);
    EXPECT_EQ(std::vector<std::uint8_t>(font.begin(), font.begin() + 4),
              (std::vector<std::uint8_t>{0, 1, 0, 0}))
        << "not a TrueType file";
}

TEST(FramePacer, SleepsOutTheRestOfAFrameAndNeverStepsPastAStall) {
    engine::FramePacer pacer(10.0);
    const double f = engine::FramePacer::kMinFrame;
    struct Case {
        double frameTook;  // from the start of the frame to its present
        double sleep;      // what the pacer asks for
    };
    // Early frames sleep the rest; a frame that waited for the display's refresh (vsync) or
    // ran long sleeps nothing.
    const Case cases[] = {{0.004, f - 0.004}, {f, 0.0}, {0.030, 0.0}, {0.0, f}};
    double start = 10.0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frameTook);
        EXPECT_NEAR(pacer.restOfFrame(start + c.frameTook), c.sleep, 1e-12);
        const double next = start + c.frameTook + c.sleep;
        EXPECT_NEAR(pacer.startFrame(next), std::max(c.frameTook, f), 1e-12);
        start = next;
    }
    EXPECT_DOUBLE_EQ(pacer.startFrame(start + 3.0), engine::FramePacer::kMaxStep);
}

}  // namespace
