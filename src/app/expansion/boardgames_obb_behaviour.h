#pragma once

#include <vector>

#include "app/expansion/download_obb.h"
#include "app/expansion/obb_behaviour.h"
#include "content/localization/text_localization.h"
#include "engine/canvas/graphics/image.h"
#include "engine/canvas/graphics/text_graphic.h"

namespace kvr::app {

/// A text that the scene itself holds, since the app's texts are not loaded yet.
struct LocPair {
    static void Describe(engine::Type<LocPair>& type);

    content::Locale Locale = content::Locale::en_US;
    std::string LocaleText;
};

/// The screen that checks and downloads the expansion file, and after an error offers to retry or to exit.
class BoardgamesObbBehaviour final : public ObbBehaviour {
public:
    static constexpr int assertMaxRetry = 0;
    static constexpr int downloadMaxRetry = 5;
    static constexpr float RetryDelay = 1;

    static void Describe(engine::Type<BoardgamesObbBehaviour>& type);
    /// The text for the device's language, else for the stored locale, else the first.
    static std::string getLocalizedValue(const std::vector<LocPair>& pairs);
    /// Such as "1.5 mb/s"; empty for a rate of 0.
    static std::string FormatSpeed(int bytes);

    std::string getDownloadSpeedString() const;

    /// Drops whatever is under way, and starts over from the check.
    void Event_HandleRetryRequest();
    /// Dismisses the error, which also leads back to the check.
    void Event_Retry();
    void Event_Exit();

    void OnFrame() override;

private:
    engine::Routine start() override;
    void downloadObb(std::optional<ObbPaths> paths) override;
    /// Builds the paths again, which may wait for the storage permission, and starts over from the check.
    engine::Routine restart();
    engine::Routine install(std::optional<ObbPaths> paths);
    /// These two leave their result in `outcome`.
    engine::Routine check(ObbPaths paths);
    engine::Routine download(ObbPaths paths);
    engine::Routine showError(int code);
    const std::vector<LocPair>& errorBodyFor(int code) const;
    void showState(const std::vector<LocPair>& title) { stateText->text = getLocalizedValue(title); }

    engine::Ref<engine::SceneObject> errorDialog;
    engine::Ref<engine::TextGraphic> errorTitleText;
    engine::Ref<engine::TextGraphic> errorBodyText;
    engine::Ref<engine::TextGraphic> stateText;
    engine::Ref<engine::Image> progressBar;
    /// Optional.
    engine::Ref<engine::SceneObject> showIfShouldDownload;
    std::vector<LocPair> initializingTitle;
    std::vector<LocPair> downloadingTitle;
    std::vector<LocPair> verifyingTitle;
    std::vector<LocPair> errorTitle;
    std::vector<LocPair> networkError;
    std::vector<LocPair> diskError;
    std::vector<LocPair> generalError;

    core::ErrorInfo outcome;
    std::shared_ptr<DownloadObbRepeatableCommandV2> downloadCommand;
    bool waitingForResponse = false;
};

}  // namespace kvr::app
