/*
 * Describes the two records that pair a player's account id with a username, and gives each a
 * short text form.
 */
#include "net/records/player_records.h"

#include <fmt/core.h>

namespace kvr::net {

void AccountIDUsername::Describe(engine::Type<AccountIDUsername>& type) {
    type.Field("accountID", &AccountIDUsername::accountID).Field("username", &AccountIDUsername::username);
}

std::string AccountIDUsername::ToString() const {
    return fmt::format("AccountIDUsername({},{})", accountID.ToString(), username);
}

// Repeats accountID and username because the struct does not derive from AccountIDUsername.
void AccountIDUsernameMetadata::Describe(engine::Type<AccountIDUsernameMetadata>& type) {
    type.Field("accountID", &AccountIDUsernameMetadata::accountID)
        .Field("username", &AccountIDUsernameMetadata::username)
        .Field("metadata", &AccountIDUsernameMetadata::metadata);
}

// Metadata is left out, so two records that differ just there give the same text.
std::string AccountIDUsernameMetadata::ToString() const {
    return fmt::format("AccountIDUsernameMetadata({},{})", accountID.ToString(), username);
}

}  // namespace kvr::net
