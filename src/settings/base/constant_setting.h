#pragma once

#include <cstdint>
#include <memory>
#include <utility>

#include "settings/base/setting.h"

namespace kvr::settings {

/// A fixed value where a setting is asked for.
template <class T>
class ConstantSetting final : public ISettingOf<T> {
public:
    explicit ConstantSetting(T value) : value(std::move(value)) {}

    T Get() const override { return value; }
    std::uint64_t Version() override { return 1; }

private:
    T value;
};

/// The same, for a value that is worked out while the app runs.
template <class T>
using RuntimeSetting = ConstantSetting<T>;

/// A fixed value where a definition is asked for. It has no key and is not registered.
template <class T>
class ConstantSettingDefinition final : public ISettingDefinitionOf<T> {
public:
    explicit ConstantSettingDefinition(T value) : setting(std::make_shared<ConstantSetting<T>>(std::move(value))) {}

    T Get() const { return setting->Get(); }
    SettingPtr<T> Setting() const override { return setting; }

private:
    SettingPtr<T> setting;
};

}  // namespace kvr::settings
