#include "net/records/player_records.h"

#include <fmt/core.h>

namespace kvr::net {

void AccountIDUsernameMetadata::Describe(engine::Type<AccountIDUsernameMetadata>& type) {
    type.Field("accountID", &AccountIDUsernameMetadata::accountID)
        .Field("username", &AccountIDUsernameMetadata::username)
        .Field("metadata", &AccountIDUsernameMetadata::metadata);
}

std::string AccountIDUsernameMetadata::ToString() const {
    return fmt::format("AccountIDUsernameMetadata({},{})", accountID.ToString(), username);
}

}  // namespace kvr::net
