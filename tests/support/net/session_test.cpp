/*
 * Lets a test play the server of a session in JSON text. Receive wraps a name and a value in an
 * envelope, queues it on the scripted session and steps a frame, in which the provider fetches it
 * through GetNextMessage. What the client writes is turned back into text and kept in `written`.
 * Both ways run through the real codec, so the types have to be registered first, which the
 * fixture's constructor does.
 */
#include "support/net/session_test.h"

#include <fmt/core.h>

#include "core/register_types.h"
#include "core/text/strings.h"
#include "data/attributes/attribute_registry.h"
#include "data/attributes/core_attributes.h"
#include "data/attributes/rv_attributes.h"
#include "data/register_types.h"
#include "net/json/json.h"
#include "net/json/type_scan.h"
#include "net/register_types.h"

namespace kvr::testing {

void RegisterNetTypes() {
    core::RegisterTypes();
    data::RegisterTypes();
    net::RegisterTypes();
    data::AttributeDefinitions::Initialize(std::make_shared<data::AttributeTable>(std::vector<data::DefinitionList>{
        data::RVAttributes::DefinitionsList(), {&data::CoreAttributes::ArchID, &data::CoreAttributes::Rewards}}));
}

std::string GuidText(int number) {
    return fmt::format("00000000-0000-0000-0000-{:012}", number);
}

std::string WithGuids(std::string text) {
    for (int number = 1; number <= 9; ++number) {
        // The quotes come with the GUID, so a test writes {"id":#3} without its own. Only one
        // digit is matched: "#12" would become GUID 1 followed by a 2.
        text = core::Strings::Replace(text, fmt::format("#{}", number), '"' + GuidText(number) + '"');
    }
    return text;
}

std::string Envelope(const std::string& name, const std::string& value) {
    return WithGuids(fmt::format(R"({{"name":"{}","value":{}}})", name, value));
}

void ExpectKeptAsItsClass(const std::string& name, const std::string& value) {
    SCOPED_TRACE(name + value);
    const std::string text = Envelope(name, value);
    const net::Payload read = net::JSON::Deserialize(text);
    ASSERT_TRUE(read);
    EXPECT_EQ(read.Get().type->name, name);
    // The texts are compared exactly, so `value` has to be written with the field order and
    // spacing that the codec puts out.
    EXPECT_EQ(net::JSON::ToJSON(read), text);
}

void ScriptedSession::Write(net::Payload message) {
    written.push_back(net::JSON::ToJSON(message));
}

net::MessagePtr ScriptedSession::GetNextMessage() {
    if (incoming.empty()) return nullptr;
    const std::string text = std::move(incoming.front());
    incoming.pop_front();
    const net::MessagePtr message = net::JSON::Deserialize<net::NetworkMessageEvent>(text);
    // Text that can't be read fails the test here, but the null still goes back to the caller, as
    // it does for an empty queue.
    EXPECT_TRUE(message) << text;
    return message;
}

SessionTest::SessionTest() {
    RegisterNetTypes();
    provider = Add<net::SessionProvider>();
}

void SessionTest::Connect() {
    net::ReflectionTypeInitializer::Initialize();
    // Nothing reopens a closed session, so connecting again takes a new one, with empty queues and
    // default options. Whatever a test set on the old one has to be set again.
    if (!session->Active()) session = std::make_shared<ScriptedSession>();
    provider->Initialize(session);
}

void SessionTest::Disconnect() {
    session->Close(net::DisconnectReasons::Timeout);
    Step();
}

void SessionTest::Receive(const std::string& name, const std::string& value) {
    session->incoming.push_back(Envelope(name, value));
    Step();
}

}  // namespace kvr::testing
