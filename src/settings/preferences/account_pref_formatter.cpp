#include "settings/preferences/account_pref_formatter.h"

#include "core/services/finder.h"
#include "settings/base/signed_in_account.h"

namespace kvr::settings {
namespace {

std::optional<core::AccountID> currentAccountID() {
    const auto account = core::Finder::TryFind<ISignedInAccount>();
    return account ? account->SignedInAccountID() : std::nullopt;
}

}  // namespace

bool AccountPrefFormatter::Initialized() const {
    return currentAccountID().has_value();
}

std::string AccountPrefFormatter::AccountPrefKey(const std::string& baseKey) const {
    const auto id = currentAccountID();
    return id ? baseKey + "." + id->ToString() : baseKey;
}

std::uint64_t AccountPrefFormatter::Version() {
    const auto account = core::Finder::TryFind<ISignedInAccount>();
    return account ? account->AccountVersion() : 0;
}

}  // namespace kvr::settings
