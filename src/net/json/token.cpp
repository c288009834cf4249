/*
 * Turns JSON text into a flat list of tokens and lets readers walk it. ReadTokens runs
 * Boost.JSON's event parser, whose callbacks append to one Tokens value; texts stay views into the
 * source unless they had to be assembled. MorePeekableStream then moves a span over that list
 * without copying tokens. It also records how far readers have looked ahead, because a chunk may
 * only begin where nothing has been peeked.
 */
#include "net/json/token.h"

#include <fmt/core.h>

#include <boost/describe/enum_to_string.hpp>
#include <boost/json/basic_parser_impl.hpp>

namespace kvr::net {
namespace {

using enum TokenKind;
using engine::Value;
namespace json = boost::json;

/// Receives what Boost.JSON's parser finds.
struct Collector {
    // Boost.JSON requires these limits of a handler. Converted to size_t, -1 is the largest value,
    // so size alone does not stop the parse; the depth limit is set in ReadTokens.
    static constexpr std::size_t max_object_size = -1;
    static constexpr std::size_t max_array_size = -1;
    static constexpr std::size_t max_key_size = -1;
    static constexpr std::size_t max_string_size = -1;
    using Error = json::error_code&;
    using Text = json::string_view;

    bool on_object_begin(Error) { return add(ObjectBegin); }
    bool on_object_end(std::size_t, Error) { return add(ObjectEnd); }
    bool on_array_begin(Error) { return add(ArrayBegin); }
    bool on_array_end(std::size_t, Error) { return add(ArrayEnd); }
    bool on_key_part(Text part, std::size_t, Error) { return gather(part); }
    bool on_key(Text rest, std::size_t, Error) { return add(Property, finish(rest)); }
    bool on_string_part(Text part, std::size_t, Error) { return gather(part); }
    bool on_string(Text rest, std::size_t, Error) { return add(Primitive, finish(rest)); }
    bool on_int64(std::int64_t number, Text, Error) { return add(Primitive, number); }
    // The parser uses this callback for integers above the int64 range, such as
    // 9223372036854775808. They are kept as double, which holds about 16 significant digits.
    bool on_uint64(std::uint64_t number, Text, Error) { return add(Primitive, static_cast<double>(number)); }
    bool on_double(double number, Text, Error) { return add(Primitive, number); }
    bool on_bool(bool flag, Error) { return add(Primitive, flag); }
    bool on_null(Error) { return add(Primitive); }
    bool on_document_begin(Error) { return true; }
    bool on_document_end(Error) { return true; }
    bool on_number_part(Text, Error) { return true; }
    bool on_comment_part(Text, Error) { return true; }
    bool on_comment(Text, Error) { return true; }

    bool gather(Text part) {
        text.append(part.data(), part.size());
        return true;
    }

    /// The parser hands over a string without escapes in one piece, where it lies in the source.
    std::string_view finish(Text rest) {
        const bool inSource =
            std::less_equal()(source.data(), rest.data()) && std::less()(rest.data(), source.data() + source.size());
        // Text gathered from earlier parts means that rest is only the tail of the string. A piece
        // outside the source lies in the parser's own buffer, which is reused, so it must be
        // copied.
        if (text.empty() && inSource) return rest;
        gather(rest);
        // List nodes stay where they are as more strings are added, so the returned view remains
        // valid. The exchange also empties the buffer for the next string.
        return tokens.unescaped.emplace_front(std::exchange(text, {}));
    }

    bool add(TokenKind kind, decltype(Token::value) value = {}) {
        tokens.list.push_back({kind, value});
        return true;
    }

    std::string_view source;
    Tokens tokens;
    std::string text;
};

int depthChange(const Token& token) {
    if (token.kind == ObjectBegin || token.kind == ArrayBegin) return 1;
    return token.kind == ObjectEnd || token.kind == ArrayEnd ? -1 : 0;
}

}  // namespace

Value Token::ToValue() const {
    if (const auto* text = TryText()) return *text;
    if (const auto* flag = std::get_if<bool>(&value)) return *flag;
    if (const auto* number = std::get_if<double>(&value)) return *number;
    const auto* integer = std::get_if<std::int64_t>(&value);
    if (!integer) return {};
    // 2147483647 becomes an int, while 2147483648 stays a 64-bit integer.
    return std::in_range<int>(*integer) ? Value(static_cast<int>(*integer)) : Value(*integer);
}

std::string Token::Text() const {
    return TryText() ? std::string(*TryText()) : ToValue().ToJson();
}

std::string Token::KindName() const {
    return boost::describe::enum_to_string(kind, "");
}

std::string Token::ToString() const {
    return kind == Property || kind == Primitive ? KindName() + " " + Text() : KindName();
}

std::optional<Tokens> ReadTokens(std::string_view text) {
    // Boost.JSON does not accept a UTF-8 byte order mark, so it is cut off before parsing.
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    json::parse_options options;
    options.max_depth = 128;
    json::basic_parser<Collector> parser(options);
    parser.handler().source = text;
    parser.handler().tokens.list.reserve(text.size() / 6);
    json::error_code error;
    // The false says that no more input follows, so an unfinished document is an error. The count
    // catches text after the first value: for "{} {}" the parser stops before the second object.
    if (parser.write_some(false, text.data(), text.size(), error) != text.size() || error) return std::nullopt;
    // Moving the vector and the list keeps their elements in place, so token views into unescaped
    // strings still hold.
    return std::move(parser.handler().tokens);
}

TokenException::TokenException(std::string_view problem, const Token& token)
    : FormatException(fmt::format(fmt::runtime(problem), token.KindName())), token(token) {
    if (const auto* name = token.TryText()) {
        text = std::make_shared<const std::string>(*name);
        // The copied token still points into the source text, so it is turned to the shared copy.
        // Copies of the exception share that string as well.
        this->token->value = std::string_view(*text);
    }
}

const Token& MorePeekableStream::PeekAhead(std::size_t offset) const {
    lookedAhead(offset);
    if (offset >= tokens.size()) throw TokenException("Unexpected end of the tokens");
    return tokens[offset];
}

// Only names at depth 1 count. In {"a":{"b":1},"b":2} a search for "b" passes offset 3, which is
// at depth 2, and answers 6. If no object or array begins here, the depth is 0 at once and the
// answer is -1. A failed search counts as looking ahead too.
int MorePeekableStream::PeekUntilName(std::string_view name) const {
    int depth = 0;
    std::size_t offset = 0;
    for (; offset < tokens.size(); ++offset) {
        depth += depthChange(tokens[offset]);
        if (depth <= 0) break;
        if (depth == 1 && tokens[offset].IsProperty(name)) {
            lookedAhead(offset);
            return static_cast<int>(offset);
        }
    }
    lookedAhead(offset);
    return -1;
}

const Token& MorePeekableStream::Pop() {
    // The reference points into the underlying token array, not into the stream, so it outlives
    // the step forward.
    const Token& token = Peek();
    tokens = tokens.subspan(1);
    // The look-ahead is relative to the current token: after peeking 3 ahead, one Pop leaves 2.
    if (peeked > 0) --peeked;
    return token;
}

std::span<const Token> MorePeekableStream::SkipValue() {
    const std::span<const Token> start = tokens;
    // A primitive changes no depth, so it is taken alone. An object or array goes on until its own
    // end brings the depth back to 0; if the tokens run out first, Pop throws.
    for (int depth = depthChange(Pop()); depth > 0;) depth += depthChange(Pop());
    return start.first(start.size() - tokens.size());
}

void MorePeekableStream::BeginChunk() {
    // A chunk holds what is taken after it begins; what was looked at before would be missing from it.
    if (peeked > 0) throw engine::InvalidOperationException("Cannot start chunking if we've peeked past this point.");
    if (chunk) throw engine::InvalidOperationException("A chunk is open already.");
    chunk = tokens;
}

std::span<const Token> MorePeekableStream::EndChunk() {
    if (!chunk) throw engine::InvalidOperationException("No chunk is open.");
    // The chunk still spans everything from its start, so the taken part is the difference: 10
    // tokens then and 4 left now give the first 6.
    const std::span<const Token> taken = chunk->first(ChunkSize());
    chunk.reset();
    return taken;
}

}  // namespace kvr::net
