#include "net/json/json.h"

#include "net/json/model_analyzer.h"
#include "net/json/model_walker.h"

namespace kvr::net::JSON {

using engine::Value;

std::string ToJSON(const engine::TypeInfo& type, const void* value, bool pretty) {
    Tokens tokens;
    KvrModelWalker().GetTokens(tokens, type, value);
    if (!pretty || tokens.empty()) return WriteTokens(tokens);
    MorePeekableStream stream(tokens);
    return KvrModelAnalyzer().Consume<Value>(stream, false).ToJson(true);
}

bool TryDeserialize(std::string_view text, const engine::TypeInfo& type, void* target) {
    const std::optional<Tokens> tokens = ReadTokens(text);
    if (!tokens) return false;
    MorePeekableStream stream(*tokens);
    KvrModelAnalyzer().ConsumeValue(stream, type, target);
    return true;
}

Payload Deserialize(std::string_view text) {
    const Value value = TryDeserialize<Value>(text).value_or(Value());
    if (const auto* message = value.TryAs<Payload>()) return *message;
    return value.IsNull() ? Payload() : Payload(value);
}

}  // namespace kvr::net::JSON
