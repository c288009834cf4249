#pragma once

#include "engine/base/ordered_map.h"
#include "settings/base/setting.h"

namespace kvr::settings {

/// The account's settings as the game server keeps them.
using AccountSettingsMap = engine::OrderedMap<int, int>;

/// One change to the account's settings, on its way to the server.
class SaveRequest : public ISaveSettingRequest {
public:
    bool Completed() const final { return completed; }
    bool Success() const final { return succeeded; }

    /// Called by the save loop when the request's batch has ended.
    void Complete(bool success) {
        completed = true;
        succeeded = success;
    }

    virtual void ApplyTo(AccountSettingsMap& map) const = 0;

private:
    bool completed = false;
    bool succeeded = false;
};

class SaveOne final : public SaveRequest {
public:
    SaveOne(int key, int value) : key(key), value(value) {}

    void ApplyTo(AccountSettingsMap& map) const override { map.insert_or_assign(key, value); }

private:
    int key;
    int value;
};

class DeleteOne final : public SaveRequest {
public:
    explicit DeleteOne(int key) : key(key) {}

    void ApplyTo(AccountSettingsMap& map) const override { map.erase(key); }

private:
    int key;
};

}  // namespace kvr::settings
