#pragma once

#include "data/attributes/attribute_sets.h"
#include "data/composition/attribute_data_component.h"
#include "net/account/account_messages.h"
#include "net/session/session_provider.h"
#include "settings/base/signed_in_account.h"

namespace kvr::net {

/// The signed-in player's account. Every write counts as a change at once, and a clone shares the attributes.
class AccountComponent : public data::AttributeDataComponent {
public:
    explicit AccountComponent(const SerializableAccount& account);
    AccountComponent(std::optional<core::AccountID> id, std::shared_ptr<data::MutableAttributes> attributes,
                     std::string username);

    const std::optional<core::AccountID>& AccountID() const { return accountID; }
    const std::string& Username() const { return username; }
    data::ReadOnlyAttributes AsReadOnly() const { return attributes->AsReadOnly(); }

    void UpdateUsername(std::string value);
    /// Takes the attributes whose keys the registry knows.
    void UpdateWith(const data::AttributeList& changed);
    void Remove(int key);
    void Remove(const data::IAttributeDefinition& definition) { Remove(definition.Key()); }

    data::AttributeList Attributes() const override { return attributes->Attributes(); }
    data::DataComponentPtr Clone() const override;
    std::uint64_t Version() override { return version; }

protected:
    void markDirty() { ++version; }
    data::ReadOnlyAttribute attributeByKey(int key) const override { return attributes->GetAttribute(key); }
    data::ReadOnlyAttribute attributeByDefinition(const data::IAttributeDefinition& definition) const override {
        return attributes->GetAttribute(definition);
    }

private:
    std::optional<core::AccountID> accountID;
    std::shared_ptr<data::MutableAttributes> attributes;
    std::string username;
    std::uint64_t version = 1;
};

using AccountPtr = std::shared_ptr<AccountComponent>;

/// Builds the account, and the composition that it stands in, as the game wants them.
class IAccountFactory {
public:
    virtual ~IAccountFactory() = default;
    virtual AccountPtr Create(const SerializableAccount& account) = 0;
};

class IAccountSource {
public:
    virtual ~IAccountSource() = default;
    virtual void Request() = 0;
};

/// Where every feature reaches the account.
class AccountProvider final : public data::DataProvider,
                              public data::IAsyncDataOf<AccountPtr>,
                              public settings::ISignedInAccount {
public:
    /// Throws when the scene has none.
    static engine::Ref<AccountProvider> Find() { return Get<AccountProvider>(); }

    void SetFactory(std::shared_ptr<IAccountFactory> value) { factory = std::move(value); }
    void SetSource(std::shared_ptr<IAccountSource> value) { source = std::move(value); }

    /// Needs the factory.
    void Initialize(const SerializableAccount& record);
    void Clear();
    /// Throws while not initialized; null when initialized without one.
    const AccountPtr& Account() const;
    void SetAccount(AccountPtr value);

    AccountPtr Data() const override { return Account(); }
    /// Needs the source.
    void Request() override;

    std::optional<core::AccountID> SignedInAccountID() override;
    std::uint64_t AccountVersion() override { return Version(); }
    std::shared_ptr<settings::ServerSettingsData> AccountSettingsData() override;

private:
    std::shared_ptr<IAccountFactory> factory;
    std::shared_ptr<IAccountSource> source;
    AccountPtr account;
};

/// Keeps the provider in step with the game server's session, for as long as someone holds this.
class HeskAccountSource final : public HeskSource, public IAccountSource {
public:
    HeskAccountSource(engine::Ref<AccountProvider> provider, engine::Ref<SessionProvider> sessionProvider);

    void Initialize() override {}
    void Request() override {}

private:
    void onConnected();
    void onDisconnected() { provider->Clear(); }
    void onAccountPropertiesUpdated(AccountPropertiesUpdated& message);
    void onAccountPropertyRemoved(AccountPropertyRemoved& message);
    void onAccountPropertyRemoved2(AccountPropertyRemoved2& message) { remove(message.AccountID, message.Attribute); }
    void remove(const std::optional<core::AccountID>& id, int key);
    /// Null, with a warning, while nobody is signed in. Throws for another account's id.
    AccountPtr accountFor(const std::optional<core::AccountID>& id, const std::string& handler) const;

    engine::Ref<AccountProvider> provider;
};

}  // namespace kvr::net
