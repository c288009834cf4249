#pragma once

#include <concepts>
#include <memory>
#include <optional>
#include <string>

#include "core/models/versioned_model.h"
#include "engine/base/ref.h"
#include "engine/base/value.h"

namespace kvr::settings {

/// The value of a text setting, for which absent differs from empty.
using Text = std::optional<std::string>;

/// Tells when a save is done.
class ISaveSettingRequest {
public:
    virtual ~ISaveSettingRequest() = default;
    virtual bool Completed() const = 0;
    /// Completed, and with success.
    virtual bool Success() const = 0;
};

using SaveRequestPtr = std::shared_ptr<const ISaveSettingRequest>;

/// The answer of a save that is over when it returns: completed and successful.
const SaveRequestPtr& SaveNoop();

/// Throws `InvalidCastException` unless the value is exactly a `T`. Nothing stands for an absent text.
template <class T>
T FromUntyped(const engine::Value& value) {
    if constexpr (std::same_as<T, Text>) {
        return value.IsNull() ? Text() : value.As<std::string>();
    } else {
        return value.As<T>();
    }
}

/// A value that the app keeps, wherever that is. Its version moves whenever the value may have changed.
class ISetting : public virtual core::IVersionedModel {
public:
    virtual engine::Value GetUntyped() const = 0;
};

template <class T>
class ISettingOf : public virtual ISetting {
public:
    /// The pending value, else the stored one, else the default.
    virtual T Get() const = 0;
    engine::Value GetUntyped() const final { return engine::Value::Of(Get()); }
};

template <class T>
using SettingPtr = std::shared_ptr<ISettingOf<T>>;

/// A setting whose value can be changed without touching its store.
class ISessionWritableSetting : public virtual ISetting {
public:
    virtual void SetUntypedWithoutSave(const engine::Value& value) = 0;
    virtual void DeleteWithoutSave() = 0;
};

template <class T>
class ISessionWritableSettingOf : public virtual ISettingOf<T>, public virtual ISessionWritableSetting {
public:
    virtual void SetWithoutSave(T value) = 0;
    void SetUntypedWithoutSave(const engine::Value& value) final { SetWithoutSave(FromUntyped<T>(value)); }
};

/// A setting whose writes are saved at once.
class IWritableSetting : public virtual ISetting {
public:
    virtual SaveRequestPtr SetUntyped(const engine::Value& value) = 0;
    /// Removes the stored entry, so that the default applies.
    virtual SaveRequestPtr Delete() = 0;
};

template <class T>
class IWritableSettingOf : public virtual ISettingOf<T>, public virtual IWritableSetting {
public:
    virtual SaveRequestPtr Set(T value) = 0;
    SaveRequestPtr SetUntyped(const engine::Value& value) final { return Set(FromUntyped<T>(value)); }
};

/// A setting with pending changes, which are saved or thrown away later.
class IRevertableSetting : public virtual IWritableSetting, public virtual ISessionWritableSetting {
public:
    /// Touches the store only when the pending state differs from it.
    virtual SaveRequestPtr Save() = 0;
    virtual void Revert() = 0;
};

template <class T>
class IRevertableSettingOf : public IRevertableSetting,
                             public IWritableSettingOf<T>,
                             public ISessionWritableSettingOf<T> {
public:
    SaveRequestPtr Set(T value) final {
        this->SetWithoutSave(std::move(value));
        return Save();
    }

    SaveRequestPtr Delete() final {
        DeleteWithoutSave();
        return Save();
    }
};

/// Names a setting, and builds it at its first use.
class ISettingDefinition : public engine::Tracked {
public:
    ISettingDefinition() = default;
    ISettingDefinition(const ISettingDefinition&) = delete;
    ISettingDefinition& operator=(const ISettingDefinition&) = delete;

    virtual std::shared_ptr<ISetting> UntypedSetting() const = 0;
};

template <class T>
class ISettingDefinitionOf : public virtual ISettingDefinition {
public:
    virtual SettingPtr<T> Setting() const = 0;
    std::shared_ptr<ISetting> UntypedSetting() const final { return Setting(); }
};

}  // namespace kvr::settings
