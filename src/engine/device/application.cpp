/*
 * Gives the app one place to ask about its device and its own life. Facts about the device come
 * from `Device::Current()`, while focus, pause, quitting and the events live in one shared `Life`.
 * The `Notify` functions change that state and then tell the components in the scenes. `Quit` asks
 * the hooks and raises a flag, whereas `NotifyQuit` carries the end out to the components.
 */
#include "engine/device/application.h"

#include <fmt/core.h>
#include <algorithm>
#include <boost/describe/enum_to_string.hpp>
#include <cctype>

#include "engine/assets/scenes.h"
#include "engine/base/global.h"
#include "engine/base/log.h"
#include "engine/device/device.h"
#include "engine/device/preferences.h"

namespace kvr::engine::Application {
namespace {

// `quitting` and `playing` are not opposites: during `OnApplicationQuit` both are true, and
// `playing` turns false after it.
struct Life {
    Event<bool&> wantsToQuit;
    Event<> lowMemory;
    Event<const std::string&> deepLinkActivated;
    int targetFrameRate = -1;
    bool focused = true;
    bool paused = false;
    bool quitting = false;
    bool playing = true;
};

Life& life() {
    return Global<Life>::Get();
}
const DeviceProfile& profile() {
    return Device::Current().Profile();
}

// Wants a letter first, then letters, digits, "+", "-" or "." up to the first colon.
// "mailto:someone" passes; "--help" has no colon, and "/tmp/a:b" starts with no letter. A colon
// was found before `address[0]` is read, so the text is not empty there.
bool hasScheme(std::string_view address) {
    const std::size_t colon = address.find(':');
    if (colon == std::string_view::npos || !std::isalpha(static_cast<unsigned char>(address[0]))) return false;
    return std::ranges::all_of(address.substr(0, colon), [](unsigned char letter) {
        return std::isalnum(letter) || letter == '+' || letter == '-' || letter == '.';
    });
}

}  // namespace

const std::filesystem::path& PackagePath() {
    return profile().folders.package;
}
std::filesystem::path AssetsPath() {
    return PackagePath() / "assets";
}
const std::filesystem::path& PersistentDataPath() {
    return profile().folders.persistentData;
}
const std::filesystem::path& TemporaryCachePath() {
    return profile().folders.temporaryCache;
}

RuntimePlatform Platform() {
    return profile().platform;
}
std::string PlatformName() {
    return boost::describe::enum_to_string(Platform(), "Unknown");
}
std::string DeviceTypeName() {
    return boost::describe::enum_to_string(DeviceTypeOf(Platform()), "Unknown");
}
bool IsMobile() {
    return DeviceTypeOf(Platform()) == DeviceType::Handheld;
}
bool IsConsole() {
    return DeviceTypeOf(Platform()) == DeviceType::Console;
}
bool IsEditor() {
    return Platform() == RuntimePlatform::MacEditor || Platform() == RuntimePlatform::WindowsEditor;
}
bool IsDevelopmentBuild() {
    return profile().developmentBuild;
}
const std::string& LocaleName() {
    return profile().locale;
}
SystemLanguage Language() {
    return LanguageOfLocale(LocaleName());
}
const std::vector<std::string>& CommandLine() {
    return profile().commandLine;
}
NetworkReachability Reachability() {
    return Device::Current().Reachability();
}

std::string ClipboardText() {
    return Device::Current().ClipboardText();
}
void SetClipboardText(const std::string& text) {
    Device::Current().SetClipboardText(text);
}

// Addresses come from servers too, and the system's opener would take other text for an option or a file to launch.
void OpenAddress(const std::string& address) {
    if (!hasScheme(address)) {
        Log::Warning(fmt::format("\"{}\" is not an address and was not opened.", address));
        return;
    }
    Device::Current().OpenAddress(address);
}

int TargetFrameRate() {
    return life().targetFrameRate;
}
void SetTargetFrameRate(int rate) {
    life().targetFrameRate = rate;
}

// One refusal is enough to stay, and without hooks the app agrees. The `|=` keeps a flag that
// `NotifyQuit` may have set while the hooks ran, even if one of them refuses.
void Quit() {
    if (life().quitting) return;
    bool agreed = true;
    life().wantsToQuit.RaiseGuarded(Log::CurrentException, agreed);
    life().quitting |= agreed;
}

Subscription AddWantsToQuitHook(std::function<bool()> hook) {
    // `&=` calls the hook even after another has refused, so each gets its say: answers of false,
    // then true, still give false.
    return life().wantsToQuit.Subscribe([hook = std::move(hook)](bool& agreed) { agreed &= hook(); });
}

bool IsQuitting() {
    return life().quitting;
}
bool IsPlaying() {
    return life().playing;
}
bool HasFocus() {
    return life().focused;
}

Event<>& LowMemory() {
    return life().lowMemory;
}
Event<const std::string&>& DeepLinkActivated() {
    return life().deepLinkActivated;
}

void NotifyFocus(bool focused) {
    // `std::exchange` stores the new state and returns the old one, so a repeated notice goes no
    // further, and components that ask `HasFocus` in their callback get the new answer.
    if (std::exchange(life().focused, focused) == focused) return;
    Scenes::Broadcast([&](Component& component) { component.OnApplicationFocus(focused); });
}

// The components hear of the pause before the preferences are saved, so what they set in the
// callback is saved with the rest.
void NotifyPause(bool paused) {
    if (std::exchange(life().paused, paused) == paused) return;
    Scenes::Broadcast([&](Component& component) { component.OnApplicationPause(paused); });
    // Nobody asked for these saves to tell: a failure is logged, and what is unsaved stays for the next save.
    if (paused) Log::Guard([] { Preferences::Save(); });
}

// The flag is set first because this can come without `Quit`, and `IsQuitting` must hold in the
// callbacks. The save comes last, to include what the components set there.
void NotifyQuit() {
    life().quitting = true;
    Scenes::Broadcast([](Component& component) { component.OnApplicationQuit(); });
    life().playing = false;
    Log::Guard([] { Preferences::Save(); });
}

}  // namespace kvr::engine::Application
