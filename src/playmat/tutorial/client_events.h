#pragma once

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "core/endorsement/request.h"
#include "match/commands/client_actions.h"

namespace kvr::playmat {

/// Matches every trigger.
struct AnyClientEvent : match::ClientEvent {
    static void Describe(engine::Type<AnyClientEvent>& type);
};

/// Matches no trigger.
struct NeverClientEvent : match::ClientEvent {
    static void Describe(engine::Type<NeverClientEvent>& type);
};

/// Matches when one of its sub-events does; an empty one matches nothing.
struct OrClientEvent : match::ClientEvent {
    static void Describe(engine::Type<OrClientEvent>& type);

    std::span<const std::shared_ptr<match::ClientEvent>> Subevents() const { return subevents; }

    std::vector<std::shared_ptr<match::ClientEvent>> subevents;
};

/// A check of the client's state that a tutorial's event waits for; an edition defines them.
struct ConditionalState {
    static void Describe(engine::Type<ConditionalState>& type);
    virtual ~ConditionalState() = default;

    virtual bool Satisfied() const = 0;
};

/// An event that counts only while all its state checks hold.
struct StateCheckEvent : match::ClientEvent {
    static void Describe(engine::Type<StateCheckEvent>& type);

    /// Tested in order, up to the first that fails; without checks it is allowed.
    bool Allowed() const;

    std::vector<std::shared_ptr<ConditionalState>> StateChecks;

protected:
    StateCheckEvent() = default;
};

/// Raised before a draw selection.
struct PreDrawSelection : match::ClientEvent {
    static void Describe(engine::Type<PreDrawSelection>& type);
};

/// A custom choice was picked.
struct CustomChoiceSelected : match::ClientEvent {
    static void Describe(engine::Type<CustomChoiceSelected>& type);

    std::string Key;
    int Choice = 0;
};

/// Something that a tutorial waits for, matched against the client's events.
class ClientTrigger : public core::Request {
public:
    /// Any and never events decide by themselves, an or-event through its sub-events; any other goes to the
    /// trigger, and a state-check event also needs its checks to hold. A missing event goes to the trigger.
    bool Matches(const std::shared_ptr<match::ClientEvent>& event) const;
    virtual std::string ToString() const { return "ClientTrigger"; }

protected:
    virtual bool matches(const std::shared_ptr<match::ClientEvent>& event) const = 0;
};

/// Waits for the moment before a draw selection.
class PreDrawSelectionTrigger : public ClientTrigger {
protected:
    bool matches(const std::shared_ptr<match::ClientEvent>& event) const override;
};

}  // namespace kvr::playmat
