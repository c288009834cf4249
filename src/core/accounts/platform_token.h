#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/types/type.h"

namespace kvr::core {

/// A person as friend lists show them.
class IUserEntry {
public:
    virtual ~IUserEntry() = default;

    virtual std::string GetAccountID() const = 0;
    virtual std::string GetUsername() const = 0;
    virtual std::string GetScreenName() const = 0;
    virtual bool Online() const = 0;
};

struct PlatformAttributes {
    static void Describe(engine::Type<PlatformAttributes>& type);

    engine::Value::Map ClientAttributes;
};

/// The proof of login that the account platform issues, and the signed-in player's own user entry.
struct PlatformToken : IUserEntry {
    static void Describe(engine::Type<PlatformToken>& type);

    std::string GetAccountID() const override { return AccountID.value_or(""); }
    /// "<screen name>+<its id>", not the login name. Both names throw `KeyNotFoundException` without their attributes.
    std::string GetUsername() const override;
    std::string GetScreenName() const override;
    bool Online() const override { return true; }

    std::optional<std::string> AccountID;
    /// The login name.
    std::optional<std::string> Username;
    std::int64_t Timestamp = 0;
    std::optional<std::string> IPAddress;
    std::optional<PlatformAttributes> Attributes;
    std::optional<std::string> Signature;

private:
    std::string attribute(const std::string& key) const;
};

}  // namespace kvr::core
