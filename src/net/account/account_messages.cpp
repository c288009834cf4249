/*
 * Tells the type system which fields the account messages have and under which names. The names
 * are strings of their own, so renaming a member does not change them, while a changed string
 * changes what the type is described by. Each message names its base, which links it to
 * `NetworkMessageEvent` directly or through the login result.
 */
#include "net/account/account_messages.h"

#include "net/json/message_marks.h"

namespace kvr::net {

using engine::Type;

// Not a message event itself but a part of one, so it carries a mark where the others name a base.
void SerializableAccount::Describe(Type<SerializableAccount>& type) {
    type.Mark(KvrJsonMessageAttribute{})
        .Field("username", &SerializableAccount::Username)
        .Field("accountID", &SerializableAccount::AccountID)
        .Field("attributes", &SerializableAccount::Attributes);
}

// Adds no field; it is the link through which a successful login counts as a login result and as a
// message event.
void AuthenticationResultMessage::Describe(Type<AuthenticationResultMessage>& type) {
    type.Base<NetworkMessageEvent>();
}

void AuthenticationSuccessful::Describe(Type<AuthenticationSuccessful>& type) {
    type.Base<AuthenticationResultMessage>()
        .Field("account", &AuthenticationSuccessful::Account)
        .Field("sessionID", &AuthenticationSuccessful::SessionID)
        .Field("supplementaryInfo", &AuthenticationSuccessful::SupplementaryInfo);
}

void SetAccountSettings::Describe(Type<SetAccountSettings>& type) {
    type.Base<NetworkMessageEvent>().Field("settings", &SetAccountSettings::Settings);
}

void AccountPropertiesUpdated::Describe(Type<AccountPropertiesUpdated>& type) {
    type.Base<NetworkMessageEvent>()
        .Field("accountID", &AccountPropertiesUpdated::AccountID)
        .Field("attributes", &AccountPropertiesUpdated::Attributes);
}

void AccountPropertyRemoved::Describe(Type<AccountPropertyRemoved>& type) {
    type.Base<NetworkMessageEvent>()
        .Field("accountID", &AccountPropertyRemoved::AccountID)
        .Field("attribute", &AccountPropertyRemoved::Attribute);
}

// Uses the same two field names as `AccountPropertyRemoved`, but "attribute" is an integer key
// here and a whole attribute there, so the two descriptions are not interchangeable.
void AccountPropertyRemoved2::Describe(Type<AccountPropertyRemoved2>& type) {
    type.Base<NetworkMessageEvent>()
        .Field("accountID", &AccountPropertyRemoved2::AccountID)
        .Field("attribute", &AccountPropertyRemoved2::Attribute);
}

}  // namespace kvr::net
