#include "net/json/json.h"

#include "net/json/model_analyzer.h"
#include "net/json/model_walker.h"

namespace kvr::net::JSON {

using engine::Value;

std::string ToJSON(const engine::TypeInfo& type, const void* value, bool pretty) {
    TokenWriter tokens;
    KvrModelWalker().GetTokens(tokens, type, value);
    std::string text = std::move(tokens).Take();
    return pretty && !text.empty() ? Value::FromJson(text).ToJson(true) : text;
}

bool TryDeserialize(std::string_view text, const engine::TypeInfo& type, void* target) {
    const std::optional<Tokens> tokens = ReadTokens(text);
    if (!tokens) return false;
    MorePeekableStream stream(tokens->list);
    KvrModelAnalyzer().Analyze(stream, type, target);
    return true;
}

Payload Deserialize(std::string_view text) {
    return TryDeserialize<Payload>(text).value_or(Payload());
}

void ReadAs(const engine::Value& value, const engine::TypeInfo& type, void* target) {
    KvrModelAnalyzer::ReadPrimitive(value, type, target);
}

}  // namespace kvr::net::JSON
