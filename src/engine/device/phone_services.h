#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

namespace kvr::engine {

struct RatingTexts {
    std::string body;
    std::string rejectButton;
    std::string remindButton;
    std::string rateButton;

    bool operator==(const RatingTexts&) const = default;
};

/// What a phone offers beyond the engine. Call it on the main thread; callbacks come there too, in a later frame.
class PhoneServices {
public:
    static PhoneServices& Current();

    virtual ~PhoneServices() = default;

    /// Where expansion files belong. It may not exist yet. Throws `IOException` when it is out of reach.
    virtual std::filesystem::path ExpansionFolder() const = 0;
    /// Takes up a new expansion file; the app is then paused and resumed.
    virtual void RefreshExpansionFile() = 0;
    /// These two throw `IOException` when the storage does not tell.
    virtual bool StorageMounted() const = 0;
    virtual std::int64_t FreeStorageBytes() const = 0;
    virtual bool HasStoragePermission() const = 0;
    virtual void RequestStoragePermission() = 0;
    /// Asks that the file be left out of the device's backups.
    virtual void ExcludeFromBackup(const std::filesystem::path& file) = 0;

    /// Offers a PNG file and a text to other apps.
    virtual void SharePicture(const std::filesystem::path& picture, const std::string& text,
                              const std::string& chooserTitle) = 0;

    virtual void RegisterLaunchForRating(const RatingTexts& texts) = 0;
    virtual void SetRatingTexts(const RatingTexts& texts) = 0;
    virtual void ShowRatingPrompt() = 0;
    virtual void ForgetRatingAnswers() = 0;

    virtual void ReportAchievement(const std::string& id, double percent, std::function<void(bool success)> done) = 0;
    virtual void ShowAchievements() = 0;
};

}  // namespace kvr::engine
