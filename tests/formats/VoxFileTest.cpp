/*
 * Checks the .vox writer and reader against each other and against bytes built by hand. One test
 * writes a model and reads it back; the others give readVox a list of chunks, or give writeVox
 * models at and just past its limits. A refusal is recognised by a fragment of its error text, so
 * rewording an error in the reader or writer can fail a test here. Each test builds its own data
 * and none depends on another having run.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "formats/VoxFile.h"
#include "VoxBytes.h"

namespace cw {
namespace {

using test::Rgba;
using test::voxFile;

VoxelModel model(std::initializer_list<VoxelGroup> groups) { return VoxelModel{groups}; }

// Groups and cells are compared index by index, so their order has to survive as well as their
// values. Group names are not compared.
TEST(VoxFile, RoundTripKeepsCellsGroupsAndTenthColours) {
    // The channels are whole tenths already, so the reader's rounding leaves them as they were.
    // The negative cells make the shift differ from zero.
    const VoxelModel m =
        model({{"Group_1", {1.0f, 0.0f, 0.0f, 1.0f}, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}},
               {"Group_2", {0.2f, 0.4f, 0.6f, 1.0f}, {{-3, 0, 5}, {-3, 2, -1}}}});
    const VoxWriteResult w = writeVox(m);
    ASSERT_TRUE(w.ok()) << w.error;
    const VoxReadResult r =
        readVox({reinterpret_cast<const std::uint8_t*>(w.bytes.data()), w.bytes.size()});
    ASSERT_TRUE(r.ok()) << r.error;
    // An assertion that stops the test, because the loop below indexes both groups.
    ASSERT_EQ(r.model.groups.size(), 2u);
    // The file shifts the model into its size box: the smallest cell becomes (0, 0, 0).
    const glm::ivec3 shift{-3, 0, -1};
    // With the shift taken off, (1, 1, 0) comes back as (4, 1, 1) and (-3, 2, -1) as (0, 2, 0).
    for (std::size_t g = 0; g < 2; ++g) {
        EXPECT_EQ(r.model.groups[g].colour, m.groups[g].colour) << g;
        ASSERT_EQ(r.model.groups[g].cells.size(), m.groups[g].cells.size());
        for (std::size_t i = 0; i < m.groups[g].cells.size(); ++i)
            EXPECT_EQ(r.model.groups[g].cells[i], m.groups[g].cells[i] - shift) << g << ":" << i;
    }
}

// The three coordinates differ, so swapping the wrong pair would show.
TEST(VoxFile, OurYIsTheFilesZ) {
    // Voxel (1, 2, 3) with z up is our cell (1, 3, 2).
    const auto bytes = voxFile({test::sizeChunk(4, 4, 4), test::xyziChunk({{1, 2, 3, 1}}),
                                test::rgbaChunk({{255, 0, 0, 255}})});
    const VoxReadResult r = readVox(bytes);
    ASSERT_TRUE(r.ok()) << r.error;
    ASSERT_EQ(r.model.groups.size(), 1u);
    EXPECT_EQ(r.model.groups[0].cells.front(), glm::ivec3(1, 3, 2));
    // A block's position is the middle of its cell in x and z but the bottom of it in y.
    EXPECT_EQ(blockPosition({0, 0, 0}), glm::vec3(0.5f, 0.0f, 0.5f));
}

// 130 / 255 is 0.510 and 128 / 255 is 0.502, so both reds become 0.5; the green of 2 is 0.008 and
// becomes 0. The blue entry's alpha of 10 is not kept.
TEST(VoxFile, ColoursRoundToTenthsJoinInFirstSeenOrderAndLastVoxelWins) {
    // Index 3 and 1 round alike (0.51 -> 0.5); index 2 comes first in the list.
    const auto bytes = voxFile(
        {test::sizeChunk(4, 4, 4),
         test::xyziChunk({{0, 0, 0, 2}, {1, 0, 0, 1}, {2, 0, 0, 3}, {0, 0, 0, 1}, {3, 0, 0, 2}}),
         test::rgbaChunk({{130, 0, 0, 255}, {0, 0, 255, 10}, {128, 2, 0, 255}})});
    const VoxReadResult r = readVox(bytes);
    ASSERT_TRUE(r.ok()) << r.error;
    ASSERT_EQ(r.model.groups.size(), 2u);
    EXPECT_EQ(r.model.groups[0].colour, (engine::Color{0.0f, 0.0f, 1.0f, 1.0f}));  // alpha 1
    EXPECT_EQ(r.model.groups[1].colour, (engine::Color{0.5f, 0.0f, 0.0f, 1.0f}));
    // Cell (0, 0, 0) was blue, then red: it belongs to red alone.
    EXPECT_EQ(r.model.groups[0].cells, (std::vector<glm::ivec3>{{3, 0, 0}}));
    // The cell painted twice stands where its last voxel came in the list, after (2, 0, 0), and
    // not where it was first named.
    EXPECT_EQ(r.model.groups[1].cells, (std::vector<glm::ivec3>{{1, 0, 0}, {2, 0, 0}, {0, 0, 0}}));
}

// One unknown chunk stands before SIZE and one between SIZE and XYZI. The five-byte content shows
// that the reader steps by the stated size, with no rounding up to a multiple of four.
TEST(VoxFile, UnknownChunksAreSkipped) {
    const auto bytes = voxFile({test::Chunk{"nTRN", {1, 2, 3, 4, 5}, {}}, test::sizeChunk(1, 1, 1),
                                test::Chunk{"MATL", {9, 9}, {}}, test::xyziChunk({{0, 0, 0, 1}}),
                                test::rgbaChunk({{0, 255, 0, 255}})});
    const VoxReadResult r = readVox(bytes);
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.model.blockCount(), 1u);
}

TEST(VoxFile, DamagedFilesAreRefusedWithAReason) {
    const auto palette = test::rgbaChunk({{255, 0, 0, 255}});
    auto cut = voxFile({test::sizeChunk(2, 2, 2), test::xyziChunk({{0, 0, 0, 1}}), palette});
    // The ten bytes come off the end of the palette, while the sizes in the chunk headers still
    // count them.
    cut.resize(cut.size() - 10);
    auto badMagic = voxFile({test::sizeChunk(2, 2, 2), test::xyziChunk({{0, 0, 0, 1}}), palette});
    badMagic[0] = 'B';
    test::Chunk shortList = test::xyziChunk({{0, 0, 0, 1}});
    shortList.content[0] = 3;  // claims three voxels, holds one
    // Each case has one defect in an otherwise readable file, so the reason found belongs to that
    // defect. The numbers sit just past the limit: in a box of side 2 coordinates run from 0 to 1,
    // so y = 2 is outside, and 257 is the first side refused. Two voxels in a box of one cell are
    // too many even though they share the cell.
    const struct {
        const char* what;
        std::vector<std::uint8_t> bytes;
        const char* reason;
    } cases[] = {
        {"bad magic", badMagic, "not a MagicaVoxel file"},
        {"chunk past the end", cut, "runs past"},
        {"voxel outside SIZE",
         voxFile({test::sizeChunk(2, 2, 2), test::xyziChunk({{0, 2, 0, 1}}), palette}), "outside"},
        {"colour index 0",
         voxFile({test::sizeChunk(2, 2, 2), test::xyziChunk({{0, 0, 0, 0}}), palette}), "index 0"},
        {"more voxels than the box",
         voxFile(
             {test::sizeChunk(1, 1, 1), test::xyziChunk({{0, 0, 0, 1}, {0, 0, 0, 1}}), palette}),
         "more voxels"},
        {"voxel list cut short", voxFile({test::sizeChunk(4, 4, 4), shortList, palette}),
         "cut short"},
        {"no palette", voxFile({test::sizeChunk(2, 2, 2), test::xyziChunk({{0, 0, 0, 1}})}),
         "palette"},
        {"no size", voxFile({test::xyziChunk({{0, 0, 0, 1}}), palette}), "SIZE"},
        {"side above 256",
         voxFile({test::sizeChunk(257, 1, 1), test::xyziChunk({{0, 0, 0, 1}}), palette}),
         "1 to 256"},
        {"two models",
         voxFile({test::sizeChunk(1, 1, 1), test::xyziChunk({{0, 0, 0, 1}}),
                  test::sizeChunk(1, 1, 1), test::xyziChunk({{0, 0, 0, 1}}), palette}),
         "more than one model"},
        {"empty", {}, "not a MagicaVoxel file"},
    };
    for (const auto& c : cases) {
        const VoxReadResult r = readVox(c.bytes);
        EXPECT_FALSE(r.ok()) << c.what;
        EXPECT_NE(r.error.find(c.reason), std::string::npos) << c.what << ": " << r.error;
        // A refused file must not leave a partly filled model behind.
        EXPECT_EQ(r.model.blockCount(), 0u) << c.what;
    }
}

TEST(VoxFile, WriterRefusesWhatTheFormatCannotHold) {
    VoxelModel colours;
    // 256 different reds, each in its own cell of a 16 by 16 layer, so the number of colours is
    // the only thing wrong. Colour index 0 is not usable, which leaves 255.
    for (int i = 0; i < 256; ++i)
        colours.groups.push_back({"", {i / 255.0f, 0, 0, 1}, {{i % 16, 0, i / 16}}});
    // Cells 0 and 256 span 257 cells, one too many.
    const VoxelModel wide = model({{"", {1, 0, 0, 1}, {{0, 0, 0}, {256, 0, 0}}}});
    // The ends are 4294967294 apart, more than a 32-bit int holds. The span has to be worked out
    // in a wider type, or it would wrap and pass as small.
    const VoxelModel widest =
        model({{"", {1, 0, 0, 1}, {{-2147483647, 0, 0}, {2147483647, 0, 0}}}});
    // From -100 to 155 is exactly 256 cells, and so is 0 to 255. The limit is on the span, so
    // negative cells are fine.
    const VoxelModel fits = model({{"", {1, 0, 0, 1}, {{-100, 0, 0}, {155, 255, 7}}}});
    EXPECT_NE(writeVox(colours).error.find("255 colours"), std::string::npos);
    EXPECT_NE(writeVox(wide).error.find("256 cells"), std::string::npos);
    EXPECT_NE(writeVox(widest).error.find("256 cells"), std::string::npos);
    EXPECT_NE(writeVox(VoxelModel{}).error.find("empty"), std::string::npos);
    EXPECT_TRUE(writeVox(fits).ok());
    // Dropping one group leaves 255 colours, the most that fit.
    colours.groups.pop_back();
    EXPECT_TRUE(writeVox(colours).ok());
}

}  // namespace
}  // namespace cw
