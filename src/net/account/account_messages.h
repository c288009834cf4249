/*
 * Holds the data of the messages about accounts: a successful login, changed settings, and
 * attributes updated or removed. They are plain carriers without logic, and their `Describe`
 * methods list the fields for the type system. Ids are optional, so one that was not given differs
 * from one with a value.
 */
#pragma once

#include <optional>

#include "core/ids/id_kinds.h"
#include "data/attributes/serializable_attributes.h"
#include "net/json/network_message_event.h"

namespace kvr::net {

/// An account as it travels.
struct SerializableAccount {
    static void Describe(engine::Type<SerializableAccount>& type);

    // Each part may be missing on its own, so check before reading; a missing name is not the same
    // as an empty one.
    std::optional<std::string> Username;
    std::optional<core::AccountID> AccountID;
    std::optional<data::SerializableAttributes> Attributes;
};

/// A server's answer to a login.
class AuthenticationResultMessage : public NetworkMessageEvent {
public:
    static void Describe(engine::Type<AuthenticationResultMessage>& type);

protected:
    // Protected, so that only a derived answer can be created and never this bare base.
    AuthenticationResultMessage() = default;
};

struct AuthenticationSuccessful : AuthenticationResultMessage {
    static void Describe(engine::Type<AuthenticationSuccessful>& type);

    // Null until set, unlike the optional members of the account it points to.
    std::shared_ptr<SerializableAccount> Account;
    std::optional<core::SessionID> SessionID;
    engine::Value SupplementaryInfo;
};

struct SetAccountSettings : NetworkMessageEvent {
    static void Describe(engine::Type<SetAccountSettings>& type);

    engine::OrderedMap<int, int> Settings;
};

struct AccountPropertiesUpdated : NetworkMessageEvent {
    static void Describe(engine::Type<AccountPropertiesUpdated>& type);

    std::optional<core::AccountID> AccountID;
    data::SerializableAttributes Attributes;
};

struct AccountPropertyRemoved : NetworkMessageEvent {
    static void Describe(engine::Type<AccountPropertyRemoved>& type);

    std::optional<core::AccountID> AccountID;
    // The attribute itself, where `AccountPropertyRemoved2` has only the key.
    data::ReadOnlyAttribute Attribute;
};

/// The same by the attribute's key.
struct AccountPropertyRemoved2 : NetworkMessageEvent {
    static void Describe(engine::Type<AccountPropertyRemoved2>& type);

    std::optional<core::AccountID> AccountID;
    // Not optional as `AccountID` is: a key that was never set reads as 0.
    int Attribute = 0;
};

}  // namespace kvr::net
