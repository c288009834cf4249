/*
 * Lets the player pick a locale and switches to it after a confirmation. OnEnable starts from the
 * saved locale, SetLocaleToConfirm only remembers a choice, and ConfirmLocaleChange hands it to
 * switchTo, which loads the texts, saves the choice and reloads the scene behind a fade.
 */
#include "app/localization/change_locale.h"

#include <algorithm>

#include "app/localization/init_localization.h"
#include "app/preferences/prefs.h"
#include "app/scenes/change_scene.h"
#include "app/scenes/scene_transition.h"
#include "commands/runners/command_util.h"
#include "core/services/finder.h"
#include "engine/assets/scenes.h"
#include "engine/base/log.h"
#include "engine/controls/dropdown.h"
#include "ui/dialogs/dialog_renderer.h"

namespace kvr::app {

using namespace engine;

namespace {

/// No member, since the component goes with the scene that this reloads.
Routine switchTo(content::Locale locale) {
    // The texts come first, so that the reloaded scene is built with the new language.
    co_yield std::make_shared<InitLocalization>(locale);
    Prefs::Get().SavedLocale.Set(locale);
    co_yield TambleCameraFade::GetFadeToBlack();
    co_yield std::make_shared<ChangeScene>(Scenes::ActiveName());
    co_yield TambleCameraFade::GetFadeFromBlack();
    // Looked up only now, to find the menu of the reloaded scene; a scene without one ends here.
    if (const auto menu = core::Finder::TryFind<ui::DefaultDialogRenderer>()) co_yield menu->Show();
}

}  // namespace

void ChangeLocale::Describe(Type<ChangeLocale>& type) {
    type.Base<Component>()
        .Field("supportedLocales", &ChangeLocale::supportedLocales)
        .Operation("SetLocaleToConfirm", &ChangeLocale::SetLocaleToConfirm)
        .Operation("ConfirmLocaleChange", &ChangeLocale::ConfirmLocaleChange);
}

void ChangeLocale::SetLocaleToConfirm(int index) {
    // With the default list 1 picks fr_FR, while -1 and 5 are refused and the earlier choice
    // stays.
    if (index < 0 || index >= std::ssize(supportedLocales)) {
        return Log::Error(
            "Attempting to select a locale that is not supported. Please ensure selected locale is in the supported "
            "locales list.");
    }
    localeToConfirm = supportedLocales[index];
}

void ChangeLocale::ConfirmLocaleChange() {
    if (localeToConfirm != Prefs::Get().SavedLocale.Get()) commands::CommandUtil::Execute(switchTo(localeToConfirm));
}

void ChangeLocale::OnEnable() {
    // Confirming without a new choice therefore changes nothing.
    localeToConfirm = Prefs::Get().SavedLocale.Get();
    const auto listed = std::ranges::find(supportedLocales, localeToConfirm);
    if (const auto dropdown = GetComponent<DropdownBase>()) {
        // Shows the saved locale without raising a change event; -1 stands for one that is not
        // listed.
        dropdown->SetValueWithoutNotify(
            listed == supportedLocales.end() ? -1 : static_cast<int>(listed - supportedLocales.begin()));
    }
}

}  // namespace kvr::app
