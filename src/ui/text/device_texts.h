#pragma once

#include <optional>
#include <string>
#include <vector>

#include "content/localization/label_localizers.h"
#include "input/detection/input_detector.h"

namespace kvr::ui {

/// Gives the rich label of its object a text that depends on the form factor, whenever it is enabled.
class RichTextPlatformLocalizer : public engine::Component {
public:
    struct PlatformLocKey {
        static void Describe(engine::Type<PlatformLocKey>& type);

        std::uint32_t Platform = 0;
        /// When absent, the default key serves.
        std::optional<std::string> LocKey;
    };

    static void Describe(engine::Type<RichTextPlatformLocalizer>& type);

    void OnEnable() override;

    std::string defaultLocKey;
    /// The first entry for a platform counts.
    std::vector<PlatformLocKey> platformKeys;

private:
    std::string getLocKeyForPlatform(std::uint32_t platform) const;
};

/// Makes the localizer of its object prefer the variant of its key for the input device in use, where there is one.
class InputTypeLocalizationSubstitutor : public content::AbstractLocalizationSubstitutor {
public:
    static void Describe(engine::Type<InputTypeLocalizationSubstitutor>& type);

    std::string Substitute(const std::string& key) override;

    std::string touchSuffix = ".touch";
    std::string mouseKeySuffix = ".mouse";
    std::string gamepadSuffix = ".gamepad";

private:
    const std::string& suffix() const;
};

/// The names of what an input id is bound to.
struct StringBindings {
    StringBindings(std::string_view id, const input::InputDetector& detector);

    std::vector<std::string> KeyBindingStrings;
    std::vector<std::string> MouseBindingStrings;
    std::vector<std::string> DeviceBindingStrings;
};

}  // namespace kvr::ui
