/*
 * Checks that the blank capture hands out black RGB images for rectangles that lie wholly on the
 * screen and null for others. It also follows a change of the screen size made after construction,
 * and writes the whole screen to a PNG file.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

#include "platform/render/BlankCapture.h"
#include "support/TempDir.h"

using namespace engine;

TEST(BlankCapture, GivesBlackRgbOfTheAskedRectangleWithinTheScreen) {
    ScreenSize screen{540, 960};
    BlankCapture capture(screen);
    auto shot = capture.readScreen(0, 0, 540, 960);
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->format(), PixelFormat::RGB8);
    EXPECT_EQ(shot->width(), 540);
    EXPECT_EQ(shot->height(), 960);
    EXPECT_EQ(shot->getPixel(539, 959), (Color{0, 0, 0, 1}));
    struct Rect {
        int x, y, w, h;
    };
    // The cases are an empty width, a negative height, a negative start, a right edge at 541 of
    // 540, a bottom edge at 961 of 960, and a start so large that x + w would overflow an int.
    for (Rect r : {Rect{0, 0, 0, 10}, Rect{0, 0, 10, -1}, Rect{-1, 0, 10, 10}, Rect{1, 0, 540, 10},
                   Rect{0, 951, 10, 10}, Rect{0x7FFFFFFF, 0, 10, 10}})
        EXPECT_EQ(capture.readScreen(r.x, r.y, r.w, r.h), nullptr)
            << r.x << "," << r.y << " " << r.w << "x" << r.h;

    screen = {100, 50};  // follows the screen it watches
    EXPECT_NE(capture.readScreen(0, 0, 100, 50), nullptr);
    EXPECT_EQ(capture.readScreen(0, 0, 540, 960), nullptr);
    const test::TempDir tmp;
    const auto file = tmp.path() / "capture.png";
    ASSERT_TRUE(capture.captureToFile(file));
    auto back = Texture::loadPng(file);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->width(), 100);
    EXPECT_EQ(back->height(), 50);
    EXPECT_FALSE(capture.captureToFile("/nonexistent-folder/x.png"));
}
