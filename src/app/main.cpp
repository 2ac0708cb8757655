// cubewright [--data-dir DIR]
// cubewright --script FILE [--headless] [--data-dir DIR]
#include <cstring>
#include <iostream>
#include <string>

#include "app/AppWorld.h"
#include "app/EditorCommands.h"
#include "app/ScriptRunner.h"
#include "scenes/SceneRegistry.h"

namespace {

int usage() {
    std::cerr << "usage: cubewright [--data-dir DIR]\n"
                 "       cubewright --script FILE [--headless] [--data-dir DIR]\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string script;
    std::string dataDir;
    bool headless = false;
    bool askWindow = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--script" && i + 1 < argc) {
            script = argv[++i];
        } else if (arg == "--data-dir" && i + 1 < argc) {
            dataDir = argv[++i];
        } else if (arg == "--headless") {
            headless = true;
        } else if (arg == "--has-window") {
            askWindow = true;
        } else {
            std::cerr << "cubewright: unknown argument '" << arg << "'\n";
            return usage();
        }
    }
    // Until the window exists every run is headless.
    if (askWindow) return 1;
    (void)headless;

    AppOptions options;
    options.dataDir = dataDir.empty() ? defaultDataDir() : std::filesystem::path(dataDir);
    auto world = makeAppWorld(options);
    world->log().setEcho(script.empty());
    world->loadSceneNow(kFirstScene);
    if (script.empty()) {
        std::cerr << "cubewright: no window yet; run with --script FILE --headless\n";
        return usage();
    }
    ScriptRunner runner(*world, std::cout);
    addEditorCommands(runner);
    if (!runner.run(script)) {
        std::cerr << runner.error() << '\n';
        return 1;
    }
    return 0;
}
