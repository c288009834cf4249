/*
 * Picks a text by locale and maps the message types to the field names they are read by.
 */
#include "app/messages/text_bundle.h"

#include "content/localization/text_localization.h"
#include "core/text/to_text.h"
#include "engine/types/type.h"

namespace kvr::app {

using namespace engine;

std::optional<std::string> TextForCurrentLocale(const TextsByLocale& texts) {
    for (const auto locale : {content::TextLocalization::CurrentLocale(), content::Locale::en_US}) {
        // Presence decides, not content: an empty French text is returned as it is. With only
        // "de_DE" and "en_US", a French player gets the English one; with "de_DE" alone, none.
        if (const std::string* text = texts.TryGet(core::ToText(locale))) return *text;
    }
    return std::nullopt;
}

void TextBundle::Describe(Type<TextBundle>& type) {
    type.Field("token", &TextBundle::Token).Field("bundle", &TextBundle::Bundle);
}

void PublishedMessage::Describe(Type<PublishedMessage>& type) {
    type.Field("message", &PublishedMessage::MessageMap)
        .Field("urgency", &PublishedMessage::Urgency)
        .Field("date", &PublishedMessage::Date);
}

}  // namespace kvr::app
