#pragma once

#include <functional>
#include <optional>
#include <string>

#include "commands/base/command.h"
#include "core/ids/id_kinds.h"
#include "engine/controls/button.h"
#include "engine/controls/input_field.h"
#include "engine/controls/scroll_view.h"
#include "engine/events/event_handlers.h"
#include "ui/dialogs/dialog_renderer.h"

namespace kvr::menus {

/// Invites a friend by e-mail address or by screen name with its friend code.
class AddFriendDialog : public ui::DialogRenderer {
public:
    static void Describe(engine::Type<AddFriendDialog>& type);

    engine::Routine Show() override;
    void OnFrame() override;

    void AddFriend();
    void Back() { GoBack(); }
    void Reset();

    engine::Ref<engine::InputField> emailOrScreenname;
    engine::Ref<engine::Button> addFriend;
    std::string emailRegex = ".+@.+\\..+";
    /// Any text, "+" and exactly four digits.
    std::string screenNameRegex = ".+\\+\\d{4}$";

private:
    bool isValid(const std::string& text) const;

    std::optional<std::string> checkedText;
};

/// Sends a friend invitation under the blocking spinner and tells the player how it went on the dialog stack.
class SendFriendInvitationUIFlow final : public commands::Command {
public:
    static constexpr float Timeout = 10;

    /// By e-mail address or screen name.
    SendFriendInvitationUIFlow(std::string emailOrScreenname, std::function<void()> onSuccess);
    SendFriendInvitationUIFlow(core::AccountID account, std::function<void()> onSuccess);

    std::optional<std::string> emailOrScreenname;
    std::string nameForAnalytics;
    std::optional<core::AccountID> inviteAccountID;
    /// A localization key.
    std::string successTitleLocKey = "success";
    /// Runs however the invitation went.
    std::function<void()> OnSuccess;

private:
    engine::Routine execute() override;
    /// The invitation and its result dialog, under one spinner.
    engine::Routine inviteAndReport();
};

/// Lets a vertical list come to rest with a row at the top: rows lie `stepSize` apart.
class ScrollRectElementSnap : public engine::Component, public engine::IPointerUpHandler {
public:
    static void Describe(engine::Type<ScrollRectElementSnap>& type);

    void OnStart() override;
    void OnFrame() override;
    void OnPointerUp(engine::PointerEventData& event) override;

    engine::Routine LerpTo(float target);
    engine::Routine LerpToRow(engine::Ref<engine::Transform> row);
    const std::vector<float>& Points() const { return points; }

    float stepSize = 0;
    engine::Ref<engine::RectTransform> content;
    float lerpTime = 0.1F;

private:
    std::vector<float> points;
    engine::Ref<engine::ScrollView> rect;
    engine::RoutineHandle snapping;
};

}  // namespace kvr::menus
