/*
 * Writes the client version, after an optional localized prefix, into the text graphic on the same
 * object as the component starts.
 */
#include "app/services/version_number_text.h"

#include "core/localization/l.h"
#include "core/platform/client_version.h"
#include "core/scene/component_lookup.h"
#include "engine/canvas/graphics/text_graphic.h"

namespace kvr::app {

void VersionNumberText::Describe(engine::Type<VersionNumberText>& type) {
    type.Base<Component>().Field("prefixLocaleKey", &VersionNumberText::prefixLocaleKey);
}

void VersionNumberText::OnStart() {
    // The space belongs to the prefix, so an empty key leaves the version without a leading blank.
    const std::string prefix = prefixLocaleKey.empty() ? "" : core::L::Localize(prefixLocaleKey) + " ";
    core::SceneObjectUtil::GetComponentOrThrow<engine::TextGraphic>(this)->text =
        prefix + core::ClientVersion::Version();
}

}  // namespace kvr::app
