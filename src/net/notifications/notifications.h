#pragma once

#include <optional>
#include <vector>

#include "core/ids/id_kinds.h"
#include "core/models/versioned_model.h"
#include "data/providers/async_data.h"
#include "engine/scene/component.h"
#include "net/json/network_message_event.h"

namespace kvr::net {

BOOST_DEFINE_ENUM_CLASS(NotificationTypes, Normal, AutoAcknowledge, NoPopup)

/// A message that the server keeps for an account until it is acknowledged.
class Notification : public NetworkMessageEvent {
public:
    static void Describe(engine::Type<Notification>& type);

    Notification() = default;
    Notification(core::NotificationID id, std::optional<NotificationTypes> type, std::string payload);

    const std::optional<std::string>& RawPayload() const { return payload; }

    std::optional<core::NotificationID> NotificationID;
    std::optional<NotificationTypes> NotificationType;
    /// The embedded message; null when it could not be decoded.
    MessagePtr Payload;

private:
    void decodePayload();

    std::optional<std::string> payload;
};

using NotificationPtr = std::shared_ptr<Notification>;

/// Its version moves with its list and its state.
class INotificationsSource : public virtual core::IVersionedModel, public virtual data::IAsyncData {
public:
    virtual const std::vector<NotificationPtr>& All() const = 0;
    virtual void Acknowledge(const NotificationPtr& notice) = 0;
    virtual void AcknowledgeAll() = 0;
};

/// Where menus read and acknowledge notifications. All but `Initialized` throws without a source.
class Notifications final : public engine::Component,
                            public virtual core::IVersionedModel,
                            public virtual data::IAsyncData {
public:
    void SetSource(std::shared_ptr<INotificationsSource> value) { source = std::move(value); }

    bool Initialized() const override { return source && source->Initialized(); }
    std::uint64_t Version() override { return required().Version(); }
    void Request() override { required().Request(); }
    const std::vector<NotificationPtr>& All() const { return required().All(); }

    /// The first that has the id, or whose payload is a `T`; null when none does.
    NotificationPtr TryGet(const core::NotificationID& id) const;
    template <class T>
    NotificationPtr TryGet() const {
        return first([](const Notification& notice) { return dynamic_cast<T*>(notice.Payload.get()); });
    }

    /// False when there is no such notification.
    bool Acknowledge(const NotificationPtr& notice);
    bool Acknowledge(const core::NotificationID& id) { return Acknowledge(TryGet(id)); }
    bool AcknowledgePayload(const MessagePtr& payload);
    void AcknowledgeAll() { required().AcknowledgeAll(); }

private:
    INotificationsSource& required() const;
    NotificationPtr first(engine::FunctionRef<bool(const Notification&)> matches) const;

    std::shared_ptr<INotificationsSource> source;
};

}  // namespace kvr::net
