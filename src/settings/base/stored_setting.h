#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>

#include "settings/base/setting.h"
#include "settings/base/setting_cache.h"

namespace kvr::settings {

/// What device preferences and account settings share: pending changes in a cache, and saves that write only what
/// differs. When the store throws, the change stays pending.
template <class T>
class StoredSetting : public core::VersionedModel, public IRevertableSettingOf<T> {
public:
    StoredSetting(const StoredSetting&) = delete;
    StoredSetting& operator=(const StoredSetting&) = delete;

    T Get() const override { return usableCache().Value(); }
    /// The same value without a copy, for readers that look every frame. It holds until the setting next changes.
    virtual const T& GetRef() const { return usableCache().Value(); }

    /// Writing the value in effect is no change, even when that is the default and nothing is stored.
    void SetWithoutSave(T value) override {
        if (data::SameValue(value, usableCache().Value())) return;
        cache.SetValue(std::move(value));
        markDirty();
    }

    void DeleteWithoutSave() final { usableCache().Delete(); }
    SaveRequestPtr Save() final { return save(); }

    void Revert() final {
        followAccount();
        cache.Revert();
    }

    std::uint64_t Version() override {
        followAccount();
        return VersionedModel::Version() + cache.Version();
    }

protected:
    explicit StoredSetting(T defaultValue) : cache([this] { return loadFromStorage(); }, std::move(defaultValue)) {}

    virtual std::optional<T> loadFromStorage() const = 0;
    virtual SaveRequestPtr store(const T& value) const = 0;
    virtual SaveRequestPtr deleteKey() const = 0;

    /// Begins every operation, and clears the cache when the value now lives elsewhere.
    virtual void followAccount() const {}
    /// Follows that in reads and writes, and throws when there is no store to use.
    virtual void requireStore() const {}

    SaveRequestPtr save() const {
        // Nothing to send, yet the cache is committed all the same: what it holds beside an absent value goes along.
        if (!usableCache().HasUnsavedChange()) {
            cache.Commit();
            return SaveNoop();
        }
        SaveRequestPtr request = cache.TempExists() ? store(cache.Value()) : deleteKey();
        cache.Commit();
        return request;
    }

    mutable SettingCache<T> cache;

private:
    SettingCache<T>& usableCache() const {
        followAccount();
        requireStore();
        return cache;
    }
};

/// A definition that also serves as the stored setting that it builds.
template <class T>
class StoredSettingDefinition : public ISettingDefinitionOf<T>, public IRevertableSettingOf<T> {
public:
    const T& Default() const { return defaultValue; }

    SettingPtr<T> Setting() const final { return RevertableSetting(); }
    /// The same setting, for a holder that writes it.
    const std::shared_ptr<StoredSetting<T>>& RevertableSetting() const {
        if (!setting) setting = createSetting();
        return setting;
    }

    T Get() const final { return RevertableSetting()->Get(); }
    const T& GetRef() const { return RevertableSetting()->GetRef(); }
    void SetWithoutSave(T value) final { RevertableSetting()->SetWithoutSave(std::move(value)); }
    void DeleteWithoutSave() final { RevertableSetting()->DeleteWithoutSave(); }
    SaveRequestPtr Save() final { return RevertableSetting()->Save(); }
    void Revert() final { RevertableSetting()->Revert(); }
    std::uint64_t Version() final { return RevertableSetting()->Version(); }

protected:
    explicit StoredSettingDefinition(T defaultValue) : defaultValue(std::move(defaultValue)) {}

    virtual std::shared_ptr<StoredSetting<T>> createSetting() const = 0;

private:
    T defaultValue;
    mutable std::shared_ptr<StoredSetting<T>> setting;
};

}  // namespace kvr::settings
