#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "settings/base/stored_setting.h"
#include "settings/server/server_setting_storage.h"

namespace kvr::settings {

/// Turns a `T` into the integer that the server keeps, and back.
template <class T>
class ServerSettingTranslator {
public:
    using FromStorage = std::function<T(int)>;
    using ToStorage = std::function<int(const T&)>;

    ServerSettingTranslator(engine::Ref<ServerSettingStorage> storage, FromStorage fromStorage, ToStorage toStorage)
        : storage(std::move(storage)), fromStorage(std::move(fromStorage)), toStorage(std::move(toStorage)) {
        if (!this->storage) throw engine::ArgumentNullException("storage");
        if (!this->fromStorage) throw engine::ArgumentNullException("fromStorage");
        if (!this->toStorage) throw engine::ArgumentNullException("toStorage");
    }

    std::optional<T> Load(int key) const {
        const std::optional<int> stored = storage->Get(key);
        return stored ? std::make_optional(fromStorage(*stored)) : std::nullopt;
    }

    /// Both answer the request that they have queued.
    SaveRequestPtr Store(int key, const T& value) const {
        return queue(std::make_shared<SaveOne>(key, toStorage(value)));
    }
    SaveRequestPtr DeleteKey(int key) const { return queue(std::make_shared<DeleteOne>(key)); }

    std::optional<core::AccountID> GetAccountID() const { return storage->GetAccountID(); }

private:
    SaveRequestPtr queue(std::shared_ptr<SaveRequest> request) const {
        storage->Save(request);
        return request;
    }

    engine::Ref<ServerSettingStorage> storage;
    FromStorage fromStorage;
    ToStorage toStorage;
};

/// A value that follows the player's account. It is read once for each account; a saved value is in effect at once,
/// and stays so even when the server refuses it, which only the save's request tells.
template <class T>
class ServerSetting final : public StoredSetting<T> {
public:
    ServerSetting(int key, T defaultValue, ServerSettingTranslator<T> translator)
        : StoredSetting<T>(std::move(defaultValue)), key(key), translator(std::move(translator)) {}

private:
    std::optional<T> loadFromStorage() const override { return translator.Load(key); }
    SaveRequestPtr store(const T& value) const override { return translator.Store(key, value); }
    SaveRequestPtr deleteKey() const override { return translator.DeleteKey(key); }

    void followAccount() const override {
        const std::optional<core::AccountID> id = translator.GetAccountID();
        if (id != std::exchange(cachedID, id)) this->cache.Clear();
    }

    int key;
    ServerSettingTranslator<T> translator;
    mutable std::optional<core::AccountID> cachedID;
};

}  // namespace kvr::settings
