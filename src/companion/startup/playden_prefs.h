#pragma once

#include <memory>

#include "engine/base/global.h"
#include "settings/config/config_definition.h"
#include "settings/preferences/pref_definition.h"

namespace kvr::companion {

BOOST_DEFINE_ENUM_CLASS(DisplayMode, Unknown, Phone, TabletDesktop)

/// The product's own preferences and configuration, beside those of `app::Prefs`.
class PlaydenPrefs {
    using BoolPref = settings::BoolPrefDefinition;
    using IntPref = settings::IntPrefDefinition;
    using TextPref = settings::StringPrefDefinition;
    using ModePref = settings::EnumPrefDefinition<DisplayMode>;
    using TextConfig = settings::StringConfigDefinition;

public:
    /// The first use builds the table.
    static PlaydenPrefs& Get();
    /// Makes `SwitchboardURL`, once: a second call throws, as its key is taken.
    static void Init();
    /// The companion's own preferences are built with the table; nothing is left to do here.
    static void initNectra() {}

    ModePref DebugDisplayMode = ModePref::SystemPref("DebugDisplayMode", DisplayMode::Unknown);
    BoolPref Audio = BoolPref::SystemPref("Audio", true);
    /// Decided at every start, and never saved.
    BoolPref RenderDeviceLowEnd = BoolPref::SystemPref("RenderDeviceLowEnd", false);
    BoolPref NectraIncludeSovraneChurn = BoolPref::SystemPref("NectraIncludeSovraneChurn", true);
    BoolPref NectraVerboseMode = BoolPref::SystemPref("NectraVerboseMode", true);
    IntPref NectraDifficulty = IntPref::SystemPref("NectraDifficulty", 0);
    IntPref NectraStartsUntilPlaydenUpsell = IntPref::SystemPref("NectraStartsUntilPlaydenUpsell", 1);
    IntPref NectraPlaydenUpsellRemaining = IntPref::SystemPref("NectraPlaydenUpsellRemaining", -1);
    /// The key is stored with this spelling.
    BoolPref PLONButtonVisible = BoolPref::SystemPref("PLONButtonVisibile", false);
    TextPref ConfigURL = TextPref::SystemPref("ConfigURL", "");

    /// Throws before `Init`.
    const TextConfig& SwitchboardURL() const;

private:
    friend class engine::Global<PlaydenPrefs>;
    PlaydenPrefs() = default;

    std::unique_ptr<TextConfig> switchboardURL;
};

}  // namespace kvr::companion
