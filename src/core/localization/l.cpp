/*
 * Keeps the current localizer in one global slot and passes lookups on to it.
 */
#include "core/localization/l.h"

#include "core/localization/localization_lookup.h"
#include "engine/base/global.h"

namespace kvr::core::L {

namespace {

struct Installed {
    std::shared_ptr<ILocalizer> localizer = std::make_shared<LocalizationLookup>();
    std::uint64_t generation = 1;
};

Installed& installed() {
    return engine::Global<Installed>::Get();
}

}  // namespace

ILocalizer& Localizer() {
    return *installed().localizer;
}

void SetLocalizer(std::shared_ptr<ILocalizer> localizer) {
    // Null brings back an empty lookup, so the slot holds a localizer that can be dereferenced.
    installed().localizer = localizer ? std::move(localizer) : std::make_shared<LocalizationLookup>();
    // Counts up even when the same localizer is set again.
    ++installed().generation;
}

std::uint64_t Generation() {
    return installed().generation;
}

std::string LocalizeIfNeeded(const std::string& text) {
    return Localize(text);
}

bool Has(const std::string& key) {
    // An empty key is answered without asking the localizer.
    return !key.empty() && Localizer().Has(key);
}

}  // namespace kvr::core::L
