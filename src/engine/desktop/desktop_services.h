#pragma once

#include "engine/device/phone_services.h"

namespace kvr::engine {

/// The phone's services as far as a desktop has them. It has no store, so nobody is asked for a rating, and no
/// achievements service, so every report fails.
class DesktopServices final : public PhoneServices {
public:
    std::filesystem::path ExpansionFolder() const override;
    void RefreshExpansionFile() override;
    bool StorageMounted() const override;
    std::int64_t FreeStorageBytes() const override;
    bool HasStoragePermission() const override { return true; }
    void RequestStoragePermission() override {}
    /// A desktop's backups are the user's to choose.
    void ExcludeFromBackup(const std::filesystem::path&) override {}

    /// Shows the picture in the user's viewer, and puts the text on the clipboard.
    void SharePicture(const std::filesystem::path& picture, const std::string& text,
                      const std::string& chooserTitle) override;

    void RegisterLaunchForRating(const RatingTexts&) override {}
    void SetRatingTexts(const RatingTexts&) override {}
    void ShowRatingPrompt() override {}
    void ForgetRatingAnswers() override {}

    void ReportAchievement(const std::string& id, double percent, std::function<void(bool)> done) override;
    void ShowAchievements() override {}
};

}  // namespace kvr::engine
