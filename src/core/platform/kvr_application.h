#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "engine/base/log.h"
#include "engine/device/platform.h"

/// What the framework asks about the running app and its platform.
namespace kvr::core::KVRApplication {

std::filesystem::path persistentDataPath();
std::filesystem::path temporaryCachePath();
/// The packaged application data.
std::filesystem::path dataPath();
/// The files that ship unpacked with the app.
std::filesystem::path streamingAssetsPath();

engine::RuntimePlatform platform();
bool isEditor();
bool isMobilePlatform();
bool isConsolePlatform();
/// The macOS, Windows and Linux players, but not their editors.
bool isDesktop();

engine::NetworkReachability internetReachability();
bool NetworkAvailable();

std::string productName();
std::string identifier();

/// Hears every log entry, on the thread that writes it.
engine::Subscription logMessageReceivedThreaded(std::function<void(const engine::LogEntry&)> subscriber);

}  // namespace kvr::core::KVRApplication
