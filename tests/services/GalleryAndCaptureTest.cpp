// The desktop gallery (a folder per album, the permission answer, failed writes, where the
// Pictures folder is) and the capture to a file written at the end of the frame.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/core/World.h"
#include "platform/render/CaptureService.h"
#include "platform/services/FileCapture.h"
#include "platform/services/FolderGallery.h"
#include "platform/services/FrameFileCapture.h"
#include "support/TempDir.h"

namespace {

using namespace engine;
namespace fs = std::filesystem;

// Not square on purpose: a width of 5 read back from the stored file also shows that width and
// height were not swapped.
Texture redImage() {
    Texture t(5, 3, PixelFormat::RGB8);
    t.fill(Color{1, 0, 0, 1});
    return t;
}

// Each permission answer is paired with whether a file may appear. The answer comes back unchanged
// in the result, so a caller can tell Denied from ShouldAsk although neither stores anything.
TEST(FolderGallery, StoresOnlyWhenGranted) {
    struct Case {
        GalleryPermission permission;
        bool stored;
    };
    for (const Case c :
         {Case{GalleryPermission::Granted, true}, Case{GalleryPermission::Denied, false},
          Case{GalleryPermission::ShouldAsk, false}}) {
        // A fresh folder for each case, so the file stored under Granted cannot be found again by
        // the two cases that expect none.
        test::TempDir dir;
        FolderGallery gallery(dir.path() / "Pictures");
        gallery.setPermission(c.permission);
        const auto result = gallery.saveImageToGallery(redImage(), "Cubewright", "Voxel_x.png");
        EXPECT_EQ(result.permission, c.permission);
        EXPECT_EQ(result.stored, c.stored);
        const fs::path file = dir.path() / "Pictures" / "Cubewright" / "Voxel_x.png";
        EXPECT_EQ(fs::exists(file), c.stored);
        if (c.stored) {
            EXPECT_EQ(Texture::loadPng(file)->width(), 5);
        }
    }
}

// A plain file sits at the Pictures path, so no album folder can be made below it. The result
// keeps the two questions apart: the permission stays Granted, while stored is false and error
// carries some text.
TEST(FolderGallery, AFailedWriteIsGrantedButNotStored) {
    test::TempDir dir;
    // The stream is a temporary, so the file is written and closed by the end of this statement,
    // before the gallery uses the path.
    std::ofstream(dir.path() / "Pictures") << "a file where the folder should be";
    FolderGallery gallery(dir.path() / "Pictures");
    const auto result = gallery.saveImageToGallery(redImage(), "Cubewright", "a.png");
    EXPECT_EQ(result.permission, GalleryPermission::Granted);
    EXPECT_FALSE(result.stored);
    EXPECT_FALSE(result.error.empty());
}

// Album and file name must each be a single, non-empty path component. A parent step, a slash
// inside the album or an empty string is refused before it can choose another folder.
TEST(FolderGallery, RefusesNamesThatLeaveTheAlbum) {
    test::TempDir dir;
    FolderGallery gallery(dir.path() / "Pictures");
    for (const auto& [album, name] :
         std::vector<std::pair<std::string, std::string>>{{"Cubewright", "../escape.png"},
                                                          {"..", "a.png"},
                                                          {"a/b", "c.png"},
                                                          {"", "c.png"},
                                                          {"Cubewright", ""}}) {
        const auto result = gallery.saveImageToGallery(redImage(), album, name);
        EXPECT_FALSE(result.stored) << album << "/" << name;
    }
    // From Pictures/Cubewright, "../escape.png" would land in Pictures. The next line looks one
    // level higher still, in the temporary folder itself.
    EXPECT_FALSE(fs::exists(dir.path() / "Pictures" / "escape.png"));
    EXPECT_FALSE(fs::exists(dir.path() / "escape.png"));
}

TEST(FolderGallery, FindsThePicturesFolderInUserDirs) {
    const fs::path home = "/home/ann";
    struct Case {
        const char* text;
        fs::path expected;
    };
    // With home /home/ann, "$HOME/Bilder" becomes /home/ann/Bilder and an escaped quote inside the
    // value loses its backslash. Comments, other keys and leading blanks are passed over. A
    // relative value, quoted or not, and a missing key both give an empty path.
    for (const Case& c : {
             Case{"XDG_PICTURES_DIR=\"$HOME/Bilder\"\n", "/home/ann/Bilder"},
             Case{"# comment\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n  "
                  "XDG_PICTURES_DIR=\"/data/pics\"\n",
                  "/data/pics"},
             Case{"XDG_PICTURES_DIR=\"$HOME/My \\\"Pics\\\"\"\n", "/home/ann/My \"Pics\""},
             Case{"XDG_PICTURES_DIR=\"$HOME\"\n", "/home/ann"},
             Case{"XDG_PICTURES_DIR=relative/path\n", ""},
             Case{"XDG_PICTURES_DIR=\"relative\"\n", ""},
             Case{"XDG_MUSIC_DIR=\"$HOME/Music\"\n", ""},
         })
        EXPECT_EQ(FolderGallery::picturesFromUserDirs(c.text, home), c.expected) << c.text;
}

// Asking for a capture only queues it; the file appears during the next step, so code that needs
// the file must let a frame pass first.
TEST(FrameFileCapture, WritesTheFileOnlyOnceTheFrameIsDrawn) {
    test::TempDir dir;
    World world;
    world.addSubsystem<ScreenCaptureService>(world);
    auto& captures =
        world.addSubsystem<FileCaptures>(dir.path(), std::make_unique<FrameFileCapture>(world));
    captures.captureScreenshot("shot.png");  // relative: into the data folder
    EXPECT_FALSE(fs::exists(dir.path() / "shot.png"));
    world.step();
    auto png = Texture::loadPng(dir.path() / "shot.png");
    ASSERT_TRUE(png);
    // The captured image has the size of the world's screen, 540 by 960 here, as no other size was
    // set.
    EXPECT_EQ(png->width(), 540);
    EXPECT_EQ(png->height(), 960);

    // The request itself gives no sign of the missing folder. The failure shows up at the end of
    // the frame, as a log line.
    captures.captureScreenshot(dir.path() / "no-such-folder" / "shot.png");
    // Empties the log first, so the single line counted after the step can only come from the
    // failed write.
    world.log().takeNew();
    world.step();
    const auto log = world.log().takeNew();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find("not written"), std::string::npos);
}

}  // namespace
