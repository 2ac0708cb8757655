// cubewright [--data-dir DIR] [--size WxH]
// cubewright --script FILE [--headless] [--data-dir DIR] [--size WxH]
// cubewright --has-window     exits 0 when a window can be opened here, else 1
// --dpi N and --insets TOP,BOTTOM try a phone's density and safe-area insets on the desktop.
// --import FILE.vox opens the editor with that model in either form.
// cubewright --help | --version
#include <charconv>
#include <cstring>
#include <iostream>
#include <string>

#include "app/AppWorld.h"
#include "app/AppCommands.h"
#include "app/ScriptRunner.h"
#include "platform/desktop/Desktop.h"
#include "platform/desktop/PlatformPaths.h"
#include "platform/input/Input.h"
#include "platform/services/FolderGallery.h"
#include "platform/store/UserFolders.h"
#include "scenes/SceneRegistry.h"

// The build gives the version (the app_version target); a build that does not still prints one.
#ifndef CW_VERSION
#define CW_VERSION "unknown"
#endif

namespace cw {
namespace {

const char* const kUsage = "usage: cubewright [--data-dir DIR] [--size WxH] [--dpi N] [--insets "
                           "TOP,BOTTOM] [--import FILE.vox]\n"
                           "       cubewright --script FILE [--headless] [--data-dir DIR] [--size "
                           "WxH] [--dpi N] [--insets TOP,BOTTOM] [--import FILE.vox]\n"
                           "       cubewright --has-window | --help | --version\n";

const char* const kHelp =
    "Opens the voxel editor in a window, or runs a session script of user actions.\n"
    "  --script FILE    run the session script FILE and exit (0, or 1 at a failing line)\n"
    "  --headless       with --script: no window, draw offscreen (540x960 unless --size)\n"
    "  --data-dir DIR   keep projects, settings and exports in DIR instead of the data\n"
    "                   folder ($XDG_DATA_HOME/cubewright, else ~/.local/share/cubewright)\n"
    "  --size WxH       screen size in pixels, each side 1 to 16384 (default 540x960)\n"
    "  --dpi N          the display's density, 1 to 10000 dots per inch (a window takes the\n"
    "                   display's own, a script run none unless given): controls are then at\n"
    "                   least 48 dp and text at least 12 dp\n"
    "  --insets T,B     pixels at the top and bottom edges that the system covers (status\n"
    "                   bar, cut-outs, gesture bar); the controls stay clear of them\n"
    "  --import FILE    open the editor with the model of the .vox file FILE\n"
    "  --has-window     exit 0 when a window can be opened here, else 1\n"
    "  --help           print this and exit\n"
    "  --version        print the version and exit\n"
    "The README lists the script commands.\n";

// Exit code 2 marks a wrong command line, apart from 1 for a run that failed.
int usage() {
    std::cerr << kUsage;
    return 2;
}

// An integer from `low` to `high`, the whole text.
bool parseInt(const char* b, const char* e, int low, int high, int& out) {
    // from_chars stops at the first character that is no digit, so "12a" leaves `end` short of `e`
    // and is refused below. The value may already be in `out` when the range test fails; callers
    // must use it only after true.
    auto [end, ec] = std::from_chars(b, e, out);
    return ec == std::errc() && end == e && b != e && out >= low && out <= high;
}

// "WxH" with both sides from 1 to 16384 pixels.
bool parseSize(const std::string& text, engine::ScreenSize& size) {
    // Splits at the first x: "540x960" gives 540 and 960, while "540x960x2" leaves "960x2" as the
    // second side, which fails. The width may be stored even if the height is then refused, so a
    // caller must drop `size` after false.
    const auto x = text.find('x');
    if (x == std::string::npos) return false;
    auto side = [](const char* b, const char* e, int& out) {
        return parseInt(b, e, 1, 16384, out);
    };
    return side(text.data(), text.data() + x, size.width) &&
           side(text.data() + x + 1, text.data() + text.size(), size.height);
}

// "TOP,BOTTOM" in pixels, each from 0 to 16384.
bool parseInsets(const std::string& text, engine::ScreenSize& size) {
    const auto comma = text.find(',');
    if (comma == std::string::npos) return false;
    // Read into locals first, so `size` changes only when both numbers are valid.
    int top = 0;
    int bottom = 0;
    if (!parseInt(text.data(), text.data() + comma, 0, 16384, top) ||
        !parseInt(text.data() + comma + 1, text.data() + text.size(), 0, 16384, bottom))
        return false;
    size.insetTop = static_cast<float>(top);
    size.insetBottom = static_cast<float>(bottom);
    return true;
}

}  // namespace
}  // namespace cw

using namespace cw;

// Reads the options, builds the world, gives it a window or an offscreen surface, then either runs
// the window loop or replays a script. The order matters: the options must be complete before
// makeAppWorld, and the screen must be attached before the first scene loads. Exit codes are 0 for
// success, 1 for a failed start or script line (and for --has-window without a window), and 2 for
// a wrong command line.
int main(int argc, char** argv) {
    resetAppStatics();
    std::string script;
    std::string dataDir;
    std::string importFile;
    bool headless = false;
    bool askWindow = false;
    engine::ScreenSize size;  // portrait 540 x 960 unless --size says else
    // A repeated option overwrites the earlier value. An option that needs a value but stands last
    // fails its i + 1 test and falls through to "unknown argument".
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--script" && i + 1 < argc) {
            script = argv[++i];
        } else if (arg == "--data-dir" && i + 1 < argc) {
            dataDir = argv[++i];
            // An empty folder name would quietly mean the real data folder.
            if (dataDir.empty()) {
                std::cerr << "cubewright: --data-dir takes a folder name\n";
                return usage();
            }
        } else if (arg == "--size" && i + 1 < argc) {
            if (!parseSize(argv[++i], size)) {
                std::cerr << "cubewright: --size takes WIDTHxHEIGHT in pixels, e.g. 540x960\n";
                return usage();
            }
        } else if (arg == "--dpi" && i + 1 < argc) {
            const std::string text = argv[++i];
            int dpi = 0;
            if (!parseInt(text.data(), text.data() + text.size(), 1, 10000, dpi)) {
                std::cerr << "cubewright: --dpi takes dots per inch from 1 to 10000, e.g. 420\n";
                return usage();
            }
            size.dpi = static_cast<float>(dpi);
        } else if (arg == "--insets" && i + 1 < argc) {
            if (!parseInsets(argv[++i], size)) {
                std::cerr << "cubewright: --insets takes TOP,BOTTOM in pixels, e.g. 96,48\n";
                return usage();
            }
        } else if (arg == "--import" && i + 1 < argc) {
            importFile = argv[++i];
        } else if (arg == "--headless") {
            headless = true;
        } else if (arg == "--has-window") {
            askWindow = true;
        } else if (arg == "--help") {
            // Answers at once, so arguments after --help are not looked at, while a bad one before
            // it has already ended the program.
            std::cout << kUsage << kHelp;
            return 0;
        } else if (arg == "--version") {
            std::cout << "cubewright " CW_VERSION "\n";
            return 0;
        } else {
            std::cerr << "cubewright: unknown argument '" << arg << "'\n";
            return usage();
        }
    }
    // Answered before a data folder is chosen or a world is made, so the question needs neither.
    if (askWindow) return engine::windowAvailable() ? 0 : 1;
    // Tested after the loop because --script may come after --headless.
    if (headless && script.empty()) {
        std::cerr << "cubewright: --headless needs --script FILE\n";
        return usage();
    }

    AppOptions options;
    std::string folderError;
    // An empty path is the sign of failure here, and folderError then holds the reason for the
    // message below. A folder given by the user is taken as it stands.
    options.dataDir =
        dataDir.empty() ? engine::defaultDataFolder(folderError) : std::filesystem::path(dataDir);
    if (options.dataDir.empty()) {
        std::cerr << "cubewright: no data folder (" << folderError
                  << "); give one with --data-dir DIR\n";
        return 1;
    }
    options.appIdentifier = engine::appIdentifier();
    options.screenWidth = size.width;
    options.screenHeight = size.height;
    options.dpi = size.dpi;
    options.insetTop = size.insetTop;
    options.insetBottom = size.insetBottom;
    // A data folder of its own keeps the gallery in it too (DIR/Pictures), so tests and
    // scripts never write into a home folder.
    if (dataDir.empty()) {
        // The test above looks at the command-line text, not at options.dataDir, which is filled
        // by now in both cases. These three folders are therefore set only when the user's own
        // data folder is in use.
        options.picturesDir = engine::FolderGallery::userPicturesFolder();
        options.downloadsDir = engine::UserFolders::userDir("DOWNLOAD", "Downloads");
        options.documentsDir = engine::UserFolders::userDir("DOCUMENTS", "Documents");
    }
    auto world = makeAppWorld(options);
    // Echo is off in a script run; the script asks for the log itself with `print log`.
    world->log().setEcho(script.empty());

    std::string error;
    std::shared_ptr<engine::SdlWindow> window;
    if (headless) {
        // A missing offscreen context is only a warning: commands that need no picture can still
        // run, so the script goes ahead.
        if (!engine::attachHeadless(*world, error))
            std::cerr << "cubewright: no offscreen OpenGL (" << error
                      << "); running without drawing\n";
    } else {
        window = engine::attachWindow(*world, size, true, error);
        // A missing window ends the program with or without a script; the script case only adds
        // the hint about --headless.
        if (!window) {
            std::cerr << "cubewright: cannot open a window: " << error << '\n';
            if (script.empty()) return 1;
            std::cerr << "cubewright: run a script with --headless where there is no display\n";
            return 1;
        }
        // A script run keeps the size asked for, so the pixel positions in its lines stay valid;
        // an interactive run adapts to the display's density instead.
        if (!script.empty())
            engine::holdScreenForScript(*world, *window, size);
        else
            engine::useDisplayDensity(*world, *window);
    }
    // --import opens the editor, which takes the file as it takes one dropped onto the window.
    const char* opening = importFile.empty() ? kFirstScene : kEditorScene;
    // The path is made absolute so that it no longer depends on the working directory; if that
    // fails, the text is passed as given. The file is handed to Input before any scene loads, and
    // so is waiting when the editor starts.
    if (!importFile.empty()) {
        std::error_code ec;
        const auto absolute = std::filesystem::absolute(importFile, ec);
        world->get<engine::Input>().dropFile(ec ? importFile : absolute.string());
    }
    // Without a script no runner exists, so the opening scene is loaded here, and the desktop
    // services are attached before it. The window loop then keeps control until the app ends.
    if (script.empty()) {
        engine::attachDesktopServices(*world);
        world->loadSceneNow(opening);
        engine::runWindowLoop(*world, *window);
        return 0;
    }
    ScriptRunner runner(*world, std::cout);
    // Only a fallback: a script whose first command is `scene NAME` opens that scene instead, even
    // when --import was given.
    runner.setOpeningScene(opening);
    // The app's commands must be in place before run(), since a line with an unregistered name
    // stops the script.
    addAppCommands(runner);
    if (!runner.run(script)) {
        // The failing line goes to the error stream, so standard output holds just what the
        // commands printed.
        std::cerr << runner.error() << '\n';
        return 1;
    }
    return 0;
}
