#include "core/localization/l.h"

#include "core/localization/localization_lookup.h"
#include "engine/base/global.h"

namespace kvr::core::L {

using Current = engine::Global<std::shared_ptr<ILocalizer>>;

ILocalizer& Localizer() {
    if (!Current::Get()) SetLocalizer(std::make_shared<LocalizationLookup>());
    return *Current::Get();
}

void SetLocalizer(std::shared_ptr<ILocalizer> localizer) {
    Current::Get() = std::move(localizer);
}

std::string LocalizeIfNeeded(const std::string& text) {
    return Localize(text);
}

bool Has(const std::string& key) {
    return !key.empty() && Localizer().Has(key);
}

}  // namespace kvr::core::L
