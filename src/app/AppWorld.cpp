#include "app/AppWorld.h"

#include <array>
#include <cstdlib>

#include "export/ModelExporter.h"
#include "platform/core/WholeFile.h"
#include "platform/input/Input.h"
#include "platform/physics/Physics.h"
#include "platform/render/LatticeModel.h"
#include "platform/render/Resources.h"
#include "platform/render/CaptureService.h"
#include "platform/services/Audio.h"
#include "platform/services/DesktopJava.h"
#include "platform/services/JavaBridge.h"
#include "platform/services/LinkOpener.h"
#include "platform/services/RecordingAudio.h"
#include "platform/services/RecordingLinks.h"
#include "platform/services/AdService.h"
#include "platform/services/SimulatedAdNetwork.h"
#include "platform/services/Clipboard.h"
#include "platform/services/FolderGallery.h"
#include "platform/store/UserFolders.h"
#include "platform/services/FrameFileCapture.h"
#include "platform/services/InAppShareSheet.h"
#include "platform/services/RecordingLauncher.h"
#include "platform/store/Storage.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/UI.h"
#include "ads/Ads_Script.h"
#include "capture/Sharing.h"
#include "capture/ToastOne.h"
#include "capture/ToastTwo.h"
#include "common/GlobalValues.h"
#include "scenes/SceneRegistry.h"
#include "shell/MusicManager.h"
#if defined(__ANDROID__)
#include "platform/desktop/SdlAssets.h"
#endif
#include "scenes/StoreNoticeUi.h"

namespace cw {

namespace {

// The schemes of the links the app builds (store pages, searches, the social page); nothing
// else is ever handed to the system.
constexpr std::array<const char*, 5> kLinkSchemes{"http", "https", "market", "amzn", "fb"};

void addPlatformServices(engine::World& world, const AppOptions& options) {
    // The interactive window swaps in the system's launcher and clipboard
    // (attachDesktopServices).
    world.addSubsystem<engine::Processes>(std::make_unique<engine::RecordingLauncher>());
    world.addSubsystem<engine::Gallery>(std::make_unique<engine::FolderGallery>(
        options.picturesDir.empty() ? options.dataDir / "Pictures" : options.picturesDir));
    world.addSubsystem<engine::UserFolders>(
        options.downloadsDir.empty() ? options.dataDir / "Downloads" : options.downloadsDir,
        options.documentsDir.empty() ? options.dataDir / "Documents" : options.documentsDir);
    world.addSubsystem<engine::Shares>(std::make_unique<engine::InAppShareSheet>(
        world, std::make_unique<engine::RecordingClipboard>()));
    // After the screen capture service, whose frame it reads at the end of each frame.
    world.addSubsystem<engine::FileCaptures>(options.dataDir,
                                             std::make_unique<engine::FrameFileCapture>(world));
}

}  // namespace

void resetAppStatics() {
    GlobalValues::reset();
    Ads_Script::reset();
    MusicManager::musicManager = nullptr;
    ToastOne::current = nullptr;
    ToastTwo::current = nullptr;
    Sharing::sharing = nullptr;
}

std::unique_ptr<engine::World> makeAppWorld(const AppOptions& options) {
    auto world = std::make_unique<engine::World>();
    engine::ScreenSize& screen = world->screen();
    screen = {options.screenWidth, options.screenHeight};
    screen.dpi = options.dpi;
    screen.insetTop = options.insetTop;
    screen.insetBottom = options.insetBottom;
    // Subsystems run their phases in this order: input reaches the UI before anything reads it.
    world->addSubsystem<engine::Input>();
    world->addSubsystem<engine::UI>(*world);
    world->addSubsystem<engine::Physics>();
    world->addSubsystem<engine::Tweens>();
    world->addSubsystem<engine::LatticeModels>();
    auto& resources = world->addSubsystem<engine::Resources>();
    if (!options.assetsRoot.empty()) resources.setAssetsRoot(options.assetsRoot);
#if defined(__ANDROID__)
    // The assets are inside the APK, where SDL reads them by name; sounds are then asset
    // names too (the clips' root is empty).
    else
        resources.setReader(std::make_shared<engine::SdlAssets>(""));
#endif
    auto& storage = options.appIdentifier.empty()
                        ? world->addSubsystem<engine::Storage>(options.dataDir)
                        : world->addSubsystem<engine::Storage>(options.dataDir, options.appIdentifier);
    world->addSubsystem<engine::ScreenCaptureService>(*world);
    // Services that reach outside the app start as recording doubles: scripts and tests never
    // play sound or open a browser. The interactive window swaps in the real ones.
    world->addSubsystem<engine::Audio>(std::make_unique<engine::RecordingAudio>(),
                                       resources.assetsRoot());
    world->addSubsystem<engine::LinkOpener>(
        *world, std::make_unique<engine::RecordingLinks>(),
        std::vector<std::string>(kLinkSchemes.begin(), kLinkSchemes.end()));
    world->addSubsystem<engine::JavaBridge>(std::make_unique<engine::DesktopJava>());
    // The offline simulated ad network: its delays count in the world's frame time.
    engine::World* w = world.get();
    world->addSubsystem<engine::AdService>(
        *world, std::make_unique<engine::SimulatedAdNetwork>([w] { return w->time(); }));

    addPlatformServices(*world, options);
    registerScenes(*world);
    if (!storage.durable())
        world->log().write("Storage: projects cannot be saved: " + storage.problem());
    cw::buildStoreNotice(*world);
    if (storage.appData().ok()) {
        // Files a killed run was writing (an export, a snapshot) never became files: clear them.
        for (const char* folder : {"", "Models"})
            engine::removeWriteLeftovers(storage.appData().path() / folder);
        // An export killed between its MTL and its OBJ left the MTL and its textures.
        ModelExporter::removeExportLeftovers((storage.appData().path() / "Models").string());
    }
    return world;
}

}  // namespace cw
