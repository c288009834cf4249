#pragma once

#include <memory>

#include "app/messages/text_bundle.h"
#include "net/session/session_provider.h"

namespace kvr::app {

struct GetMotd : net::NetworkMessageEvent {};
struct NoMotdSet : net::NetworkMessageEvent {};

struct Motd : net::NetworkMessageEvent {
    static void Describe(engine::Type<Motd>& type);

    int MessageID = 0;
    TextBundle Title;
    TextBundle Message;
};

class HeskMotd;

/// Asks the game server for the message of the day, one request at a time, and hears the answers from its first request
/// on.
class HeskMotdSource final : public net::HeskSource {
public:
    HeskMotdSource(engine::Ref<HeskMotd> motd, engine::Ref<net::SessionProvider> provider);

    void Initialize() override;

private:
    void onMotd(Motd& message) { deliver(message.Title.Text().DisplayText(), message.Message.Text().DisplayText()); }
    void onNoMotdSet() { deliver({}, {}); }
    void onDisconnected();
    void deliver(std::string title, std::string body);

    engine::Ref<HeskMotd> motd;
    bool loadingMotd = false;
    bool listening = false;
};

/// The game server's message of the day. Both texts are empty when there is none.
class HeskMotd final : public data::DataProvider, public virtual data::IAsyncData {
public:
    const std::string& Title() const { return title; }
    const std::string& Body() const { return body; }
    /// Once the message is there, it is not asked for again.
    void Request() override;

    void OnStart() override { findSource(); }

    /// Set by whoever shows the message, and cleared by a disconnect.
    bool hasBeenViewed = false;

private:
    friend class HeskMotdSource;

    HeskMotdSource& findSource();

    std::string title;
    std::string body;
    std::unique_ptr<HeskMotdSource> source;
};

}  // namespace kvr::app
