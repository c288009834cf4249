/*
 * Reads JSON text or hand-made tokens into C++ values and writes values back, checking the exact
 * text or the wording of the error. Small classes described to the type registry stand for the
 * cases: plain messages, hinted classes, a member that cannot be set and a hint key that is also a
 * member. The fixture registers them before a test uses them, and its helpers read a text, write
 * it again and compare. A stream only views its list of tokens, so the list has to outlive the
 * stream.
 */
#include "core/time/unix_time_util.h"
#include "data/attributes/attribute_sets.h"
#include "data/attributes/core_attributes.h"
#include "data/attributes/rv_attributes.h"
#include "data/attributes/serializable_attributes.h"
#include "engine/types/type_registry.h"
#include "net/json/json.h"
#include "net/json/model_analyzer.h"
#include "net/json/model_walker.h"
#include "net/json/type_scan.h"
#include "net/payloads/effects.h"
#include "net/payloads/leaderboards.h"
#include "support/core/thrown.h"
#include "support/net/session_test.h"

namespace kvr::net {
namespace {

using namespace engine;
using namespace kvr::testing;

BOOST_DEFINE_ENUM_CLASS(Suit, Leaf, Stone)

struct Shape {
    // The mark makes the key "hint" carry the class name, which tells a Ring from a Shape when
    // both are held through a pointer to Shape.
    static void Describe(Type<Shape>& type) { type.Mark(TypeHintingAttribute{"hint"}).Field("size", &Shape::size); }
    virtual ~Shape() = default;
    int size = 0;
};

// Adds no member, so the hint is the one thing in the text that sets it apart from its base.
struct Ring : Shape {};

struct Parcel : NetworkMessageEvent {
    // The order of the fields is the order in which they are written, and the expected texts
    // depend on it.
    static void Describe(Type<Parcel>& type) {
        type.Base<NetworkMessageEvent>()
            .Field("count", &Parcel::count)
            .Field("label", &Parcel::label)
            .Field("owner", &Parcel::owner)
            .Field("inside", &Parcel::inside)
            .Field("any", &Parcel::any);
    }
    int count = 0;
    std::optional<std::string> label;
    std::optional<core::AccountID> owner;
    // Can point back at the message that holds it, which the tests for endless nesting use.
    MessagePtr inside;
    Value any;
    // Not described above, so a value set here does not reach the text.
    int neverSent = 0;
};

// Has the members of Parcel, and differs in the text by the name in its envelope.
struct Crate : Parcel {};

/// A message that names its class in a hint as well.
struct Note : NetworkMessageEvent {
    static void Describe(Type<Note>& type) {
        type.Base<NetworkMessageEvent>().Mark(TypeHintingAttribute{"hint"}).Field("size", &Note::size);
    }
    int size = 0;
};

// Inherits the description of Note, and so its hint key, which lets a hint choose it where a Note
// is expected.
struct Memo : Note {};

/// Has a member that can only be read.
struct Tally {
    // The property has no setter: a value that arrives for it is read as an int and then dropped.
    static void Describe(Type<Tally>& type) {
        type.Field("count", &Tally::count)
            .Property("total", [](const Tally& tally) { return tally.count * 2; }, nullptr);
    }
    int count = 0;
};

/// Has a member under its hint's own key.
struct Badge {
    // While the member is empty, the class name is written under this key; once it has a value,
    // that value is written instead.
    static void Describe(Type<Badge>& type) {
        type.Mark(TypeHintingAttribute{"kind"}).Field("kind", &Badge::kind).Field("inner", &Badge::inner);
    }
    std::optional<std::string> kind;
    Value inner;
};

class Codec : public EngineTest {
protected:
    // The test classes join the network types before the initializer runs. From then on Crate is
    // known as a message, which the check for a duplicate name relies on.
    Codec() {
        RegisterNetTypes();
        Types::Register<Shape, Ring, Parcel, Crate, Note, Memo, Tally, Badge>();
        ReflectionTypeInitializer::Initialize();
    }

    // WithGuids first turns shorthands such as #1 into quoted identifiers, so the same short text
    // can serve as input and as expected output.
    template <class T>
    static T read(const std::string& text) {
        return JSON::TryDeserialize<T>(WithGuids(text)).value();
    }

    /// The text as it is written again after being read as a `T`.
    template <class T>
    static std::string again(const std::string& text) {
        return JSON::ToJSON(read<T>(text));
    }

    // The text has to be in the writer's own form, without spaces and with the members in their
    // described order, or the comparison fails.
    template <class T>
    static void expectKept(const std::string& text) {
        EXPECT_EQ(again<T>(text), WithGuids(text));
    }
};

TEST_F(Codec, WritesAMessageInItsEnvelopeAndLeavesOutOnlyWhatIsAbsent) {
    const auto parcel = std::make_shared<Parcel>();
    // An empty text is a value and is written, as is a count of 0. The unset member "any" is
    // absent and leaves no key.
    parcel->label = "";
    parcel->owner = core::AccountID(GuidText(1));
    // Held through a general message pointer, the object is still written under its own class
    // name.
    parcel->inside = std::make_shared<Crate>();
    parcel->neverSent = 3;
    EXPECT_EQ(JSON::ToJSON(parcel),
              Envelope("Parcel", R"({"count":0,"label":"","owner":#1,"inside":{"name":"Crate","value":{"count":0}}})"));
    // The second argument asks for the indented form, with four spaces a level.
    EXPECT_EQ(JSON::ToJSON(std::vector{1, 2}, true), "[\n    1,\n    2\n]");
}

TEST_F(Codec, ReadsBackWhatItWrites) {
    expectKept<std::vector<MessagePtr>>("[" + Envelope("Crate", R"({"count":-2,"any":[1.5,{"a":null}]})") + ",null]");
    // The member is an untyped Value, yet the envelope inside it has to survive the round trip.
    expectKept<Payload>(Envelope("Parcel", R"({"count":1,"any":)" + Envelope("Crate", R"({"count":2})") + "}"));
    expectKept<std::vector<std::string>>(R"(["","null","a\"b\\c\n\u0001","é{[:"])");
    // The ends of the 64-bit range would lose digits if they passed through a double.
    expectKept<std::vector<std::int64_t>>("[-9223372036854775808,9223372036854775807]");
    // A float is written in its short form, 0.1 and not the digits of its nearest double, and -2
    // gets no decimal point.
    expectKept<std::vector<float>>("[0.1,-2,1e+30]");
    // Entries keep their order, #2 before #1, and an entry without a value stays as null, unlike
    // an absent member of a class.
    expectKept<OrderedMap<core::DeckID, std::optional<Suit>>>(R"({#2:"Stone",#1:null})");
    // Keys that are numbers become quoted property names and are turned back into numbers, the
    // negative one too.
    expectKept<OrderedMap<int, std::pair<bool, Suit>>>(R"({"7":[true,"Leaf"],"-1":[false,"Stone"]})");
    expectKept<std::vector<std::shared_ptr<Shape>>>(R"([{"size":1,"hint":"Ring"},{"size":2,"hint":"Shape"}])");
    expectKept<LeaderBoardEntry>(R"({"accountID":#1,"rank":3,"score":1.25,"movement":-1})");
    expectKept<Payload>(Envelope(
        "GameEffectMessage",
        R"({"gameID":#1,"targets":[#2],"msg":)" + Envelope("GameLogMessage", R"({"message":{"id":"k"}})") + "}"));
}

TEST_F(Codec, TakesTheOtherFormsThatPeersSend) {
    using Counts = OrderedMap<std::string, int>;
    // An array of pairs is accepted for a map, but the map is written as an object, in the order
    // of arrival.
    EXPECT_EQ(again<Counts>(R"([["b",1],["a",2]])"), R"({"b":1,"a":2})");
    EXPECT_EQ(again<Counts>("[]"), "{}");
    // With plain values the last of two equal keys wins. With optional values, or in the form of
    // pairs, a repeated key fails the read.
    EXPECT_EQ(again<Counts>(R"({"a":1,"a":2})"), R"({"a":2})");
    EXPECT_EQ((again<OrderedMap<std::string, std::optional<int>>>(R"({"a":1,"b":null})")), R"({"a":1,"b":null})");
    // Numbers are converted on the way in: the text "12" gives 12, 3.0 gives 3 and null gives 0.
    EXPECT_EQ(again<std::vector<int>>(R"(["12",3.0,null])"), "[12,3,0]");
    // The hint may come first, and the array under "hint" inside the unknown member must not be
    // mistaken for it. Written again, the hint stands last.
    EXPECT_EQ(again<std::shared_ptr<Shape>>(R"({"hint":"Ring","new":{"hint":[]},"size":4})"),
              R"({"size":4,"hint":"Ring"})");
    // A name that the enumeration does not have becomes -1 instead of failing the read.
    EXPECT_TRUE((read<OrderedMap<Suit, int>>(R"({"Cloud":1})").contains(static_cast<Suit>(-1))));
}

TEST_F(Codec, AMapWithIdentifierKeysReadsTheSameFromAnObjectAsFromPairs) {
    using Decks = OrderedMap<core::DeckID, std::optional<Suit>>;
    Decks expected;
    expected.Add(core::DeckID(GuidText(2)), Suit::Stone);
    expected.Add(core::DeckID(GuidText(1)), std::nullopt);
    // The keys arrive as property names in one form and as array items in the other, and both have
    // to become the same identifiers. The null must remain an entry without a value.
    for (const char* text : {R"({#2:"Stone",#1:null})", R"([[#2,"Stone"],[#1,null]])"}) {
        EXPECT_EQ(read<Decks>(text), expected) << text;
    }
}

TEST_F(Codec, AnEnvelopeCountsOnlyWithItsNameFirstKnownAndFitting) {
    EXPECT_TRUE(JSON::Deserialize(Envelope("Crate")).As<Crate>());
    // An unknown name leaves the object a plain Value, and so does a known name that comes after
    // the value in the next line.
    EXPECT_TRUE(JSON::Deserialize(Envelope("Barrel")).As<Value>());
    EXPECT_TRUE(JSON::Deserialize(R"({"value":{},"name":"Crate"})").As<Value>());
    // A Parcel is no Crate, so the envelope is read as an ordinary object. Its "name" and "value"
    // are unknown members there, and the 5 is not picked up.
    EXPECT_EQ(JSON::Deserialize<Crate>(Envelope("Parcel", R"({"count":5})"))->count, 0);
}

TEST_F(Codec, WhatAnEnvelopeCarriesAfterItsValueIsPassedOver) {
    const std::string crate = R"({"name":"Crate","value":{"count":3},"sent":{"at":[1,{"b":2}]},"by":"x"})";
    EXPECT_EQ(JSON::Deserialize<Crate>(crate)->count, 3);
    // The second message can only be read if the first one ended exactly behind its own closing
    // brace, with the nested "sent" passed over.
    const auto both = read<std::vector<MessagePtr>>("[" + crate + "," + Envelope("Crate", R"({"count":4})") + "]");
    ASSERT_EQ(both.size(), 2u);
    EXPECT_EQ(std::dynamic_pointer_cast<Crate>(both[1])->count, 4);
    // The same holds inside an object: the count that follows the envelope still belongs to the
    // outer Parcel.
    const auto parcel = read<Parcel>(R"({"inside":)" + crate + R"(,"count":5})");
    EXPECT_EQ(std::dynamic_pointer_cast<Crate>(parcel.inside)->count, 3);
    EXPECT_EQ(parcel.count, 5);
    EXPECT_FALSE(read<Parcel>(R"({"inside":{"name":"Crate","value":null,"x":1},"count":6})").inside);
}

TEST_F(Codec, AnEnvelopeWhoseValueIsNullCarriesNoMessage) {
    const std::string empty = R"({"name":"Crate","value":null})";
    EXPECT_FALSE(JSON::Deserialize(empty));
    EXPECT_FALSE(JSON::Deserialize<Crate>(empty));
    // The null stands for its own item alone, and the envelope after it is still read.
    EXPECT_EQ(read<std::vector<MessagePtr>>("[" + empty + "," + Envelope("Crate") + "]").front(), nullptr);
    EXPECT_FALSE(read<Parcel>(R"({"inside":)" + empty + "}").inside);
}

TEST_F(Codec, TextThatIsNotJsonGivesNothing) {
    // The cases are an empty text, one cut short, one with more text behind it, a byte that is not
    // UTF-8, and 100,000 open brackets. The last must be refused without using up the stack.
    for (const std::string& text : {std::string(), std::string(R"({"name":)"), std::string("{} x"),
                                    std::string("\"\xFF\""), std::string(100'000, '[')}) {
        EXPECT_FALSE(JSON::Deserialize(text)) << text;
        EXPECT_FALSE(JSON::Deserialize<Parcel>(text)) << text;
    }
}

/// What became of a read: the value as it is written again, or the error's kind and text.
template <class T>
std::string shaped(const std::string& text) {
    // Other kinds of exception are not caught and fail the test, so the prefix in an expected text
    // is part of what is checked.
    try {
        return JSON::ToJSON(JSON::TryDeserialize<T>(text).value());
    } catch (const TokenException& error) {
        return std::string("token: ") + error.what();
    } catch (const KvrModelAnalysisException& error) {
        return std::string("analysis: ") + error.what();
    } catch (const InvalidCastException& error) {
        return std::string("cast: ") + error.what();
    }
}

TEST_F(Codec, AValueOfAnotherShapeIsReadByWhatItIsAndFailsOnlyWhereItCannotBecomeTheClass) {
    using Text = std::shared_ptr<core::LocalizableTextVariables>;
    using Counts = OrderedMap<std::string, int>;
    using Pair = std::pair<int, int>;
    // The reads happen while this array is built, and the comparisons follow in the loop after it,
    // where one wrong row does not hide the others.
    const struct {
        std::string outcome;
        std::string expected;
    } rows[] = {
        // An object is read as an object of the class asked for: any class that is no record or map comes fresh,
        // and has none of the object's members. An optional number, flag or text comes fresh without a value.
        {shaped<std::vector<int>>("{}"), "[]"},
        {shaped<std::vector<int>>(R"({"a":1,"b":[2]})"), "[]"},
        {shaped<Pair>(R"({"Item1":1})"), "[0,0]"},
        {shaped<std::string>(R"({"a":"b"})"), R"("")"},
        {shaped<std::optional<int>>("{}"), "null"},
        {shaped<std::vector<std::optional<bool>>>(R"([{},true,{"a":[1]}])"), "[null,true,null]"},
        {shaped<std::optional<Suit>>(R"({"a":"Leaf"})"), "null"},
        {shaped<std::optional<std::vector<int>>>("{}"), "[]"},
        {shaped<Parcel>(R"({"count":{"n":4},"label":{}})"), Envelope("Parcel", R"({"count":0})")},
        {shaped<std::optional<int>>(R"({"a":{"name":"Crate"}})"), "token: Unexpected token (ObjectEnd)"},
        // The members are read all the same, and so is a message among them.
        {shaped<std::vector<int>>(R"({"a":{"name":"Crate"}})"), "token: Unexpected token (ObjectEnd)"},
        {shaped<MessagePtr>("{}"),
         "analysis: Failed to analyze NetworkMessageEvent: No object of this class can be made."},
        // A primitive or an array is converted to the class, which it cannot always become; an array is read first.
        {shaped<Parcel>("7"), "cast: 7 is no value for a Parcel."},
        {shaped<MessagePtr>(R"("x")"), "cast: x is no value for a NetworkMessageEvent."},
        {shaped<std::vector<int>>(R"("1,2")"), "cast: 1,2 is no value for a vector."},
        {shaped<Counts>("3"), "cast: 3 is no value for a OrderedMap."},
        {shaped<Pair>("true"), "cast: true is no value for a pair."},
        {shaped<Parcel>("[]"), "cast: An array is no value for a Parcel."},
        {shaped<std::shared_ptr<Shape>>("[1]"), "cast: An array is no value for a Shape."},
        {shaped<std::optional<int>>("[]"), "cast: An array is no value for a int."},
        {shaped<Counts>("[1,2]"), "cast: An array is no value for a OrderedMap."},
        {shaped<Parcel>(R"([{"name":"Crate"}])"), "token: Unexpected token (ObjectEnd)"},
        // A tuple has exactly its items.
        {shaped<Pair>("[1]"), "token: Unexpected token (ArrayEnd)"},
        {shaped<Pair>("[]"), "token: Unexpected token (ArrayEnd)"},
        {shaped<Pair>("[1,2,3]"), "analysis: Failed to analyze pair"},
        // The variables of a text are read as an object whatever comes, as the text's own reader asks.
        {shaped<Text>(R"({"id":"k","textVars":[]})"), "token: Expected object start (ArrayBegin)"},
        {shaped<Text>(R"({"id":"k","textVars":"v"})"), "token: Expected object start (Primitive)"},
        {shaped<Text>(R"({"id":"k","textVars":null})"), "token: Expected object start (Primitive)"},
    };
    for (const auto& row : rows) EXPECT_EQ(row.outcome, row.expected);

    // Where a value is due, a token that begins none is taken before the read fails.
    const Tokens tokens = ReadTokens(R"([{"count":1},2])").value();
    // The tokens are array begin, object begin, property, 1, object end, 2 and array end. Position
    // 2 is therefore the property and position 4 the end of the object, neither of which begins a
    // value.
    for (std::size_t at : {2, 4}) {
        MorePeekableStream stream(std::span(tokens.list).subspan(at));
        // The kind is noted beforehand because the failing read takes this token off the stream.
        const TokenKind kind = stream.Peek().kind;
        EXPECT_THAT([&] { KvrModelAnalyzer().Consume<Parcel>(stream); },
                    Fails<TokenException>("Unexpected token (" + Token{kind, {}}.KindName() + ")"));
        // For both positions the next token is a primitive, 1 and then 2. Had the bad token
        // stayed, it would be seen here again.
        EXPECT_EQ(stream.Peek().kind, tokens.list[at + 1].kind);
    }
}

/// How a read of the tokens of `text` from `from` on as a `T` failed: the message, and the token that the error
/// carries, which it still has once the text and its tokens are gone.
template <class T>
std::string offending(std::string text, std::size_t from = 0) {
    try {
        // Lives inside the try block, so the tokens are already destroyed when the handler looks
        // at the error.
        const Tokens tokens = ReadTokens(text).value();
        MorePeekableStream stream(std::span(tokens.list).subspan(from));
        KvrModelAnalyzer().Consume<T>(stream);
    } catch (const TokenException& error) {
        // Overwrites the text in place. If the error's token merely pointed into it, question
        // marks would show up in the result.
        text.assign(text.size(), '?');
        const std::optional<Token>& token = error.OffendingToken();
        return error.what() + std::string(" | ") + (token ? token->ToString() : "none");
    }
    return "no error";
}

TEST_F(Codec, ATokenErrorCarriesTheTokenThatWasTaken) {
    using Text = std::shared_ptr<core::LocalizableTextVariables>;
    EXPECT_EQ(offending<Parcel>(R"({"gone":{"name":"Crate"},"count":1})"), "Unexpected token (ObjectEnd) | ObjectEnd");
    // Starting at 2 skips the array and object begins. The name is written with an escape for the
    // letter u, and the error must carry it decoded as count.
    EXPECT_EQ(offending<Parcel>(R"([{"co\u0075nt":1}])", 2), "Unexpected token (Property) | Property count");
    EXPECT_EQ(offending<Text>(R"({"id":"k","textVars":"v\"w"})"), "Expected object start (Primitive) | Primitive v\"w");
    EXPECT_EQ(offending<Text>(R"({"id":"k","textVars":7})"), "Expected object start (Primitive) | Primitive 7");
    // The text gives four tokens, so starting at 4 leaves none, and the error has no token to
    // carry.
    EXPECT_EQ(offending<std::vector<int>>(R"([1,2])", 4), "Unexpected end of the tokens | none");
}

TEST_F(Codec, NoTokensAtAllAreNoValue) {
    MorePeekableStream none({});
    KvrModelAnalyzer analyzer;
    // Analyze answers an empty stream with an empty value of the class, 0 or null, where Consume
    // throws.
    EXPECT_EQ(analyzer.Analyze<int>(none), 0);
    EXPECT_EQ(analyzer.Analyze<std::shared_ptr<Crate>>(none), nullptr);
    EXPECT_FALSE(analyzer.Analyze<Payload>(none));
    // Kept in a variable because the stream below only views the list.
    const Tokens seven = ReadTokens("7").value();
    MorePeekableStream one(seven.list);
    EXPECT_EQ(analyzer.Analyze<int>(one), 7);
}

TEST_F(Codec, AMemberIsReadAsItsClassEvenWhereItsValueIsDropped) {
    // Neither the unsettable total nor the unknown member disturbs the count.
    EXPECT_EQ(read<Tally>(R"({"total":5,"count":1,"gone":{"a":[{"b":null}]}})").count, 1);
    // The value would be dropped anyway, but it is first read as the int that the property is
    // declared as.
    EXPECT_THAT([] { read<Tally>(R"({"total":[]})"); }, Fails<InvalidCastException>("An array is no value for a int."));
    // Even under an unknown name, an envelope of a known class has its value read as that class,
    // so a bad one fails the whole read.
    EXPECT_THAT([] { read<Tally>(R"({"gone":{"name":"Crate","value":7}})"); },
                Fails<InvalidCastException>("7 is no value for a Crate."));
    EXPECT_THAT([] { read<Parcel>(R"({"gone":{"name":"Crate"},"count":1})"); },
                Fails<TokenException>("Unexpected token (ObjectEnd)"));
}

TEST_F(Codec, AHintInsideAnEnvelopeNamesTheClassThatIsRead) {
    // Hints are looked up among the hinted classes, so Memo has to join them before a text names
    // it.
    KvrModelAnalyzer::RegisterTypeHintedClass(TypeOf<Memo>());
    const std::string memo = R"({"name":"Note","value":{"hint":"Memo","size":2}})";
    // The envelope says Note and the hint inside says Memo. The hint decides, since a Memo is a
    // Note.
    const auto note = JSON::Deserialize<Note>(memo);
    ASSERT_TRUE(std::dynamic_pointer_cast<Memo>(note));
    EXPECT_EQ(note->size, 2);
    EXPECT_TRUE(JSON::Deserialize(memo).As<Memo>());
    EXPECT_TRUE(std::dynamic_pointer_cast<Memo>(read<Parcel>(R"({"inside":)" + memo + "}").inside));
    // A message is named by its envelope, which is all that it is written with.
    EXPECT_EQ(JSON::ToJSON(note), R"({"name":"Memo","value":{"size":2}})");
}

TEST_F(Codec, AnObjectOrArrayThatDoesNotCloseFailsOnWhatComesInstead) {
    using enum TokenKind;
    const struct {
        std::vector<Token> tokens;
        // Chooses the class that is read: a vector of int if true, a Parcel if not.
        bool list;
        const char* error;
    } cases[] = {
        {{{ObjectBegin, {}}, {Property, "count"}, {Primitive, std::int64_t(1)}}, false, "Unterminated object"},
        {{{ObjectBegin, {}}, {ArrayEnd, {}}}, false, "Expected object property name or end of object (ArrayEnd)"},
        {{{ArrayBegin, {}}, {Primitive, std::int64_t(1)}}, true, "Unterminated array"},
        {{{ArrayBegin, {}}, {ObjectEnd, {}}}, true, "Expected array item or end of array (ObjectEnd)"},
    };
    for (const auto& row : cases) {
        // The tokens are given directly, since text with these faults would be turned down before
        // it became tokens.
        MorePeekableStream stream(row.tokens);
        KvrModelAnalyzer analyzer;
        const auto consume = [&] {
            // The cast to void drops the vector, so both ways out of the lambda return nothing.
            if (row.list) return void(analyzer.Consume<std::vector<int>>(stream));
            analyzer.Consume<Parcel>(stream);
        };
        EXPECT_THAT(consume, Fails<TokenException>(row.error)) << row.error;
    }
    const std::vector<Token> begin{{TokenKind::ArrayBegin, {}}};
    MorePeekableStream array(begin);
    Parcel parcel;
    // Called directly, ConsumeObject insists on an object. Consume would have taken the array and
    // reported that it is no value for a Parcel.
    EXPECT_THAT([&] { KvrModelAnalyzer().ConsumeObject(array, TypeOf<Parcel>(), &parcel); },
                Fails<TokenException>("Expected object start (ArrayBegin)"));
}

/// How a read of tokens made by hand as a `T` ended: the error's kind and text, or "read".
template <class T>
std::string madeByHand(const std::vector<Token>& tokens) {
    // The value read is dropped, as only the way the read ended matters. A cast error is not
    // caught and would fail the test.
    try {
        MorePeekableStream stream(tokens);
        KvrModelAnalyzer().Consume<T>(stream);
    } catch (const TokenException& error) {
        return std::string("token: ") + error.what();
    } catch (const KvrModelAnalysisException& error) {
        return std::string("analysis: ") + error.what();
    }
    return "read";
}

TEST_F(Codec, TokensMadeByHandThatNoTextGivesFailTheRead) {
    using enum TokenKind;
    using Counts = OrderedMap<std::string, int>;
    using Text = core::LocalizableTextVariables;
    const Token begin{ArrayBegin, {}}, end{ArrayEnd, {}}, key{Primitive, "a"}, one{Primitive, std::int64_t(1)};
    // Makes 700 arrays inside one another. The last two rows set the bounds: 700 levels are
    // refused, while the same list with 100 tokens cut from either end still has 600 and is read.
    std::vector<Token> deep(700, begin);
    deep.insert(deep.end(), 700, end);
    const struct {
        std::string outcome;
        std::string expected;
    } rows[] = {
        // Among a map's pairs, whatever is neither a pair nor the end fails the map; pairs that run out fail as an
        // array that does not close, where they would otherwise be a map cut short.
        {madeByHand<Counts>({begin, begin, key, one, end, {ObjectEnd, {}}}), "analysis: Failed to analyze OrderedMap"},
        {madeByHand<Counts>({begin, begin, key, one, end, {Property, "a"}, one, end}),
         "analysis: Failed to analyze OrderedMap"},
        // An array whose first item is no pair is read as an array, which a map cannot be.
        {madeByHand<Counts>({begin, {Property, "a"}, one, end}),
         "token: Expected array item or end of array (Property)"},
        {madeByHand<Counts>({begin, begin, key, one, end, one, end}), "analysis: Failed to analyze OrderedMap"},
        {madeByHand<Counts>({begin, begin, key, one, end}), "token: Unterminated array"},
        {madeByHand<Counts>({begin, begin, key, one, end, end}), "read"},
        // A text with variables whose object runs out is no text.
        {madeByHand<Text>({{ObjectBegin, {}}, {Property, "id"}, {Primitive, "k"}}),
         "token: Unexpected end of the tokens"},
        {madeByHand<Text>({{ObjectBegin, {}}, {Property, "id"}, {Primitive, "k"}, {ObjectEnd, {}}}), "read"},
        // Nesting that no text could give is refused before it runs out of stack.
        {madeByHand<Value>(deep), "analysis: Failed to analyze Value: The nesting is too deep."},
        {madeByHand<Value>(std::vector<Token>(deep.begin() + 100, deep.end() - 100)), "read"},
    };
    for (const auto& row : rows) EXPECT_EQ(row.outcome, row.expected);
}

TEST_F(Codec, AMapMemberHasItsValueReadBeforeItsKeyIsMade) {
    using Games = OrderedMap<core::GameID, int>;
    // Both halves are wrong here, since x is no identifier and an array is no int. The error is
    // about the value, which shows that it is read first.
    EXPECT_THAT([] { read<Games>(R"({"x":[1]})"); }, Fails<InvalidCastException>("An array is no value for a int."));
    // With a good value, the bad key is what fails.
    EXPECT_ANY_THROW(read<Games>(R"({"x":1})"));
    EXPECT_EQ(again<Games>("{#1:1}"), WithGuids("{#1:1}"));
}

TEST_F(Codec, AChunkHoldsTheTokensTakenSinceItBeganAndBeginsOnlyWhereNothingWasLookedAtAhead) {
    // The tokens are object begin, property a, array begin, 1, 2, array end, property b, 3 and
    // object end. The counts below follow from these nine.
    const Tokens tokens = ReadTokens(R"({"a":[1,2],"b":3})").value();
    MorePeekableStream stream(tokens.list);
    (void)stream.Peek();
    // Having looked at the very next token does not prevent a chunk, while looking further does.
    stream.BeginChunk();
    EXPECT_TRUE(stream.IsChunking());
    stream.Pop();
    stream.Pop();
    EXPECT_EQ(stream.ChunkSize(), 2u);
    // Takes the whole array, four tokens, which with the two popped before makes a chunk of 6.
    stream.SkipValue();
    const std::span<const Token> chunk = stream.EndChunk();
    EXPECT_FALSE(stream.IsChunking());
    EXPECT_EQ(chunk.size(), 6u);
    // The chunk is a view into the original list and not a copy, so it is valid only as long as
    // the list.
    EXPECT_EQ(chunk.data(), tokens.list.data());
    EXPECT_EQ(stream.Peek().ToString(), "Property b");

    const auto refused = Fails<InvalidOperationException>("Cannot start chunking if we've peeked past this point.");
    for (const auto& lookAhead : std::vector<std::function<void()>>{
             [&] { (void)stream.PeekAhead(1); },
             [&] { (void)stream.HasAhead(2, TokenKind::ObjectEnd); },
         }) {
        // The copy is made before the look ahead and put back afterwards, so the second kind of
        // look ahead also begins from an untouched stream.
        MorePeekableStream copy = stream;
        lookAhead();
        EXPECT_THAT([&] { stream.BeginChunk(); }, refused);
        stream = copy;
    }
    MorePeekableStream object(tokens.list);
    // Property b is the token at position 6, counted from the start of the object, and the search
    // has looked that far.
    EXPECT_EQ(object.PeekUntilName("b"), 6);
    // Five tokens taken leave the stream at position 5, still short of the furthest look. The
    // sixth brings it level, and a chunk may begin.
    for (int i = 0; i < 5; ++i) object.Pop();
    EXPECT_THAT([&] { object.BeginChunk(); }, refused);
    object.Pop();
    object.BeginChunk();
    EXPECT_EQ(object.EndChunk().size(), 0u);

    // What is looked at beyond the chunk is no part of it until it is taken.
    const Tokens one = ReadTokens(R"({"a":1})").value();
    MorePeekableStream peeking(one.list);
    peeking.BeginChunk();
    peeking.Pop();
    (void)peeking.PeekAhead(1);
    EXPECT_EQ(peeking.ChunkSize(), 1u);
    const std::span<const Token> taken = peeking.EndChunk();
    ASSERT_EQ(taken.size(), 1u);
    EXPECT_EQ(taken.front().kind, TokenKind::ObjectBegin);
}

TEST_F(Codec, JsonOfTheWrongShapeThrows) {
    using Counts = OrderedMap<std::string, int>;
    // An item of three values is no pair, so the array cannot be read as a map.
    EXPECT_THAT([] { read<Counts>(R"([["a",1,2]])"); },
                Fails<KvrModelAnalysisException>("Failed to analyze OrderedMap"));
    // In the form of pairs a repeated key is an error, though an object with plain values lets the
    // last one win.
    EXPECT_THROW(read<Counts>(R"([["a",1],["a",2]])"), KvrModelAnalysisException);
    EXPECT_THROW((read<OrderedMap<std::string, std::optional<int>>>(R"({"a":1,"a":2})")), KvrModelAnalysisException);
    // This is 2 to the power of 32, which must not wrap around to 0.
    EXPECT_THROW(read<int>("4294967296"), OverflowException);
    EXPECT_THROW(read<core::GameID>("7"), InvalidCastException);
    // The name is known but no value follows, and that is an error, whereas a value of null gives
    // no message.
    EXPECT_THROW(read<MessagePtr>(R"({"name":"Crate"})"), TokenException);
}

TEST_F(Codec, AHintedClassNeedsAKnownHintAmongItsOwnMembersWhetherHeldByValueOrShared) {
    // Expected for three rows: a hint inside a member or a list does not stand in for the object's
    // own.
    const std::string missing =
        "Failed to analyze Shape: Type indicates that it has a type hinting field, but we couldn't find it!";
    const struct {
        const char* text;
        std::string error;
    } rows[] = {
        {"{}", missing},
        {R"({"inner":{"hint":"Ring"},"size":1})", missing},
        {R"({"list":[{"hint":"Ring"}]})", missing},
        {R"({"hint":"Star"})", "Failed to analyze Shape: Hinted Type Star was not found!"},
    };
    for (const auto& row : rows) {
        // Holding the object by value does not excuse it from the hint, although the class is
        // already settled then.
        EXPECT_THAT([&] { read<Shape>(row.text); }, Fails<KvrModelAnalysisException>(row.error)) << row.text;
        EXPECT_THAT([&] { read<std::shared_ptr<Shape>>(row.text); }, Fails<KvrModelAnalysisException>(row.error))
            << row.text;
    }
    // Only the object's own member counts; a record held by value stays of its own class.
    const std::string ring = R"({"inner":{"hint":"Star"},"list":[{"hint":"Star"}],"size":3,"hint":"Ring"})";
    // The nested hints name Star, which does not exist. They would fail the read if they were
    // looked up.
    EXPECT_TRUE(std::dynamic_pointer_cast<Ring>(read<std::shared_ptr<Shape>>(ring)));
    EXPECT_EQ(read<Shape>(ring).size, 3);
    // An envelope of a class that does not fit is read without hints.
    EXPECT_EQ(again<Shape>(Envelope("Crate")), R"({"size":0,"hint":"Shape"})");
    EXPECT_EQ(again<std::shared_ptr<Shape>>(Envelope("Crate")), R"({"size":0,"hint":"Shape"})");
}

TEST_F(Codec, AHintedObjectIsWrittenWithOneHintAmongItsOwnMembers) {
    Badge badge;
    // The member is empty, so the class name fills the key.
    EXPECT_EQ(JSON::ToJSON(badge), R"({"kind":"Badge"})");
    badge.inner = Value::FromJson(R"({"kind":"Inner"})");
    // The inner object has the same key, but it is not the Badge's own member, so the class name
    // is still added at the end.
    EXPECT_EQ(JSON::ToJSON(badge), R"({"inner":{"kind":"Inner"},"kind":"Badge"})");
    badge.kind = "Pin";
    // The member's own value stands in its described place, and no second "kind" follows it.
    EXPECT_EQ(JSON::ToJSON(badge), R"({"kind":"Pin","inner":{"kind":"Inner"}})");
}

TEST_F(Codec, RefusesAnObjectThatContainsItselfAndASecondClassOfOneName) {
    const auto parcel = std::make_shared<Parcel>();
    // Makes the message its own content, which would be written without end if the walker did not
    // notice.
    parcel->inside = parcel;
    EXPECT_THROW(JSON::ToJSON(parcel), InvalidOperationException);
    // Breaks the circle of shared pointers as well, without which the message would not be freed.
    parcel->inside = nullptr;
    // Crate got its name when the fixture was set up, so registering it again is a clash.
    EXPECT_THAT([] { KvrModelAnalyzer::RegisterJSONMessage(TypeOf<Crate>()); },
                Fails("Duplicate message class for name = Crate"));
}

TEST_F(Codec, AWriteThatFailedLeavesTheWalkerFreeToWriteTheSameObjectAgain) {
    const auto parcel = std::make_shared<Parcel>();
    parcel->inside = parcel;
    KvrModelWalker walker;
    TokenWriter failed;
    // Uses a walker kept across two writes, unlike the calls to ToJSON elsewhere.
    EXPECT_THROW(walker.GetTokens(failed, parcel), InvalidOperationException);
    parcel->inside = nullptr;
    TokenWriter again;
    // If the failed write had left the parcel marked as being written, this one would be refused
    // as well.
    walker.GetTokens(again, parcel);
    EXPECT_EQ(std::move(again).Take(), Envelope("Parcel", R"({"count":0})"));
}

/// Would write every value of its classes as one word.
struct Stamp final : KvrTypeTokenizer {
    // Claims a message, an identifier and a hinted class, one of each kind that the test tells
    // apart.
    Stamp() : KvrTypeTokenizer({&TypeOf<Crate>(), &TypeOf<core::DeckID>(), &TypeOf<Ring>()}) {}
    bool Tokenize(KvrModelWalker&, TokenWriter& tokens, const TypeInfo&, const void*) const override {
        tokens.Text("stamped");
        // Reports the value as written, so the walker adds nothing of its own.
        return true;
    }
};

TEST_F(Codec, AnIdentifierAndAMessageKeepTheirFormsWhateverPlugInIsRegisteredForThem) {
    KvrModelWalker::RegisterTypeTokenizer(std::make_shared<Stamp>());
    EXPECT_EQ(JSON::ToJSON(std::make_shared<Crate>()), Envelope("Crate", R"({"count":0})"));
    EXPECT_EQ(JSON::ToJSON(core::DeckID(GuidText(1))), WithGuids("#1"));
    // Ring is neither an identifier nor a message, so here the plug-in is used, and its word
    // replaces the whole object with its hint.
    EXPECT_EQ(JSON::ToJSON(std::shared_ptr<Shape>(std::make_shared<Ring>())), R"("stamped")");
}

TEST_F(Codec, DatesAreWrittenAsUnixMillisecondsAndAlsoReadFromText) {
    // All four name the same instant. A text without a zone counts as UTC, .25 is 250
    // milliseconds, and 20:00 at +01:30 is 18:30 in UTC.
    for (const char* text : {"1709231400250", R"("2024-02-29T18:30:00.25")", R"("2024-02-29T18:30:00.250Z")",
                             R"("2024-02-29T20:00:00.25+01:30")"}) {
        EXPECT_EQ(again<core::DateTime>(text), "1709231400250") << text;
    }
    // A date alone means midnight in UTC.
    EXPECT_EQ(again<core::DateTime>(R"("1970-01-01")"), "0");
    // 2023 is no leap year, so this day does not exist and is refused instead of rolling over to
    // March.
    EXPECT_THROW(read<core::DateTime>(R"("2023-02-29")"), FormatException);
    EXPECT_THROW(read<core::DateTime>(R"("2024-02-29T18:30:00 or so")"), FormatException);
    // The start is 31 January 2024, 12:30. February has no 31st, so the day is cut back to the
    // 29th and the time of day stays.
    EXPECT_EQ(read<HeskTime>("1706704200000").AddMonths(1).ToString(), "2024-02-29 12:30:00");
}

TEST_F(Codec, AServerTimeIsWrittenInUtcByAnyPattern) {
    // The rows cover the start of Unix time, milliseconds, quoted words and both ends of the
    // range. In a pattern, h turns 18 into 6, and two quotes inside quoted text give one
    // apostrophe.
    const struct {
        HeskTime time;
        const char* pattern;
        std::string text;
    } cases[] = {
        {HeskTime(0), "yyyy-MM-dd HH:mm", "1970-01-01 00:00"},
        {HeskTime(1709231400250), "d MMMM yyyy, HH:mm:ss.SSS", "29 February 2024, 18:30:00.250"},
        {HeskTime(1709231400250), "EEE h a 'o''clock'", "Thu 6 PM o'clock"},
        {HeskTime::MinValue, "yyyy-MM-dd", "0001-01-01"},
        {HeskTime::MaxValue, "yyyy-MM-dd HH:mm:ss", "9999-12-31 23:59:59"},
    };
    for (const auto& row : cases) EXPECT_EQ(row.time.ToString(row.pattern), row.text) << row.pattern;
    EXPECT_EQ(HeskTime(0).ToString(), "1970-01-01 00:00:00");
    // The second argument chooses the language of the month names.
    EXPECT_EQ(HeskTime(1709231400250).ToString("MMMM", "de-DE"), "Februar");
}

TEST_F(Codec, ALocalizableTextComesAsItsKeyOrAsAnObject) {
    // The dollar signs around a key are markers and not part of the identifier.
    EXPECT_EQ(read<core::LocalizableTextPtr>(R"("$$card.name$$")")->ID(), "card.name");
    EXPECT_EQ(read<core::LocalizableTextPtr>(R"({"id":"card.name","textVars":{"a":"b"}})")->ID(), "card.name");
    // An object without an identifier gives no text here, while the class with variables throws
    // for it.
    EXPECT_FALSE(read<core::LocalizableTextPtr>("{}"));
    EXPECT_FALSE(read<core::LocalizableTextPtr>("null"));

    using Text = std::shared_ptr<core::LocalizableTextVariables>;
    // The members are written in a fixed order, with the identifier first. The markers are taken
    // off the variable's value, and the brackets in its key stay.
    EXPECT_EQ(again<Text>(R"({"textVars":{"stringMap":{"[who]":"$$fox$$"}},"id":"greet"})"),
              R"({"id":"greet","textVars":{"stringMap":{"[who]":"fox"}}})");
    EXPECT_EQ(read<Text>(R"("greet")")->ID(), "greet");
    // Unlike the described classes, which pass over unknown members, this reader refuses them.
    EXPECT_THAT([] { read<Text>(R"({"id":"a","tone":1})"); },
                Fails("Hit unknown property tone while deserializing LocalizableTextVariables"));
    EXPECT_THAT([] { read<Text>("{}"); }, Fails("Failed to parse LocalizableTextVariables"));
}

TEST_F(Codec, AttributesKeepTheirThreeValuesAndThoseWithoutAValueVanish) {
    expectKept<data::ReadOnlyAttribute>(R"({"name":10000,"value":#1,"modValue":#2,"originalValue":#3})");
    // No original value came along, so the current one is written in its place. The modValue was
    // absent too and stays out.
    EXPECT_EQ(again<data::ReadOnlyAttribute>(R"({"name":10230,"value":{"1":2}})"),
              R"({"name":10230,"value":{"1":2},"originalValue":{"1":2}})");

    data::MutableAttributes set;
    // Asking for an attribute adds it to the set without a value. Level and Points remain so and
    // are left out of the text.
    set.GetAttribute(data::RVAttributes::Level);
    set.GetAttribute(data::CoreAttributes::ArchID)->SetValue(core::ArchetypeID(GuidText(1)));
    set.GetAttribute(data::RVAttributes::Points);
    const std::string expected = WithGuids(R"([{"name":10000,"value":#1}])");
    EXPECT_EQ(JSON::ToJSON(set), expected);
    EXPECT_EQ(JSON::ToJSON(set.AsReadOnly()), expected);
}

TEST_F(Codec, ASetComesAsAnArrayOrAnObjectAndDropsUnknownKeys) {
    const std::string known = R"({"name":10000,"value":#1,"originalValue":#1})";
    // Both the nested value and the extra member have to be passed over for the entry behind this
    // one to be read.
    const std::string unknown = R"({"name":5,"value":{"a":[{}]},"extra":1})";
    const std::string expected = WithGuids("[" + known + "]");
    EXPECT_EQ(again<data::SerializableAttributes>("[" + unknown + "," + known + "]"), expected);
    // In the form of an object the property names are ignored, and a member that is null is
    // skipped.
    EXPECT_EQ(again<data::ReadOnlyAttributes>(R"({"x":null,"y":)" + known + "}"), expected);
    EXPECT_FALSE(read<std::optional<data::MutableAttributes>>("null"));
    // Read singly, an attribute keeps a key that no definition has. It is the sets that drop it.
    EXPECT_EQ(read<data::ReadOnlyAttribute>(unknown)->Name(), 5);
    EXPECT_EQ(read<const data::IAttributeDefinition*>("10000"), &data::CoreAttributes::ArchID);
    // An unknown number gives no definition, as does an object, but a null in the text is an
    // error.
    EXPECT_EQ(read<const data::IAttributeDefinition*>("5"), nullptr);
    EXPECT_EQ(read<const data::IAttributeDefinition*>("{}"), nullptr);
}

TEST_F(Codec, AMalformedAttributeFailsTheRead) {
    // The faults are a value before its name, an extra member on a known key, a name given as
    // text, an array as the value, and an object whose member is no attribute.
    for (const char* text : {R"([{"value":#1,"name":10000}])", R"([{"name":10000,"extra":1}])", R"([{"name":"10000"}])",
                             R"([{"name":10000,"value":[]}])", R"({"a":7})"}) {
        EXPECT_THROW(read<data::MutableAttributes>(text), Exception) << text;
    }
    // Null is refused among the items of an array, although an object may have a member that is
    // null.
    EXPECT_THAT([] { read<data::MutableAttributes>("[null]"); },
                Fails("MutableAttributes, expected either ObjectBegin or ArrayEnd"));
    // The message names the token that was met, here the text odd, which makes a bad attribute
    // easier to find.
    EXPECT_THAT([] { read<data::ReadOnlyAttribute>(R"({"name":10000,"extra":"odd"})"); },
                Fails("Failed to analyze IAttribute: Unexpected token: Primitive odd"));
    EXPECT_THROW(read<const data::IAttributeDefinition*>("null"), Exception);
}

}  // namespace
}  // namespace kvr::net
