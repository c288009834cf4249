/*
 * Forwards questions about folders, platform, network and logging to the engine's `Application`
 * and `Log`, and keeps no state of its own. Two answers are derived here: `isDesktop` from
 * `platform()`, and `NetworkAvailable` from `internetReachability()`.
 */
#include "core/platform/kvr_application.h"

#include "engine/device/application.h"

namespace kvr::core::KVRApplication {

using namespace engine;

std::filesystem::path persistentDataPath() {
    return Application::PersistentDataPath();
}

std::filesystem::path temporaryCachePath() {
    return Application::TemporaryCachePath();
}

std::filesystem::path dataPath() {
    return Application::PackagePath();
}

std::filesystem::path streamingAssetsPath() {
    return Application::AssetsPath();
}

RuntimePlatform platform() {
    return Application::Platform();
}

bool isEditor() {
    return Application::IsEditor();
}

bool isMobilePlatform() {
    return Application::IsMobile();
}

bool isConsolePlatform() {
    return Application::IsConsole();
}

bool isDesktop() {
    using enum RuntimePlatform;
    return platform() == Mac || platform() == Windows || platform() == Linux;
}

NetworkReachability internetReachability() {
    return Application::Reachability();
}

// Every kind of connection counts, metered or not. True says nothing about whether a particular
// server answers.
bool NetworkAvailable() {
    return internetReachability() != NetworkReachability::NotReachable;
}

std::string productName() {
    return std::string(Application::ProductName);
}

std::string identifier() {
    return std::string(Application::Identifier);
}

// The subscriber must not assume the main thread, and has to guard any state it shares with other
// threads.
Subscription logMessageReceivedThreaded(std::function<void(const LogEntry&)> subscriber) {
    return Log::Subscribe(std::move(subscriber));
}

}  // namespace kvr::core::KVRApplication
