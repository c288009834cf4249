#pragma once

#include <algorithm>
#include <boost/describe/enum.hpp>
#include <forward_list>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/base/value.h"

namespace kvr::net {

BOOST_DEFINE_ENUM_CLASS(TokenKind, ObjectBegin, ObjectEnd, ArrayBegin, ArrayEnd, Property, Primitive)

struct Token {
    /// The member name of a property.
    std::string_view Name() const { return std::get<std::string_view>(value); }
    bool IsProperty(std::string_view name) const { return kind == TokenKind::Property && Name() == name; }
    bool IsNull() const { return kind == TokenKind::Primitive && value.index() == 0; }
    /// Null unless this is a property, or a primitive that is a text.
    const std::string_view* TryText() const { return std::get_if<std::string_view>(&value); }
    /// An integer within 32 bits comes as such.
    engine::Value ToValue() const;
    /// A primitive as text; a text itself without quotes.
    std::string Text() const;
    std::string KindName() const;
    std::string ToString() const;

    TokenKind kind;
    std::variant<std::monostate, bool, std::int64_t, double, std::string_view> value;
};

/// The tokens of one text. They point into that text, which must outlast them.
struct Tokens {
    std::vector<Token> list;
    /// The strings that were written with escapes, as they read.
    std::forward_list<std::string> unescaped;
};

/// None for text that is not well-formed JSON, or that nests deeper than 128.
std::optional<Tokens> ReadTokens(std::string_view text);

/// Tokens that do not make the value that is wanted.
class TokenException : public engine::FormatException {
public:
    using FormatException::FormatException;
    /// {0} in `problem` is the kind of `token`, which the error keeps.
    TokenException(std::string_view problem, const Token& token);

    /// The token that was taken where it does not belong; none where the tokens ran out.
    const std::optional<Token>& OffendingToken() const { return token; }

private:
    /// The token's own copy of its text, so that it outlives the text that it was read from.
    std::shared_ptr<const std::string> text;
    std::optional<Token> token;
};

/// Tokens with any amount of look-ahead. Taking or peeking past the end throws `TokenException`.
class MorePeekableStream {
public:
    explicit MorePeekableStream(std::span<const Token> tokens) : tokens(tokens) {}

    bool IsCompleted() const { return tokens.empty(); }
    const Token& Peek() const { return PeekAhead(0); }
    const Token& PeekAhead(std::size_t offset) const;
    /// False past the end.
    bool HasAhead(std::size_t offset, TokenKind kind) const {
        lookedAhead(offset);
        return offset < tokens.size() && tokens[offset].kind == kind;
    }
    bool NextIs(TokenKind kind) const { return HasAhead(0, kind); }
    /// The offset of a member of the object that begins here, or -1.
    int PeekUntilName(std::string_view name) const;

    const Token& Pop();
    /// Takes one whole value, and answers its tokens.
    std::span<const Token> SkipValue();

    /// Keeps the tokens taken from here on as one chunk. A chunk starts only where nothing beyond the current token
    /// has been looked at, and one at a time; otherwise it throws `InvalidOperationException`.
    void BeginChunk();
    /// Closes the chunk, and answers the tokens taken since it began.
    std::span<const Token> EndChunk();
    bool IsChunking() const { return chunk.has_value(); }
    /// The tokens taken so far in the open chunk.
    std::size_t ChunkSize() const { return chunk ? chunk->size() - tokens.size() : 0; }

private:
    void lookedAhead(std::size_t offset) const { peeked = std::max(peeked, std::min(offset, tokens.size())); }

    std::span<const Token> tokens;
    /// The furthest that has been looked ahead of the current token, counted in tokens.
    mutable std::size_t peeked = 0;
    /// The tokens from where the open chunk began.
    std::optional<std::span<const Token>> chunk;
};

}  // namespace kvr::net
