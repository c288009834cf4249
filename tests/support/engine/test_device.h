#pragma once

#include <optional>

#include "engine/audio/speakers.h"
#include "engine/device/device.h"
#include "engine/device/display.h"
#include "engine/device/phone_services.h"

namespace kvr::testing {

class TestDisplay final : public engine::Display {
public:
    /// The size of the window when one is open.
    engine::Vector2Int Size() const override;
    float Dpi() const override { return dpi; }
    engine::Rect SafeArea() const override;
    bool IsFullScreen() const override { return fullScreen; }
    std::vector<engine::Vector2Int> Resolutions() const override { return resolutions; }
    void SetMode(engine::Vector2Int newSize, bool newFullScreen) override;
    void SetNeverSleep(bool value) override { neverSleep = value; }
    void SetCursorVisible(bool visible) override { cursorVisible = visible; }
    void SetCursor(const engine::Picture* picture, engine::Vector2Int hotSpot) override;

    engine::Vector2Int size{1280, 720};
    float dpi = 96;
    /// The whole screen when absent.
    std::optional<engine::Rect> safeArea;
    std::vector<engine::Vector2Int> resolutions{{1024, 768}, {1280, 720}, {1920, 1080}};
    bool fullScreen = false;
    bool neverSleep = false;
    bool cursorVisible = true;
    /// Absent while the system's own cursor shows.
    std::optional<engine::Vector2Int> cursorHotSpot;
};

/// Keeps a record of each sound, and lets each last `clipSeconds` of engine time.
class TestSpeakers final : public engine::Speakers {
public:
    struct Sound {
        /// The name of the clip.
        std::string clip;
        float volume = 0;
        bool paused = false;
        bool ended = false;
    };

    std::unique_ptr<engine::Voice> Start(const engine::AudioClip& clip, bool loop) override;
    void ForgetClips() override {}

    /// The names of the clips started so far.
    std::vector<std::string> Played() const;

    float clipSeconds = 0.25F;
    std::vector<std::shared_ptr<Sound>> sounds;
};

class TestPhoneServices final : public engine::PhoneServices {
public:
    struct Share {
        std::filesystem::path picture;
        std::string text;
        std::string chooserTitle;
    };

    std::filesystem::path ExpansionFolder() const override { return expansionFolder; }
    void RefreshExpansionFile() override;
    bool StorageMounted() const override;
    std::int64_t FreeStorageBytes() const override;
    bool HasStoragePermission() const override { return storagePermission; }
    void RequestStoragePermission() override;
    void ExcludeFromBackup(const std::filesystem::path& file) override { excludedFromBackup.push_back(file); }
    void SharePicture(const std::filesystem::path& picture, const std::string& text,
                      const std::string& chooserTitle) override;
    void RegisterLaunchForRating(const engine::RatingTexts& texts) override;
    void SetRatingTexts(const engine::RatingTexts& texts) override { ratingTexts = texts; }
    void ShowRatingPrompt() override { ++ratingPromptsShown; }
    void ForgetRatingAnswers() override { ++ratingResets; }
    void ReportAchievement(const std::string& id, double percent, std::function<void(bool)> done) override;
    void ShowAchievements() override { ++achievementViewsShown; }

    std::filesystem::path expansionFolder;
    bool storageMounted = true;
    std::int64_t freeStorageBytes = 1'000'000'000;
    /// Both questions about the storage throw.
    bool storageSilent = false;
    bool storagePermission = true;
    /// When false, the player has yet to answer a request: the test grants it by setting `storagePermission`.
    bool grantsStoragePermission = true;
    int storagePermissionRequests = 0;
    std::vector<std::filesystem::path> excludedFromBackup;
    std::vector<Share> shares;
    engine::RatingTexts ratingTexts;
    int ratingLaunches = 0;
    int ratingPromptsShown = 0;
    int ratingResets = 0;
    bool achievementsSucceed = true;
    std::vector<std::pair<std::string, double>> achievements;
    int achievementViewsShown = 0;
};

/// A device whose every answer a test sets, and which records what the app asks of it. At first it is an English
/// Linux desktop that is online, and its package is this checkout.
class TestDevice final : public engine::Device {
public:
    /// Keeps all that the app writes below `root`.
    explicit TestDevice(const std::filesystem::path& root);

    const engine::DeviceProfile& Profile() const override { return profile; }
    const engine::SystemInfo& System() const override { return system; }
    engine::MemoryUsage Memory() const override { return memory; }
    engine::NetworkReachability Reachability() const override { return reachability; }
    bool HasTouchScreen() const override { return touchScreen; }
    bool OnScreenKeyboardVisible() const override { return onScreenKeyboard; }
    void ShowOnScreenKeyboard(bool show) override { onScreenKeyboard = show && touchScreen; }
    std::string ClipboardText() const override { return clipboard; }
    void SetClipboardText(const std::string& text) override { clipboard = text; }
    void OpenAddress(const std::string& address) override { openedAddresses.push_back(address); }
    engine::Display& GetDisplay() override { return display; }
    engine::Speakers& GetSpeakers() override { return speakers; }
    engine::PhoneServices& GetPhoneServices() override { return phone; }

    engine::DeviceProfile profile;
    engine::SystemInfo system;
    engine::MemoryUsage memory{.total = 64 << 20, .free = 16 << 20, .max = 256 << 20};
    engine::NetworkReachability reachability = engine::NetworkReachability::LocalNetwork;
    bool touchScreen = false;
    bool onScreenKeyboard = false;
    std::string clipboard;
    std::vector<std::string> openedAddresses;
    TestDisplay display;
    TestSpeakers speakers;
    TestPhoneServices phone;
};

}  // namespace kvr::testing
