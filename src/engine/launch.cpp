#include "engine/launch.h"

#include <SDL.h>
#include <fmt/core.h>
#include <malloc.h>
#include <csignal>
#include <cstdlib>

#include "engine/assets/resources.h"
#include "engine/assets/scenes.h"
#include "engine/base/log.h"
#include "engine/base/scope_guard.h"
#include "engine/desktop/desktop_device.h"
#include "engine/desktop/machine_facts.h"
#include "engine/device/application.h"
#include "engine/device/screen.h"
#include "engine/drawing/rendering.h"
#include "engine/drawing/window.h"
#include "engine/engine.h"
#include "engine/files/files.h"
#include "engine/frame_loop.h"
#include "engine/launch_options.h"

namespace kvr::engine {
namespace {

constexpr int UsageError = 2;

void prepareProcess(const DeviceFolders& folders) {
    Files::CreateFolder(folders.persistentData);
    // The cache only saves time, so the app starts without one; what would be kept there is then made afresh.
    try {
        Files::CreateFolder(folders.temporaryCache);
    } catch (const IOException& error) {
        Log::Warning(fmt::format("The app runs without its cache: {}", error.Message()));
    }
    // The graphics driver writes on the app's behalf.
    setenv("MESA_SHADER_CACHE_DIR", folders.temporaryCache.c_str(), /*replace=*/0);
    std::signal(SIGPIPE, SIG_IGN);
    // Left to itself the allocator raises this threshold, and then keeps the memory of every large picture it freed.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
    // Each thread that allocates would otherwise get a heap of its own, up to one for each core, and keep what its
    // pictures, sounds and shader programs left free there; two heaps shared by all leave little contention.
    mallopt(M_ARENA_MAX, 2);

    // `Input` decides by itself whether a finger is also the mouse.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    // Left to choose, SDL would end at a driver that shows nothing. The user's SDL_VIDEODRIVER still counts.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11,wayland");
}

Window& openWindow(Vector2Int size) {
    try {
        return Window::Open({.title = std::string(Application::ProductName), .size = size});
    } catch (const InvalidOperationException& error) {
        throw InvalidOperationException(fmt::format(
            "{}\nA display is needed. Start the app from a desktop session, set DISPLAY, or use a virtual display: "
            "xvfb-run scripts/run",
            error.what()));
    }
}

DesktopDevice& installDevice(const DeviceProfile& profile, Window& window, std::optional<float> dpi) {
    const auto device = std::make_shared<DesktopDevice>(profile, window, dpi);
    Device::Install(device);
    return *device;
}

void restoreChosenMode(Display& display) {
    const std::optional<DisplayMode> mode = Screen::ChosenMode();
    if (!mode) return;
    display.SetMode(mode->size, mode->fullScreen);
    Log::Info(fmt::format("The app opens in the display mode that it chose last: {}x{}{}", mode->size.x, mode->size.y,
                          mode->fullScreen ? ", full screen" : ", in a window"));
}

void run(const AppDefinition& app, const LaunchOptions& options, const std::vector<std::string>& commandLine) {
    const DeviceProfile profile{.platform = options.platform,
                                .folders = options.Folders(),
                                .locale = MachineFacts::ReadLocale(),
                                .commandLine = commandLine};
    prepareProcess(profile.folders);
    const ScopeGuard closeSdl([] { SDL_Quit(); });

    Engine engine;
    Window& window = openWindow(options.size.value_or(LaunchOptions::DefaultSize));
    DesktopDevice& device = installDevice(profile, window, options.dpi);
    // A size on the command line wins over the mode that the app chose, which the preferences keep.
    if (!options.size) restoreChosenMode(device.GetDisplay());
    SdlSpeakers& speakers = device.GetSpeakers();
    // The shader programs then compile on workers while the app's types are registered and its first scene loads.
    Rendering::Prepare();
    app.registerTypes();
    AddAssetFolders(app, Application::AssetsPath());
    Scenes::Load(options.scene.value_or(app.firstScene));

    EventPump events(window);
    FrameLoop loop(engine, window, events);
    loop.RunFrame();
    speakers.Open();
    if (options.deepLink) Application::DeepLinkActivated().RaiseGuarded(Log::CurrentException, *options.deepLink);

    loop.RunUntilQuit();
    Application::NotifyQuit();
}

int report(const std::exception& error, int status) {
    fmt::print(stderr, "nectra: {}\n", error.what());
    return status;
}

}  // namespace

void AddAssetFolders(const AppDefinition& app, const std::filesystem::path& packageAssets) {
    // A folder added later is searched first.
    for (auto folder = app.assetFolders.rbegin(); folder != app.assetFolders.rend(); ++folder)
        Resources::AddFolder(*folder);
    Resources::AddFolder(packageAssets);
}

int Launch(const AppDefinition& app, const std::vector<std::string>& commandLine) {
    LaunchOptions options;
    try {
        options = LaunchOptions::Parse(commandLine);
    } catch (const ArgumentException& error) {
        return report(error, UsageError);
    }
    try {
        options.help ? fmt::print("{}", *options.help) : run(app, options, commandLine);
        return EXIT_SUCCESS;
    } catch (const std::exception& error) {
        return report(error, EXIT_FAILURE);
    }
}

}  // namespace kvr::engine
