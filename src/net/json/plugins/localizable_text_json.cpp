/*
 * Reads localizable texts from JSON tokens, either from a bare key or from an object. Each Analyze
 * first looks at the next token and answers false, with nothing taken and the target untouched,
 * when the value has neither form. The plain text reader skips the whole value and then searches
 * the skipped tokens for a key. The reader with variables goes through its object member by
 * member, and throws on what it does not expect.
 */
#include "net/json/plugins/localizable_text_json.h"

#include <fmt/core.h>

#include "core/localization/localizable_text.h"

namespace kvr::net {
namespace {

using namespace core;
using engine::InvalidOperationException;
using engine::TypeInfo;
using engine::TypeOf;
using enum TokenKind;

std::optional<std::string> keyIn(std::span<const Token> value) {
    const Token* key = nullptr;
    int depth = 0;
    for (const Token& token : value) {
        depth += (token.kind == ObjectBegin) - (token.kind == ObjectEnd);
        // Depth is 0 for a bare value and 1 directly inside the outer object, so
        // {"a":"x","b":{"c":"y"}} gives "x": "y" sits at depth 2. Later values replace earlier
        // ones, and a null in last place leaves no key.
        if (depth <= 1 && token.kind == Primitive) key = &token;
    }
    return key && !key->IsNull() ? std::optional(key->Text()) : std::nullopt;
}

/// Read as an object of its own class, whatever hint it carries; anything but an object, null too, fails.
std::shared_ptr<TextVariables> readVariables(KvrModelAnalyzer& analyzer, MorePeekableStream& tokens) {
    auto variables = std::make_shared<TextVariables>();
    analyzer.ConsumeObject(tokens, TypeOf<TextVariables>(), variables.get());
    return variables;
}

LocalizableTextVariables readObject(KvrModelAnalyzer& analyzer, MorePeekableStream& tokens) {
    std::optional<std::string> id;
    std::shared_ptr<TextVariables> variables;
    // The first Pop takes the opening brace. The loop ends at the first token that is not a
    // property, which the check below requires to be the closing brace.
    for (tokens.Pop(); tokens.NextIs(Property);) {
        const std::string_view name = tokens.Pop().Name();
        if (name == "id") {
            id = analyzer.Consume<std::optional<std::string>>(tokens);
        } else if (name == "textVars") {
            variables = readVariables(analyzer, tokens);
        } else {
            throw InvalidOperationException(
                fmt::format("Hit unknown property {} while deserializing LocalizableTextVariables", name));
        }
    }
    if (tokens.Pop().kind != ObjectEnd || !id)
        throw InvalidOperationException("Failed to parse LocalizableTextVariables");
    if (variables) variables->SanitizeStringMap();
    return LocalizableTextVariables(*id, variables);
}

}  // namespace

LocalizableTextAnalyzer::LocalizableTextAnalyzer() : KvrTypeAnalyzer({&TypeOf<LocalizableTextPtr>()}) {}

bool LocalizableTextAnalyzer::Analyze(KvrModelAnalyzer&, MorePeekableStream& tokens, const TypeInfo&,
                                      void* target) const {
    if (!tokens.NextIs(Primitive) && !tokens.NextIs(ObjectBegin)) return false;
    const std::optional<std::string> key = keyIn(tokens.SkipValue());
    *static_cast<LocalizableTextPtr*>(target) = key ? std::make_shared<LocalizableText>(*key) : nullptr;
    return true;
}

LocalizableTextVariablesAnalyzer::LocalizableTextVariablesAnalyzer()
    : KvrTypeAnalyzer({&TypeOf<LocalizableTextVariables>()}) {}

bool LocalizableTextVariablesAnalyzer::Analyze(KvrModelAnalyzer& analyzer, MorePeekableStream& tokens, const TypeInfo&,
                                               void* target) const {
    // NextIs comes first because Peek throws when the tokens have run out. A null is neither key
    // nor object, so it is declined below.
    const bool isKey = tokens.NextIs(Primitive) && !tokens.Peek().IsNull();
    if (!isKey && !tokens.NextIs(ObjectBegin)) return false;
    *static_cast<LocalizableTextVariables*>(target) =
        isKey ? LocalizableTextVariables(tokens.Pop().Text()) : readObject(analyzer, tokens);
    return true;
}

}  // namespace kvr::net
