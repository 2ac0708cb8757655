/*
 * Checks reading and writing of .vox data, mostly in memory. Reader tests put a file together from
 * chunks with voxFile(), hand it to readVox() and compare the groups, or the cell-to-colour map
 * that shown() makes of them. Writer tests start from a VoxelModel and look at what writeVox()
 * returns. Failures come back as text in `error`, so tests check ok() before they use a model, and
 * the refusal tables look for a telling part of the message. Only the last test touches the disk,
 * in a temporary directory of its own.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <tuple>

#include "common/ColorNames.h"

#include "formats/VoxFile.h"
#include "VoxBytes.h"

namespace cw {
namespace {

using test::Rgba;
using test::voxFile;

// Lets a test write its groups as nested braces: name, colour, cells.
VoxelModel model(std::initializer_list<VoxelGroup> groups) { return VoxelModel{groups}; }

// The colours lie on tenths that are also whole bytes (0.2, 0.4 and 0.6 are 51, 102 and 153 of
// 255), so they can come back exactly equal. The negative cells of the second group make the
// writer shift the model.
TEST(VoxFile, RoundTripKeepsCellsGroupsAndTenthColours) {
    const VoxelModel m =
        model({{"Group_1", {1.0f, 0.0f, 0.0f, 1.0f}, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}},
               {"Group_2", {0.2f, 0.4f, 0.6f, 1.0f}, {{-3, 0, 5}, {-3, 2, -1}}}});
    const VoxWriteResult w = writeVox(m);
    ASSERT_TRUE(w.ok()) << w.error;
    const VoxReadResult r =
        readVox({reinterpret_cast<const std::uint8_t*>(w.bytes.data()), w.bytes.size()});
    ASSERT_TRUE(r.ok()) << r.error;
    ASSERT_EQ(r.model.groups.size(), 2u);
    // The file shifts the model into its size box: the smallest cell becomes (0, 0, 0).
    const glm::ivec3 shift{-3, 0, -1};
    for (std::size_t g = 0; g < 2; ++g) {
        EXPECT_EQ(r.model.groups[g].colour, m.groups[g].colour) << g;
        // The counts have to agree before the loop below indexes both lists. Cells are compared in
        // order: (-3, 0, 5) less the shift comes back as (0, 0, 6), and (0, 0, 0) as (3, 0, 1).
        ASSERT_EQ(r.model.groups[g].cells.size(), m.groups[g].cells.size());
        for (std::size_t i = 0; i < m.groups[g].cells.size(); ++i)
            EXPECT_EQ(r.model.groups[g].cells[i], m.groups[g].cells[i] - shift) << g << ":" << i;
    }
}

TEST(VoxFile, OurYIsTheFilesZ) {
    // Voxel (1, 2, 3) with z up is our cell (1, 3, 2).
    const auto bytes = voxFile({test::sizeChunk(4, 4, 4), test::xyziChunk({{1, 2, 3, 1}}),
                                test::rgbaChunk({{255, 0, 0, 255}})});
    const VoxReadResult r = readVox(bytes);
    ASSERT_TRUE(r.ok()) << r.error;
    ASSERT_EQ(r.model.groups.size(), 1u);
    EXPECT_EQ(r.model.groups[0].cells.front(), glm::ivec3(1, 3, 2));
    // A block's position is the middle of its cell in x and z, while y stays on the whole number.
    EXPECT_EQ(blockPosition({0, 0, 0}), glm::vec3(0.5f, 0.0f, 0.5f));
}

// 130 and 128 of 255 are 0.510 and 0.502, both 0.5 in tenths, and the 2 in green rounds to 0, so
// indices 1 and 3 share one group. First seen means the order of the voxels, not of the palette:
// the first voxel uses index 2, which makes blue group 0.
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
    // The cell that changed colour stands where its last voxel was listed, behind (2, 0, 0), not
    // where it was first seen.
    EXPECT_EQ(r.model.groups[1].cells, (std::vector<glm::ivec3>{{1, 0, 0}, {2, 0, 0}, {0, 0, 0}}));
}

// What a file shows, as cell -> colour name, for comparing a whole model at once.
std::map<std::tuple<int, int, int>, std::string> shown(const VoxelModel& m) {
    // Keyed by cell, so the order of groups and cells plays no part in the comparison. A cell held
    // by two groups would show only the later one's colour.
    std::map<std::tuple<int, int, int>, std::string> cells;
    for (const VoxelGroup& g : m.groups)
        for (const glm::ivec3& c : g.cells) cells[{c.x, c.y, c.z}] = colorName(g.colour);
    return cells;
}

// Each case is a whole file with the cells it should show. The scene cases are variations of one
// small tree, so a case differs from `both` only by the feature it tests.
TEST(VoxFile, ReadsWhatTheFilesEditorShowsAtFrameZero) {
    using test::Dict;
    // Red, green, blue at indices 1, 2, 3.
    const auto palette = test::rgbaChunk({{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}});
    // Model 0: a column of two blue voxels (size 1 x 1 x 2, centred on voxel z = 1). Model 1: a
    // bar of three along x, red at x = 0 and green at x = 2 (centred on x = 1).
    const auto column = test::sizeChunk(1, 1, 2);
    const auto columnVoxels = test::xyziChunk({{0, 0, 0, 3}, {0, 0, 1, 3}});
    const auto bar = test::sizeChunk(3, 1, 1);
    // The two ends differ in colour so that a turn the wrong way shows up as red and green
    // swapped.
    const auto barVoxels = test::xyziChunk({{0, 0, 0, 1}, {2, 0, 0, 2}});
    // A quarter turn about the file's z (up): row 0 takes -y, row 1 takes x (bits: column 1 in
    // row 0, column 0 in row 1, row 0 negative).
    const std::string quarter = std::to_string(1 | (0 << 2) | (1 << 4));
    // root transform 0 -> group 1 -> {transform 2 -> shape 3 (column), transform 4 -> shape 5
    // (bar, turned and moved)}.
    auto scene = [&](const Dict& columnAttributes, int columnLayer, const Dict& rootFrame) {
        // The order matters: each SIZE stands directly before its XYZI, and the cases below
        // replace entry 4 (the root transform) and entry 7 (the column's shape) by index. A chunk
        // added before those moves them.
        return std::vector<test::Chunk>{
            column,
            columnVoxels,
            bar,
            barVoxels,
            test::transformChunk(0, 1, {rootFrame}),
            test::groupChunk(1, {2, 4}),
            test::transformChunk(2, 3, {{{"_t", "0 0 1"}}}, columnAttributes, columnLayer),
            test::shapeChunk(3, {{0, 0}}),
            test::transformChunk(4, 5, {{{"_r", quarter}, {"_t", "10 0 0"}}}),
            test::shapeChunk(5, {{1, 0}}),
            test::layerChunk(0, false),
            test::layerChunk(1, true),
            palette};
    };
    // The column at the origin: cells (0, 0, 0) and (0, 1, 0) of ours (the file's z is our y).
    // The bar turned a quarter: its ends at file (10, -1, 0) and (10, 1, 0), our z = file y.
    using Cells = std::map<std::tuple<int, int, int>, std::string>;
    // Red at x = 0 is (-1, 0, 0) from the bar's centre. The turn makes that (0, -1, 0), the move
    // (10, -1, 0), and swapping y and z gives (10, 0, -1). The column's lower voxel is at -1 from
    // its centre, and its move of 1 up brings it to height 0.
    const Cells both{{{0, 0, 0}, "0000FF"},
                     {{0, 1, 0}, "0000FF"},
                     {{10, 0, -1}, "FF0000"},
                     {{10, 0, 1}, "00FF00"}};
    const Cells barOnly{{{10, 0, -1}, "FF0000"}, {{10, 0, 1}, "00FF00"}};
    // The root's move of 5 along x is added to every cell of `both`.
    const Cells movedBoth{{{5, 0, 0}, "0000FF"},
                          {{5, 1, 0}, "0000FF"},
                          {{15, 0, -1}, "FF0000"},
                          {{15, 0, 1}, "00FF00"}};
    // Without a scene the voxel coordinates are taken as they are, with no centring. The column's
    // move in the scene makes up for its centring, so the cells are the same either way.
    const Cells firstModel{{{0, 0, 0}, "0000FF"}, {{0, 1, 0}, "0000FF"}};
    // Animation keys: frame 0's key holds, the later key does not.
    auto keyed = scene({}, 0, {});
    // A reader that took the last key would put every cell 50 further along x.
    keyed[4] = test::transformChunk(
        0, 1, {{{"_t", "0 0 0"}, {"_f", "0"}}, {{"_t", "50 0 0"}, {"_f", "6"}}});
    // A shape listing its model per frame: the model of frame 0.
    auto perFrame = scene({}, 0, {});
    // The model for frame 5 is listed first, so a reader that simply took the first entry would
    // show the column instead of the bar.
    perFrame[7] = test::shapeChunk(3, {{0, 5}, {1, 0}});
    // The bar stands in for the column under transform 2, which moves up by 1 and does not turn.
    // Its ends therefore stay along x, at -1 and 1, at height 1.
    const Cells barTwice{{{-1, 1, 0}, "FF0000"},
                         {{1, 1, 0}, "00FF00"},  // the bar at (0, 0, 1)
                         {{10, 0, -1}, "FF0000"},
                         {{10, 0, 1}, "00FF00"}};
    const struct {
        const char* what;
        std::vector<std::uint8_t> bytes;
        Cells cells;
    } cases[] = {
        {"default palette: no RGBA chunk",
         voxFile({test::sizeChunk(3, 1, 1),
                  test::xyziChunk({{0, 0, 0, 1}, {1, 0, 0, 2}, {2, 0, 0, 255}})}),
         // Entries 1, 2 and 255 of the format's table: white, light yellow, near black.
         {{{0, 0, 0}, "FFFFFF"}, {{1, 0, 0}, "FFFFCC"}, {{2, 0, 0}, "1A1A1A"}}},
        {"PACK of two frames: the first",
         voxFile({test::packChunk(2), column, columnVoxels, bar, barVoxels, palette}),
         {{{0, 0, 0}, "0000FF"}, {{0, 1, 0}, "0000FF"}}},
        {"two models without PACK or scene: the first",
         voxFile({column, columnVoxels, bar, barVoxels, palette}), firstModel},
        {"scene graph: turned and moved shapes", voxFile(scene({}, 0, {})), both},
        {"transforms compose down the tree", voxFile(scene({}, 0, {{"_t", "5 0 0"}})), movedBoth},
        {"hidden node left out", voxFile(scene({{"_hidden", "1"}}, 0, {})), barOnly},
        {"hidden layer left out", voxFile(scene({}, 1, {})), barOnly},
        {"animation keys: frame 0", voxFile(keyed), both},
        {"shape's model of frame 0", voxFile(perFrame), barTwice},
        {"material and unknown chunks skipped",
         voxFile({test::materialChunk(1), test::Chunk{"rOBJ", {1, 2, 3, 4, 5}, {}}, column,
                  test::materialChunk(2), columnVoxels, test::Chunk{"IMAP", {}, {}}, palette}),
         firstModel},
    };
    for (const auto& c : cases) {
        const VoxReadResult r = readVox(c.bytes);
        // A refused file ends the whole test here, while a wrong picture below is only noted and
        // the next case still runs.
        ASSERT_TRUE(r.ok()) << c.what << ": " << r.error;
        EXPECT_EQ(shown(r.model), c.cells) << c.what;
        // No two groups may share a colour: voxels of one colour have to be joined even when they
        // come from different shapes.
        for (std::size_t i = 0; i < r.model.groups.size(); ++i)
            for (std::size_t j = 0; j < i; ++j)
                EXPECT_FALSE(r.model.groups[i].colour == r.model.groups[j].colour) << c.what;
    }
}

// The outer turn has to act on the inner node's move as well as on its rotation. If only the
// rotations were combined, the voxel would land at file (-1, 4, 0) instead of (-5, 0, 0).
TEST(VoxFile, ComposedRotationsTurnAsOne) {
    // Two quarter turns about the file's z in a row are a half turn: x -> -x, y -> -y.
    const std::string quarter = std::to_string(1 | (0 << 2) | (1 << 4));
    const auto palette = test::rgbaChunk({{255, 0, 0, 255}});
    // A 3 x 1 x 1 bar with one voxel at x = 2, centred on x = 1.
    const auto bytes =
        voxFile({test::sizeChunk(3, 1, 1), test::xyziChunk({{2, 0, 0, 1}}),
                 test::transformChunk(0, 1, {{{"_r", quarter}}}), test::groupChunk(1, {2}),
                 test::transformChunk(2, 3, {{{"_r", quarter}, {"_t", "0 4 0"}}}),
                 test::shapeChunk(3, {{0, 0}}), palette});
    const VoxReadResult r = readVox(bytes);
    ASSERT_TRUE(r.ok()) << r.error;
    // Inner: (1, 0, 0) -> (0, 1, 0) + (0, 4, 0) = (0, 5, 0); outer quarter: (-5, 0, 0).
    EXPECT_EQ(shown(r.model),
              (std::map<std::tuple<int, int, int>, std::string>{{{-5, 0, 0}, "FF0000"}}));
}

// Each file has one thing wrong and is otherwise sound, so that the message can be tied to that
// fault.
TEST(VoxFile, DamagedFilesAreRefusedWithAReason) {
    const auto palette = test::rgbaChunk({{255, 0, 0, 255}});
    auto cut = voxFile({test::sizeChunk(2, 2, 2), test::xyziChunk({{0, 0, 0, 1}}), palette});
    // The palette comes last and is longer than 10 bytes, so the cut falls inside it and leaves
    // the chunks before it whole.
    cut.resize(cut.size() - 10);
    auto badMagic = voxFile({test::sizeChunk(2, 2, 2), test::xyziChunk({{0, 0, 0, 1}}), palette});
    badMagic[0] = 'B';
    test::Chunk shortList = test::xyziChunk({{0, 0, 0, 1}});
    // Three voxels would need 16 bytes of content, and there are 8. The case below gives it a 4 x
    // 4 x 4 box, which has room for three, so the count alone is no reason to refuse it.
    shortList.content[0] = 3;  // claims three voxels, holds one
    // Last in the file: its content claims 9 bytes, the file holds 2.
    auto unprintable = voxFile({test::sizeChunk(2, 2, 2), test::xyziChunk({{0, 0, 0, 1}}), palette,
                                test::Chunk{std::string("\x01"
                                                        "AB\xFF",
                                                        4),
                                            {1, 2},
                                            {}}});
    // The last chunk is 14 bytes, a header of 12 and a content of 2. Its content length starts 4
    // bytes in, which is 10 from the end, and this sets the low byte.
    unprintable[unprintable.size() - 10] = 9;
    // Several cases sit just past a limit: y = 2 in a box of side 2, a side of 257, two voxels in
    // a box of one cell. Rotation 3 names column 3 for row 0, where only 0 to 2 exist. The cut
    // transform announces 9 attributes and then ends. The looping group names its own parent, and
    // the wide scene reaches from -3000 to 3000, which is 6001 cells.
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
        {"no size", voxFile({test::xyziChunk({{0, 0, 0, 1}}), palette}), "SIZE"},
        {"side above 256",
         voxFile({test::sizeChunk(257, 1, 1), test::xyziChunk({{0, 0, 0, 1}}), palette}),
         "1 to 256"},
        {"empty model", voxFile({test::sizeChunk(2, 2, 2), test::xyziChunk({}), palette}), "empty"},
        {"everything hidden",
         voxFile({test::sizeChunk(1, 1, 1), test::xyziChunk({{0, 0, 0, 1}}),
                  test::transformChunk(0, 1, {{}}, {{"_hidden", "1"}}),
                  test::shapeChunk(1, {{0, 0}}), palette}),
         "hidden"},
        {"unprintable chunk id in hex", unprintable, "the chunk 0x014142FF runs past"},
        {"scene names a missing node",
         voxFile({test::sizeChunk(1, 1, 1), test::xyziChunk({{0, 0, 0, 1}}),
                  test::transformChunk(0, 7, {{}}), palette}),
         "node 7"},
        {"scene names a missing model",
         voxFile({test::sizeChunk(1, 1, 1), test::xyziChunk({{0, 0, 0, 1}}),
                  test::transformChunk(0, 1, {{}}), test::shapeChunk(1, {{3, 0}}), palette}),
         "model 3"},
        {"scene loops",
         voxFile({test::sizeChunk(1, 1, 1), test::xyziChunk({{0, 0, 0, 1}}),
                  test::transformChunk(0, 1, {{}}), test::groupChunk(1, {0}), palette}),
         "loops"},
        {"invalid rotation",
         voxFile({test::sizeChunk(1, 1, 1), test::xyziChunk({{0, 0, 0, 1}}),
                  test::transformChunk(0, 1, {{{"_r", "3"}}}), test::shapeChunk(1, {{0, 0}}),
                  palette}),
         "rotation"},
        {"transform cut short",
         voxFile({test::sizeChunk(1, 1, 1), test::xyziChunk({{0, 0, 0, 1}}),
                  test::Chunk{"nTRN", {0, 0, 0, 0, 9, 0, 0, 0}, {}}, palette}),
         "the chunk nTRN is cut short"},
        {"scene too wide",
         voxFile({test::sizeChunk(1, 1, 1), test::xyziChunk({{0, 0, 0, 1}}),
                  test::transformChunk(0, 1, {{}}), test::groupChunk(1, {2, 4}),
                  test::transformChunk(2, 3, {{{"_t", "-3000 0 0"}}}),
                  test::shapeChunk(3, {{0, 0}}), test::transformChunk(4, 5, {{{"_t", "3000 0 0"}}}),
                  test::shapeChunk(5, {{0, 0}}), palette}),
         "4,096"},
        {"empty", {}, "not a MagicaVoxel file"},
    };
    for (const auto& c : cases) {
        const VoxReadResult r = readVox(c.bytes);
        EXPECT_FALSE(r.ok()) << c.what;
        // Only a part of the message is compared, so its wording may change around that part.
        EXPECT_NE(r.error.find(c.reason), std::string::npos) << c.what << ": " << r.error;
        // A refusal must not hand over the voxels read before the fault was found.
        EXPECT_EQ(r.model.blockCount(), 0u) << c.what;
    }
}

// Tests both sides of each limit: 256 colours are refused and 255 written, 257 cells across are
// refused and 256 written.
TEST(VoxFile, WriterRefusesWhatTheFormatCannotHold) {
    VoxelModel colours;
    // Each colour gets a cell of its own in a 16 x 16 square, the last at (15, 0, 15), so the
    // number of colours is the only thing over the limit.
    for (int i = 0; i < 256; ++i)
        colours.groups.push_back({"", {i / 255.0f, 0, 0, 1}, {{i % 16, 0, i / 16}}});
    const VoxelModel wide = model({{"", {1, 0, 0, 1}, {{0, 0, 0}, {256, 0, 0}}}});
    // The distance between these cells is 4294967294, more than a 32-bit int holds. The writer has
    // to work out the width in a wider type, or it could wrap round to a small number and pass.
    const VoxelModel widest =
        model({{"", {1, 0, 0, 1}, {{-2147483647, 0, 0}, {2147483647, 0, 0}}}});
    // Exactly at the limit: x from -100 to 155 and y from 0 to 255 are 256 cells each. It also
    // shows that the extent counts, not the coordinates themselves.
    const VoxelModel fits = model({{"", {1, 0, 0, 1}, {{-100, 0, 0}, {155, 255, 7}}}});
    EXPECT_NE(writeVox(colours).error.find("255 colours"), std::string::npos);
    EXPECT_NE(writeVox(wide).error.find("256 cells"), std::string::npos);
    EXPECT_NE(writeVox(widest).error.find("256 cells"), std::string::npos);
    EXPECT_NE(writeVox(VoxelModel{}).error.find("empty"), std::string::npos);
    EXPECT_TRUE(writeVox(fits).ok());
    // Without the last group 255 colours are left, the most that the writer takes.
    colours.groups.pop_back();
    EXPECT_TRUE(writeVox(colours).ok());
}

TEST(VoxFile, AFileIsReadWholeOrRefusedWithTheReason) {
    namespace fs = std::filesystem;
    // mkdtemp() replaces the six X in place, so the template has to be a string that can be
    // written to.
    std::string tmpl = (fs::temp_directory_path() / "cw-voxfile-XXXXXX").string();
    const fs::path dir = mkdtemp(tmpl.data());
    const auto bytes = voxFile({test::sizeChunk(2, 1, 1), test::xyziChunk({{0, 0, 0, 1}, {1, 0, 0, 2}}),
                                test::rgbaChunk({{255, 0, 0, 255}, {0, 0, 255, 255}})});
    // Writes the first `size` bytes of the sound file. The stream is a temporary that closes at
    // the end of its statement, so the file is complete on disk before its path is returned.
    auto write = [&](const char* name, std::size_t size) {
        std::ofstream(dir / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(size));
        return dir / name;
    };
    const fs::path good = write("good.vox", bytes.size()), cut = write("cut.vox", bytes.size() - 3);
    // Larger than any valid file, made sparse so the test writes nothing of it.
    const fs::path huge = write("huge.vox", 0);
    // One byte over the limit. resize_file() needs an existing file, which is why an empty one is
    // written first.
    fs::resize_file(huge, kVoxMaxFileBytes + 1);
    mkfifo((dir / "fifo.vox").c_str(), 0600);  // would hold a plain open until a writer comes
    const struct {
        fs::path path;
        const char* error;  // empty: read
    } cases[] = {{good, ""},
                 {cut, "runs past the end"},
                 {dir / "missing.vox", "it is not a file"},
                 {dir, "it is not a file"},
                 {dir / "fifo.vox", "it is not a file"},
                 {huge, "it is too large"}};
    for (const auto& c : cases) {
        const VoxReadResult r = readVoxFile(c.path);
        if (*c.error) {
            EXPECT_NE(r.error.find(c.error), std::string::npos) << c.path << ": " << r.error;
            EXPECT_TRUE(r.model.groups.empty()) << c.path;
        } else {
            ASSERT_TRUE(r.ok()) << c.path << ": " << r.error;
            // Reading from disk has to give as many blocks as reading the same bytes from memory.
            EXPECT_EQ(r.model.blockCount(), readVox(bytes).model.blockCount());
            EXPECT_EQ(r.model.groups.size(), 2u);
        }
    }
    // Comes after the loop, since the cases read these files by path until then.
    fs::remove_all(dir);
}

}  // namespace
}  // namespace cw
