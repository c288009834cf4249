#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "settings/base/constant_setting.h"
#include "settings/base/stored_setting.h"
#include "settings/preferences/account_pref_formatter.h"
#include "settings/preferences/pref_storage.h"

namespace kvr::settings {

/// One device preference, stored under "<key>.<namespace>", or under the key alone when the namespace is empty.
/// A save is over when it returns.
template <class T>
class PrefSetting : public StoredSetting<T> {
public:
    PrefSetting(std::string key, T defaultValue, PrefEncoding<T> encoding, SettingPtr<Text> namespaceSetting = nullptr)
        : StoredSetting<T>(std::move(defaultValue)),
          key(std::move(key)),
          encoding(std::move(encoding)),
          namespaceSetting(namespaceSetting ? namespaceSetting : std::make_shared<RuntimeSetting<Text>>("")) {}

    std::uint64_t Version() override { return StoredSetting<T>::Version() + namespaceSetting->Version(); }

protected:
    /// Worked out at every use. A change of the namespace alone does not read the store again.
    virtual std::string storageKey() const {
        const std::string space = namespaceSetting->Get().value_or("");
        return space.empty() ? key : key + "." + space;
    }

private:
    std::optional<T> loadFromStorage() const final { return encoding.load(storageKey()); }

    SaveRequestPtr store(const T& value) const final {
        encoding.store(storageKey(), value);
        return SaveNoop();
    }

    SaveRequestPtr deleteKey() const final {
        encoding.deleteKey(storageKey());
        return SaveNoop();
    }

    std::string key;
    PrefEncoding<T> encoding;
    SettingPtr<Text> namespaceSetting;
};

/// A device preference kept apart for each account. A change of account drops pending changes, and while nobody is
/// signed in, reads and writes throw `InvalidOperationException`.
template <class T>
class AccountPrefSetting final : public PrefSetting<T> {
public:
    AccountPrefSetting(std::string key, T defaultValue, PrefEncoding<T> encoding,
                       std::shared_ptr<IAccountPrefFormatter> formatter)
        : PrefSetting<T>(std::move(key), std::move(defaultValue), std::move(encoding)),
          formatter(std::move(formatter)) {
        if (!this->formatter) throw engine::ArgumentNullException("formatter");
    }

    std::uint64_t Version() override { return PrefSetting<T>::Version() + accountChanges(); }

private:
    std::string storageKey() const override { return formatter->AccountPrefKey(PrefSetting<T>::storageKey()); }

    void followAccount() const override {
        const std::uint64_t version = formatter->Initialized() ? formatter->Version() : 0;
        if (version == std::exchange(cachedVersion, version)) return;
        this->cache.Clear();
        ++changes;
    }

    void requireStore() const override {
        if (formatter->Initialized()) return;
        throw engine::InvalidOperationException("Account Preference cannot be accessed until Account exists.");
    }

    /// Counted apart, because clearing a cache that was never loaded moves no version.
    std::uint64_t accountChanges() const {
        followAccount();
        return changes;
    }

    std::shared_ptr<IAccountPrefFormatter> formatter;
    mutable std::uint64_t cachedVersion = 0;
    mutable std::uint64_t changes = 0;
};

}  // namespace kvr::settings
