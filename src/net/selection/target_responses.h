#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/ids/id_kinds.h"
#include "engine/types/type.h"

/// The player's answer to one step of a choice.
namespace kvr::net {

/// Its class travels as "name".
struct TargetResponse {
    static void Describe(engine::Type<TargetResponse>& type);
    virtual ~TargetResponse() = default;

    virtual bool Equals(const TargetResponse& other) const = 0;
    virtual std::string ToString() const = 0;
};

using TargetResponsePtr = std::shared_ptr<TargetResponse>;
using TargetResponses = std::vector<TargetResponsePtr>;

/// The chosen entities; never absent, at most empty.
struct EntityListTargetResponse : TargetResponse {
    static void Describe(engine::Type<EntityListTargetResponse>& type);

    EntityListTargetResponse() = default;
    explicit EntityListTargetResponse(std::vector<core::EntityID> entities) : EntityList(std::move(entities)) {}

    /// The same ids as often, in any order.
    bool Equals(const TargetResponse& other) const override;
    std::string ToString() const override;

    std::vector<core::EntityID> EntityList;
};

/// The chosen number.
struct IntTargetResponse : TargetResponse {
    static void Describe(engine::Type<IntTargetResponse>& type);

    IntTargetResponse() = default;
    explicit IntTargetResponse(int amount) : Amount(amount) {}

    bool Equals(const TargetResponse& other) const override;
    std::string ToString() const override;

    int Amount = 0;
};

/// The chosen entity with the answers to its steps.
struct EntityIDTargetResponses {
    static void Describe(engine::Type<EntityIDTargetResponses>& type);

    std::string ToString() const;

    std::optional<core::EntityID> EntityID;
    net::TargetResponses TargetResponses;
};

}  // namespace kvr::net
