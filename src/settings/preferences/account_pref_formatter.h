#pragma once

#include <cstdint>
#include <string>

#include "core/models/versioned_model.h"

namespace kvr::settings {

/// Turns a preference's key into that of the current account. Its version moves when the account changes.
class IAccountPrefFormatter : public virtual core::IVersionedModel {
public:
    /// Someone is signed in.
    virtual bool Initialized() const = 0;
    virtual std::string AccountPrefKey(const std::string& baseKey) const = 0;
};

/// Follows the scene's `ISignedInAccount`, which it looks up at every use.
class AccountPrefFormatter final : public IAccountPrefFormatter {
public:
    bool Initialized() const override;
    /// "<key>.<account id>", or the key alone while nobody is signed in.
    std::string AccountPrefKey(const std::string& baseKey) const override;
    /// 0 while the scene has no account provider.
    std::uint64_t Version() override;
};

}  // namespace kvr::settings
