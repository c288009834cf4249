/*
 * Passes the rating texts on to the phone services and decides when the rating prompt is due.
 * Setting up and updating both go through `remember`, which also keeps the texts as one line in a
 * global. The event count lives in the caller's preference, not here.
 */
#include "app/services/appirater_handler.h"

#include <fmt/core.h>

#include "engine/base/global.h"
#include "engine/base/log.h"
#include "engine/device/phone_services.h"

namespace kvr::app::AppiraterHandler {

using namespace engine;

namespace {

struct LastTexts {
    std::string localizedMessageStrings;
};

RatingTexts remember(const AppiraterTexts& texts) {
    Global<LastTexts>::Get().localizedMessageStrings = fmt::format(
        "dialogHeader:{0}$dialogBody:{1}$dialogRateNowButton:{2}$dialogRateLaterButton:{3}$dialogNoThanksButton:{4}",
        texts.header, texts.body, texts.rateButton, texts.remindButton, texts.rejectButton);
    // `RatingTexts` takes its fields in another order than `AppiraterTexts` declares them, and
    // gets no header; that goes only into the remembered line.
    return {texts.body, texts.rejectButton, texts.remindButton, texts.rateButton};
}

}  // namespace

void SetupAppiraterText(const AppiraterTexts& texts) {
    PhoneServices::Current().RegisterLaunchForRating(remember(texts));
}

void UpdateAppiraterText(const AppiraterTexts& texts) {
    PhoneServices::Current().SetRatingTexts(remember(texts));
}

const std::string& getLocalizedMessageStrings() {
    return Global<LastTexts>::Get().localizedMessageStrings;
}

void UpdateSignificantEventCount(settings::IntPrefDefinition& count) {
    // Widened before the addition, so a stored count at the top of `int` can't overflow.
    const std::int64_t events = std::int64_t{count.Get()} + 1;
    Log::Info(fmt::format("POP AMOUNT: {}", events));
    const bool due = events >= numberOfSignificantEvents;
    if (due) PopAppiraterMessage();
    // A stored 2 becomes 3, which is due: the prompt is asked for and the count starts again at 0.
    // A stored 0 just becomes 1.
    count.Set(due ? 0 : static_cast<int>(events));
}

void PopAppiraterMessage() {
    PhoneServices::Current().ShowRatingPrompt();
}

void ResetUserRateAppSettings() {
    PhoneServices::Current().ForgetRatingAnswers();
}

}  // namespace kvr::app::AppiraterHandler
