#pragma once

#include "app/messages/text_bundle.h"
#include "content/localization/text_localization.h"
#include "engine/canvas/graphics/text_graphic.h"
#include "engine/routines/routine.h"

namespace kvr::app {

/// The culture whose short dates a locale's players read: its name with a hyphen, such as "en-US", except for the three
/// locales that are named for their country rather than their language.
std::string DateCultureOf(content::Locale locale);

/// Fetches the published system message as it starts, and shows it with its date. When anything goes wrong, the box
/// stays hidden and nothing is logged.
class ShowSystemMessageBehaviour final : public engine::Component {
public:
    static void Describe(engine::Type<ShowSystemMessageBehaviour>& type);

    /// Shows the message again, for a change of language.
    void ChangeLocalizedText();

    bool IsFetching() const { return fetching && !fetching->IsDone(); }

    void OnStart() override { fetching = StartRoutine(fetch()); }

private:
    engine::Routine fetch();
    void markUrgent() const;

    engine::Ref<engine::SceneObject> messageBox;
    engine::Ref<engine::SceneObject> urgencyContainer;
    engine::Ref<engine::TextGraphic> messageLabel;
    /// Where the label goes to make room for the urgency marker.
    float urgentLabelX = 0;
    float urgentLabelWidth = 0;
    /// Below the configured version address.
    std::string messageLocation = "motd/motd.json";

    engine::RoutineHandle fetching;
    std::optional<PublishedMessage> message;
};

}  // namespace kvr::app
