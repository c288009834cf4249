#pragma once

#include <optional>
#include <string>

#include "commands/base/failable.h"
#include "engine/controls/button.h"
#include "engine/controls/input_field.h"
#include "ui/dialogs/dialog_renderer.h"

namespace kvr::menus {

/// The body of a feedback post. Members without a value are left out.
struct FeedbackData {
    static void Describe(engine::Type<FeedbackData>& type);

    std::optional<std::string> AccountID;
    std::optional<std::string> Email;
    std::optional<std::string> Text;
    std::optional<std::string> ScreenName;
    std::optional<std::string> ScreenNameID;
    std::optional<std::string> Model;
    std::optional<std::string> OS;
    std::optional<std::string> Version;
    std::optional<std::string> DeviceID;
    std::optional<std::string> FeedbackType;
    std::optional<bool> UserReported;
};

/// Sends a message from the player, with the device's and the account's details, to the notification service.
class FeedBackDialog : public ui::DialogRenderer {
public:
    static constexpr const char* SubmitPath = "submitfeedback?client=";
    static constexpr float PostTimeout = 10;

    static void Describe(engine::Type<FeedBackDialog>& type);

    /// What the post would carry now.
    FeedbackData Compose() const;

    engine::Routine Show() override;
    void SendFeedback();
    void OnFrame() override;

    engine::Ref<engine::InputField> input;
    engine::Ref<engine::InputField> email;
    engine::Ref<engine::SceneObject> invalidEmailIcon;
    engine::Ref<engine::Button> submit;
    std::string emailRegex = ".+@.+\\..+";

private:
    engine::Routine send(FeedbackData data);
    static commands::FailableCommandPtr PostKVRFeedback(const FeedbackData& data);

    bool isLoggedIn = false;
    std::optional<bool> shownInvalidEmail;
};

}  // namespace kvr::menus
