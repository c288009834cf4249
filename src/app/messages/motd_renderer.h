#pragma once

#include "app/messages/text_bundle.h"
#include "commands/base/command.h"
#include "engine/canvas/graphics/image.h"
#include "engine/canvas/graphics/text_graphic.h"
#include "engine/controls/toggle.h"
#include "ui/dialogs/dialog_renderer.h"

namespace kvr::app {

/// Shows one message of the day. Unless it is urgent, the player may ask not to see it again.
class MOTDRenderer final : public ui::DialogRenderer, public ui::IInterstitial {
public:
    static void Describe(engine::Type<MOTDRenderer>& type);

    /// Throws for a message without an "en_US" text.
    engine::Ref<MOTDRenderer> Configure(PublishedMessage shown);
    void Ok();

private:
    engine::Ref<engine::TextGraphic> messageLabel;
    engine::Ref<engine::Image> background;
    engine::Ref<engine::Toggle> dontShowAgain;
    engine::Color normalColor = engine::Color::White;
    engine::Color urgentColor{1, 0, 0, 1};

    PublishedMessage message;
};

/// Starts the main menu's start-up prompts, and does not wait for them. Without a main menu it fails with the
/// finder's error.
class ShowMOTD final : public commands::Command {
private:
    engine::Routine execute() override;
};

}  // namespace kvr::app
