/*
 * Holds one shared formatter for account settings, searched for in the scene on first use and
 * replaceable through the setter.
 */
#include "settings/preferences/simple_settings.h"

#include "core/services/finder.h"
#include "engine/base/global.h"
#include "engine/scene/object.h"

namespace kvr::settings::SimpleSettings {
namespace {

struct Shared {
    std::shared_ptr<IAccountPrefFormatter> accountPrefFormatter;
};

std::shared_ptr<IAccountPrefFormatter> findInScene() {
    const auto found = core::Finder::TryFind<IAccountPrefFormatter>();
    if (!found) return nullptr;
    // Shares ownership of the engine object while pointing at its formatter interface, so holding
    // the formatter keeps the whole object's memory.
    return {found.As<engine::Object>()->shared_from_this(), found.Get()};
}

}  // namespace

std::shared_ptr<IAccountPrefFormatter> AccountPrefFormatter() {
    auto& formatter = engine::Global<Shared>::Get().accountPrefFormatter;
    // A failed search leaves null here, so the next call searches again.
    if (!formatter) formatter = findInScene();
    return formatter;
}

void SetAccountPrefFormatter(std::shared_ptr<IAccountPrefFormatter> formatter) {
    engine::Global<Shared>::Get().accountPrefFormatter = std::move(formatter);
}

}  // namespace kvr::settings::SimpleSettings
