/*
 * Chooses texts and names to suit the device. One component picks a localization key by platform
 * and writes the result into a label, another swaps a key for its variant for the current input
 * device, and a small struct collects the binding names of an input id.
 */
#include "ui/text/device_texts.h"

#include <algorithm>

#include "core/localization/l.h"
#include "engine/canvas/graphics/rich_label.h"
#include "engine/input/input.h"
#include "engine/types/type.h"
#include "input/base/event_system_extensions.h"
#include "input/module/module_type.h"
#include "ui/platform/platform_util.h"

namespace kvr::ui {

using namespace engine;

void RichTextPlatformLocalizer::PlatformLocKey::Describe(Type<PlatformLocKey>& type) {
    type.Field("Platform", &PlatformLocKey::Platform).Field("LocKey", &PlatformLocKey::LocKey);
}

void RichTextPlatformLocalizer::Describe(Type<RichTextPlatformLocalizer>& type) {
    type.Base<Component>()
        .Field("defaultLocKey", &RichTextPlatformLocalizer::defaultLocKey)
        .Field("platformKeys", &RichTextPlatformLocalizer::platformKeys);
}

void RichTextPlatformLocalizer::OnEnable() {
    // The platform is looked up only here, so a change made to the keys while the component is
    // enabled shows after the next enabling.
    core::SceneObjectUtil::GetComponentOrThrow<RichLabel>(this)->text =
        core::L::LT(getLocKeyForPlatform(PlatformUtil::CurrentPlatform()));
}

std::string RichTextPlatformLocalizer::getLocKeyForPlatform(std::uint32_t platform) const {
    const auto entry = std::ranges::find(platformKeys, platform, &PlatformLocKey::Platform);
    // The default key covers both a platform without an entry and an entry without a key.
    return entry == platformKeys.end() ? defaultLocKey : entry->LocKey.value_or(defaultLocKey);
}

void InputTypeLocalizationSubstitutor::Describe(Type<InputTypeLocalizationSubstitutor>& type) {
    type.Base<content::AbstractLocalizationSubstitutor>()
        .Field("touchSuffix", &InputTypeLocalizationSubstitutor::touchSuffix)
        .Field("mouseKeySuffix", &InputTypeLocalizationSubstitutor::mouseKeySuffix)
        .Field("gamepadSuffix", &InputTypeLocalizationSubstitutor::gamepadSuffix);
}

std::string InputTypeLocalizationSubstitutor::Substitute(const std::string& key) {
    const std::string variant = key + suffix();
    // With a touch screen in use, the key "title" becomes "title.touch" if such a text exists, and
    // otherwise stays "title".
    return core::L::Has(variant) ? variant : key;
}

const std::string& InputTypeLocalizationSubstitutor::suffix() const {
    // The gamepad is asked about first, so it wins even when a mouse is present; touch is what
    // remains when there is neither.
    if (input::OnEventSystemOrThrow<input::CurrentInputModuleType>()->IsGamepad()) return gamepadSuffix;
    return Input::MousePresent() ? mouseKeySuffix : touchSuffix;
}

StringBindings::StringBindings(std::string_view id, const input::InputDetector& detector) {
    input::InputBindings bindings = detector.GetBindingStringFromId(id);
    // The lists are moved out of a local object, so the detector's own data is untouched. They are
    // a snapshot, which does not follow later rebinding.
    KeyBindingStrings = std::move(bindings.keys);
    MouseBindingStrings = std::move(bindings.mouseButtons);
    DeviceBindingStrings = std::move(bindings.gamepadControls);
}

}  // namespace kvr::ui
