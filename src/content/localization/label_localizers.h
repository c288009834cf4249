#pragma once

#include "content/localization/text_localization.h"
#include "engine/scene/component.h"

namespace kvr::content {

/// Replaces the key of the `RichTextLocalizer` on its object before that is looked up.
class AbstractLocalizationSubstitutor : public engine::Component {
public:
    virtual std::string Substitute(const std::string& key) = 0;
};

/// Gives the rich label on its object the text of a key, when enabled and when the key is set.
class RichTextLocalizer : public engine::Component {
public:
    static void Describe(engine::Type<RichTextLocalizer>& type);

    const std::string& LocKey() const { return locKey; }
    void SetLocKey(std::string key);
    /// Looked for once, at the first localization: one added to the object later is not used.
    engine::Ref<AbstractLocalizationSubstitutor> Substitutor();

    void OnEnable() override { localize(); }

private:
    void localize();

    std::string locKey;
    engine::Ref<AbstractLocalizationSubstitutor> substitutor;
    bool attemptedGetSubsitutor = false;
};

/// Gives the rich label on its object a fixed text by the device's language, for screens shown before texts are loaded.
class PreLocalizationRichTextLocalizer : public engine::Component {
public:
    struct LocPair {
        static void Describe(engine::Type<LocPair>& type);

        content::Locale Locale = content::Locale::en_US;
        std::string LocaleText;
    };

    static void Describe(engine::Type<PreLocalizationRichTextLocalizer>& type);

    void OnEnable() override;

private:
    std::string getLocalizedValue() const;

    /// The first serves every language that has no entry.
    std::vector<LocPair> translations;
};

/// Gives the options of the rich drop-down on its object their texts, once, when it is first enabled.
class RichTextDropdownLocalizer : public engine::Component {
public:
    static void Describe(engine::Type<RichTextDropdownLocalizer>& type);

    void OnEnable() override;

private:
    /// One for each option; an option beyond the last key keeps its text.
    std::vector<std::string> dropdownKeys;
    bool localizedDropdownItems = false;
};

}  // namespace kvr::content
