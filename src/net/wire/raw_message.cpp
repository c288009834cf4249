#include "net/wire/raw_message.h"

#include <sstream>

#include "core/text/format.h"
#include "engine/base/log.h"
#include "engine/crypto/inflate.h"
#include "net/json/json.h"
#include "net/wire/control_messages.h"

namespace kvr::net {

using namespace engine;
using namespace std::chrono;

namespace {

constexpr std::size_t PongSize = 51;
constexpr std::size_t ZlibHeaderSize = 2;

std::string inflateBody(std::string_view body) {
    return InflateRaw(body.substr(std::min(ZlibHeaderSize, body.size())));
}

std::string readText(core::UTF8TextReader& reader, std::string bytes) {
    std::istringstream stream(std::move(bytes));
    reader.SetStream(stream);
    std::string text = reader.ReadToEnd();
    reader.Close();
    return text;
}

Payload asMessage(Payload decoded) {
    if (decoded.As<NetworkMessageEvent>() || decoded.As<MessageBundleMessage>()) return decoded;
    const auto unparseable = std::make_shared<Unparseable>();
    unparseable->Message = std::move(decoded);
    return unparseable;
}

}  // namespace

bool RawMessage::IsPingPong() const {
    return Flags.PingPong() || (Body.size() == PongSize && Body.find("Pong") != std::string::npos);
}

Payload RawMessage::Deserialize(core::UTF8TextReader& textReader) const {
    if (Body.empty()) return {};
    const auto start = steady_clock::now();
    const std::string text = readText(textReader, Flags.Compressed() ? inflateBody(Body) : Body);
    const Payload message = asMessage(JSON::Deserialize(text));
    if (const auto elapsed = floor<milliseconds>(steady_clock::now() - start); elapsed >= ERROR_PARSE_TIME) {
        Log::Error(core::Format("Deserializing {0} took {1} milliseconds. Bytes - Message: {2}",
                                message.Get().type->name, elapsed.count(), Body.size()));
    }
    return message;
}

}  // namespace kvr::net
