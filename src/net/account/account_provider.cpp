/*
 * Holds the signed-in account and keeps it in step with the session. When the session connects,
 * the source passes the login's account record to the provider, whose factory builds the
 * component. Later property messages reach that same component through `accountFor`, and a
 * disconnect clears the provider. Two versions are kept apart: the component's moves with each
 * write to it, the provider's is marked when the account is replaced. The factory must be set
 * before the first connection is handled.
 */
#include "net/account/account_provider.h"

#include "engine/base/log.h"
#include "settings/server/server_setting_storage.h"
#include "settings/server/server_settings_data.h"

namespace kvr::net {

using namespace engine;

// A record without attributes gets an empty set and one without a username gets "", so the null
// check below cannot fail for an account built from a record.
AccountComponent::AccountComponent(const SerializableAccount& account)
    : AccountComponent(account.AccountID,
                       std::make_shared<data::MutableAttributes>(account.Attributes ? account.Attributes->Attributes()
                                                                                    : data::AttributeList()),
                       account.Username.value_or("")) {}

AccountComponent::AccountComponent(std::optional<core::AccountID> id,
                                   std::shared_ptr<data::MutableAttributes> attributes, std::string username)
    : accountID(std::move(id)), attributes(std::move(attributes)), username(std::move(username)) {
    // `this->` matters: the parameter of the same name has been moved from by now and is null
    // whatever was passed in.
    if (!this->attributes) throw ArgumentNullException("attributes");
}

void AccountComponent::UpdateUsername(std::string value) {
    // `exchange` stores a copy and returns the old name, so `value` is still whole for the
    // comparison. Going from "Ann" to "Bob" takes a fresh component from version 1 to 2; setting
    // "Bob" again leaves it at 2.
    if (std::exchange(username, value) != value) markDirty();
}

void AccountComponent::UpdateWith(const data::AttributeList& changed) {
    attributes->UpdateWith(changed);
    // Nothing is compared here, so an update that brings the same values moves the version too.
    markDirty();
}

void AccountComponent::Remove(int key) {
    attributes->ClearAttribute(key);
    markDirty();
}

data::DataComponentPtr AccountComponent::Clone() const {
    // The username is copied and the version starts at 1 again. A later write through either
    // component shows in the attributes of both but moves only the writer's version.
    return std::make_shared<AccountComponent>(accountID, attributes, username);
}

void AccountProvider::Initialize(const SerializableAccount& record) {
    if (!factory) throw InvalidOperationException("The account provider has no factory.");
    // The factory runs before anything is changed, so if it throws, the old account and the
    // initialized state stay as they were.
    SetAccount(factory->Create(record));
    setInitialized(true);
}

void AccountProvider::Clear() {
    SetAccount(nullptr);
    setInitialized(false);
}

const AccountPtr& AccountProvider::Account() const {
    if (!Initialized()) throw InvalidOperationException("");
    // The reference is to the field itself, so it shows the new account after `SetAccount`; copy
    // the pointer to keep the old one.
    return account;
}

void AccountProvider::SetAccount(AccountPtr value) {
    account = std::move(value);
    markDirty();
}

void AccountProvider::Request() {
    if (!source) throw InvalidOperationException("The account provider has no source.");
    source->Request();
}

std::optional<core::AccountID> AccountProvider::SignedInAccountID() {
    // Checks the state instead of calling `Account()`, so being signed out gives no id rather than
    // an exception.
    return Initialized() && account ? account->AccountID() : std::nullopt;
}

std::shared_ptr<settings::ServerSettingsData> AccountProvider::AccountSettingsData() {
    const AccountPtr& signedIn = Account();
    // `Account()` has already thrown if the provider is not initialized; this covers one that is
    // initialized with a null account.
    if (!signedIn) throw InvalidOperationException("The account provider holds no account.");
    return signedIn->GetOne<settings::ServerSettingsData>();
}

HeskAccountSource::HeskAccountSource(Ref<AccountProvider> provider, Ref<SessionProvider> session)
    : HeskSource(std::move(session)), provider(std::move(provider)) {
    sessionProvider->AddListener<SessionProvider::Connected>(this, &HeskAccountSource::onConnected);
    sessionProvider->AddListener<SessionProvider::Disconnected>(this, &HeskAccountSource::onDisconnected);
    sessionProvider->AddListener<AccountPropertiesUpdated>(this, &HeskAccountSource::onAccountPropertiesUpdated);
    sessionProvider->AddListener<AccountPropertyRemoved>(this, &HeskAccountSource::onAccountPropertyRemoved);
    sessionProvider->AddListener<AccountPropertyRemoved2>(this, &HeskAccountSource::onAccountPropertyRemoved2);
    // A session that connected before this was built raised its event with nobody here to hear it,
    // so the account is taken over now.
    if (sessionProvider->Initialized()) onConnected();
}

void HeskAccountSource::onConnected() {
    const auto login = sessionProvider->Session().AuthenticationSuccess();
    if (!login || !login->Account) throw InvalidOperationException("The session has no account.");
    provider->Initialize(*login->Account);
}

void HeskAccountSource::onAccountPropertiesUpdated(AccountPropertiesUpdated& message) {
    if (const AccountPtr account = accountFor(message.AccountID, "onAccountPropertiesUpdated")) {
        account->UpdateWith(message.Attributes.Attributes());
    }
}

void HeskAccountSource::onAccountPropertyRemoved(AccountPropertyRemoved& message) {
    if (!message.Attribute) throw ArgumentException("Attribute is null.");
    // This message wraps the key in an attribute while `AccountPropertyRemoved2` carries it
    // directly; both end in `remove`.
    remove(message.AccountID, message.Attribute->Name());
}

void HeskAccountSource::remove(const std::optional<core::AccountID>& id, int key) {
    if (const AccountPtr account = accountFor(id, "onAccountPropertyRemoved")) account->Remove(key);
}

AccountPtr HeskAccountSource::accountFor(const std::optional<core::AccountID>& id, const std::string& handler) const {
    if (!provider->Initialized()) {
        Log::Warning(handler + ": AccountProvider not initialized.");
        return nullptr;
    }
    // Cannot throw, as the state was checked above. In the comparison below, two absent ids count
    // as equal.
    const AccountPtr& account = provider->Account();
    // No account at all is not the one the server means either.
    if (!account || account->AccountID() != id) throw ArgumentException("AccountID does not match.");
    // Returned by value, so the caller's copy keeps the account alive even if the provider is
    // given another one meanwhile.
    return account;
}

}  // namespace kvr::net
