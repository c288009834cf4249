/*
 * Takes the player through checking, downloading and mounting the expansion file, with progress
 * and localized errors on the screen. The routine install is the centre: it yields to check,
 * download and showError in turn, and these report back through the member outcome, since a
 * yielded routine returns no value. OnFrame draws the progress for as long as downloadCommand is
 * set. The dialog's buttons act through waitingForResponse, or stop all routines and start over.
 */
#include "app/expansion/boardgames_obb_behaviour.h"

#include <algorithm>
#include <cmath>

#include "app/expansion/assert_obb.h"
#include "app/expansion/obb_errors.h"
#include "app/preferences/prefs.h"
#include "commands/blocks/leaves.h"
#include "content/localization/shipped_locale.h"
#include "core/logging/debug.h"
#include "engine/assets/scenes.h"
#include "engine/device/application.h"
#include "engine/device/screen.h"

namespace kvr::app {

using namespace engine;

using namespace DownloadObbErrorCodes;
using content::Locale;

namespace {

// An en_US result on a device that is not set to English says nothing about the player's language,
// so the saved choice decides. The value xx_XX counts as no choice and gives en_US.
Locale screenLocale() {
    const Locale shipped = content::ShippedLocaleOfDevice();
    if (shipped != Locale::en_US || Application::Language() == SystemLanguage::English) return shipped;
    const Locale stored = Prefs::Get().SavedLocale.Get();
    return stored == Locale::xx_XX ? Locale::en_US : stored;
}

}  // namespace

void LocPair::Describe(Type<LocPair>& type) {
    type.Field("Locale", &LocPair::Locale).Field("LocaleText", &LocPair::LocaleText);
}

void BoardgamesObbBehaviour::Describe(Type<BoardgamesObbBehaviour>& type) {
    using Self = BoardgamesObbBehaviour;
    type.Base<ObbBehaviour>()
        .Field("errorDialog", &Self::errorDialog)
        .Field("errorTitleText", &Self::errorTitleText)
        .Field("errorBodyText", &Self::errorBodyText)
        .Field("stateText", &Self::stateText)
        .Field("progressBar", &Self::progressBar)
        .Field("showIfShouldDownload", &Self::showIfShouldDownload)
        .Field("initializingTitle", &Self::initializingTitle)
        .Field("downloadingTitle", &Self::downloadingTitle)
        .Field("verifyingTitle", &Self::verifyingTitle)
        .Field("errorTitle", &Self::errorTitle)
        .Field("networkError", &Self::networkError)
        .Field("diskError", &Self::diskError)
        .Field("generalError", &Self::generalError)
        .Operation("Event_HandleRetryRequest", &Self::Event_HandleRetryRequest)
        .Operation("Event_Retry", &Self::Event_Retry)
        .Operation("Event_Exit", &Self::Event_Exit);
}

std::string BoardgamesObbBehaviour::getLocalizedValue(const std::vector<LocPair>& pairs) {
    if (pairs.empty()) return {};
    const auto match = std::ranges::find(pairs, screenLocale(), &LocPair::Locale);
    // A locale without an entry falls back to the first pair, so the order of the list matters.
    return (match == pairs.end() ? pairs.front() : *match).LocaleText;
}

std::string BoardgamesObbBehaviour::FormatSpeed(int bytes) {
    if (bytes <= 0) return {};
    const bool mega = bytes >= 1'000'000;
    // Rounds to hundredths of the unit before formatting: 1,234,567 becomes 123 and then 1.23
    // mb/s, and 45,678 becomes 4568 and then 45.68 kb/s. Units are decimal, with the switch at one
    // million.
    const double hundredths = std::nearbyint(bytes / (mega ? 10'000.0 : 10.0));
    return core::Format("{0:0.##}{1}", hundredths / 100, mega ? " mb/s" : " kb/s");
}

std::string BoardgamesObbBehaviour::getDownloadSpeedString() const {
    // With no download under way the speed is 0, which FormatSpeed turns into an empty string.
    return FormatSpeed(downloadCommand ? downloadCommand->AverageBytesReadPerSecond() : 0);
}

void BoardgamesObbBehaviour::Event_HandleRetryRequest() {
    // The running install has to go first; otherwise it would leave its wait in showError and work
    // alongside the new one.
    StopAllRoutines();
    downloadCommand.reset();
    Event_Retry();
    StartRoutine(restart());
}

Routine BoardgamesObbBehaviour::restart() {
    const Task<std::optional<ObbPaths>> paths = getObbPaths();
    if (!paths.IsCompleted()) co_yield paths;
    downloadObb(paths.Result());
}

void BoardgamesObbBehaviour::Event_Retry() {
    // Lets the loop in showError finish, after which install carries on with its next round.
    waitingForResponse = false;
    errorDialog->SetActive(false);
}

void BoardgamesObbBehaviour::Event_Exit() {
    Application::Quit();
}

void BoardgamesObbBehaviour::OnFrame() {
    if (!downloadCommand) return;
    // Set in each frame, because the command moves from downloading to verifying on its own.
    showState(downloadCommand->Verifying() ? verifyingTitle : downloadingTitle);
    if (!downloadCommand->Completed()) progressBar->fillAmount = downloadCommand->DownloadProgress();
}

Routine BoardgamesObbBehaviour::start() {
    showState(initializingTitle);
    if (showIfShouldDownload) showIfShouldDownload->SetActive(false);
    co_return;
}

void BoardgamesObbBehaviour::downloadObb(std::optional<ObbPaths> paths) {
    // In the editor there is nothing to install, so the startup scene is loaded directly and the
    // paths are ignored.
    if (Application::IsEditor()) return Scenes::Load(config->NonAndroidStartupScene());
    StartRoutine(install(std::move(paths)));
}

Routine BoardgamesObbBehaviour::install(std::optional<ObbPaths> paths) {
    Screen::SetNeverSleep(true);
    for (int assertRetryCount = 0;;) {
        // Presets a failure, so a round without paths, which skips the check, counts as failed and
        // not as the success of an earlier step.
        outcome = core::CoreErrors::UNEXPECTED_EXCEPTION;
        if (paths) co_yield check(*paths);
        // The check's outcome decides whether to download, and the download then overwrites it.
        // The line below therefore judges whichever step ran last.
        if (AssertObbErrorCodes::CallsForDownload(outcome.Code)) co_yield download(*paths);
        if (outcome.Succeeded()) break;
        // The first assertMaxRetry failures are retried silently; with a limit of 2, the third
        // brings up the dialog. The count is not reset, so each later failure asks the player
        // again.
        if (++assertRetryCount > assertMaxRetry) co_yield showError(outcome.Code);
        // The paths are fetched anew for each round, which also gives a round that had none
        // another chance.
        const Task<std::optional<ObbPaths>> next = getObbPaths();
        if (!next.IsCompleted()) co_yield next;
        paths = next.Result();
    }
    co_yield remount();
    // Recorded only after the remount has ended, and before obbDownloaded is told.
    config->SetObbDownloaded(true);
    obbDownloaded();
}

Routine BoardgamesObbBehaviour::check(ObbPaths paths) {
    showState(verifyingTitle);
    const auto assertCommand = std::make_shared<AssertObbRepeatableCommand>(paths, TlsOptions(), true);
    co_yield assertCommand;
    outcome = assertCommand->Status();
    // A file that reached the checksum has the right length, so if it were kept it would fail in
    // the same way each time.
    if (outcome.Code == LOCAL_OBB_CHECKSUM_MISMATCH) Obb::DeleteFile(paths.localPath);
    if (outcome.Exception) core::Debug::LogException(outcome.Exception);
}

Routine BoardgamesObbBehaviour::download(ObbPaths paths) {
    if (showIfShouldDownload) showIfShouldDownload->SetActive(true);
    // The first try is not a retry, so a downloadMaxRetry of 2 allows three attempts, each with a
    // new command.
    for (int downloadRetryCount = 0; downloadRetryCount <= downloadMaxRetry; ++downloadRetryCount) {
        showState(downloadingTitle);
        downloadCommand = std::make_shared<DownloadObbRepeatableCommandV2>(paths, true);
        co_yield downloadCommand;
        outcome = downloadCommand->Status();
        if (outcome.Succeeded()) {
            // OnFrame leaves the bar alone once the command has completed, so the last step to
            // full is made here.
            progressBar->fillAmount = 1;
            break;
        }
        if (outcome.Code == LOCAL_OBB_CHECKSUM_MISMATCH) Obb::DeleteFile(paths.localPath);
        // Running out of storage is an ordinary condition that the player is told about, so its
        // exception stays out of the log.
        if (outcome.Exception && outcome.Code != STORAGE_INSUFFICIENT) core::Debug::LogException(outcome.Exception);
        co_yield commands::Wait(RetryDelay);
    }
    // From here on OnFrame no longer overwrites the title or the bar.
    downloadCommand.reset();
}

Routine BoardgamesObbBehaviour::showError(int code) {
    // Raised before the dialog opens, so that an answer can only clear it afterwards.
    waitingForResponse = true;
    errorTitleText->text = getLocalizedValue(errorTitle);
    errorBodyText->text = getLocalizedValue(errorBodyFor(code));
    errorDialog->SetActive(true);
    while (waitingForResponse) co_yield NextFrame;
}

// Storage has its own text, and a checksum mismatch or unexpected exception gets the general one.
// Any other code is presented as a network error, so a new code lands there unless it is added
// here.
const std::vector<LocPair>& BoardgamesObbBehaviour::errorBodyFor(int code) const {
    if (code == STORAGE_INSUFFICIENT) return diskError;
    const bool general = code == LOCAL_OBB_CHECKSUM_MISMATCH || code == core::CoreErrors::UNEXPECTED_EXCEPTION;
    return general ? generalError : networkError;
}

}  // namespace kvr::app
