#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>
#include "engine/base/event.h"
#include "engine/device/platform.h"
#include "engine/device/system_language.h"

/// The running app: where its files are, what it runs on, and its life from launch to quit.
namespace kvr::engine::Application {

inline constexpr std::string_view ProductName = "Nectra";
inline constexpr std::string_view Identifier = "app.playden.nectra";

/// The installed package, which is also the app's data path: "jar:file://<package>!/assets/..." reads from it.
const std::filesystem::path& PackagePath();
/// The package's "assets" folder, which is also the streaming-assets folder.
std::filesystem::path AssetsPath();
/// Both exist from launch on.
const std::filesystem::path& PersistentDataPath();
const std::filesystem::path& TemporaryCachePath();

RuntimePlatform Platform();
/// The enumerators' names, such as "Android" and "Handheld".
std::string PlatformName();
std::string DeviceTypeName();
bool IsMobile();
bool IsConsole();
bool IsEditor();
bool IsDevelopmentBuild();
/// Such as "en-US".
const std::string& LocaleName();
SystemLanguage Language();
/// The program's name, then its arguments.
const std::vector<std::string>& CommandLine();
/// Cheap enough to ask in every frame.
NetworkReachability Reachability();

std::string ClipboardText();
void SetClipboardText(const std::string& text);
/// Hands the address to the app that serves its scheme. Text without a scheme is refused with a warning.
void OpenAddress(const std::string& address);

/// Frames per second while something happens; -1, as at first, is the display's own rate.
int TargetFrameRate();
void SetTargetFrameRate(int rate);

/// Asks every wants-to-quit hook, and when all agree the app ends after this frame. A hook may itself call this.
void Quit();
/// The hook is asked for as long as the answer is kept; it answers false to keep the app running.
Subscription AddWantsToQuitHook(std::function<bool()> hook);
/// Whether a quit has been agreed to.
bool IsQuitting();
/// True until the components have been told of the quit.
bool IsPlaying();
bool HasFocus();

Event<>& LowMemory();
Event<const std::string&>& DeepLinkActivated();

/// How the device, or a test, tells the components of a change. Telling the same state again does nothing.
void NotifyFocus(bool focused);
void NotifyPause(bool paused);
/// Ends an agreed quit: tells the components, then saves the preferences.
void NotifyQuit();

}  // namespace kvr::engine::Application
