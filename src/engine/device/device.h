#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>
#include "engine/device/platform.h"
#include "engine/device/system_info.h"

namespace kvr::engine {

class Display;
class PhoneServices;
class Speakers;

/// Absolute paths, without a closing separator.
struct DeviceFolders {
    /// The app as installed, read-only; its files are under "assets".
    std::filesystem::path package;
    std::filesystem::path persistentData;
    std::filesystem::path temporaryCache;
    std::filesystem::path preferences;
};

/// What stays the same from launch to quit.
struct DeviceProfile {
    RuntimePlatform platform = RuntimePlatform::Linux;
    DeviceFolders folders;
    /// Such as "en-US".
    std::string locale;
    /// The program's name, then its arguments.
    std::vector<std::string> commandLine;
    bool developmentBuild = false;
};

/// The machine that the app runs on, replaceable as a whole. The app reaches it through `Application`, `Screen`,
/// `SystemInfo` and their kin.
class Device {
public:
    /// Makes `device` current until the engine ends.
    static void Install(std::shared_ptr<Device> device);
    /// Throws `InvalidOperationException` when none is installed.
    static Device& Current();

    virtual ~Device() = default;

    virtual const DeviceProfile& Profile() const = 0;
    virtual const SystemInfo& System() const = 0;
    virtual MemoryUsage Memory() const = 0;
    virtual NetworkReachability Reachability() const = 0;
    virtual bool HasTouchScreen() const = 0;
    virtual bool OnScreenKeyboardVisible() const = 0;
    /// Does nothing on a device that has none.
    virtual void ShowOnScreenKeyboard(bool show) = 0;

    virtual std::string ClipboardText() const = 0;
    virtual void SetClipboardText(const std::string& text) = 0;
    virtual void OpenAddress(const std::string& address) = 0;

    virtual Display& GetDisplay() = 0;
    virtual Speakers& GetSpeakers() = 0;
    virtual PhoneServices& GetPhoneServices() = 0;
};

}  // namespace kvr::engine
