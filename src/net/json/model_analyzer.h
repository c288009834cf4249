#pragma once

#include <memory>
#include <vector>

#include "engine/types/type.h"
#include "net/json/payload.h"
#include "net/json/token.h"

namespace kvr::net {

class KvrModelAnalyzer;

class KvrModelAnalysisException : public engine::FormatException {
public:
    explicit KvrModelAnalysisException(const engine::TypeInfo& type);
    KvrModelAnalysisException(const engine::TypeInfo& type, const std::string& message);
};

/// A plug-in that reads some classes or collections its own way. It is shared by all threads, and so keeps no state.
class KvrTypeAnalyzer {
public:
    /// Lets the start-up scan recognise the plug-ins among the registered types.
    static void Describe(engine::Type<KvrTypeAnalyzer>&) {}

    explicit KvrTypeAnalyzer(std::vector<const engine::TypeInfo*> types) : AnalyzedTypes(std::move(types)) {}
    virtual ~KvrTypeAnalyzer() = default;

    /// Fills `target`, a value of one of its types. To leave the value to the codec it answers false, with no token
    /// taken.
    virtual bool Analyze(KvrModelAnalyzer& analyzer, MorePeekableStream& tokens, const engine::TypeInfo& type,
                         void* target) const = 0;

    const std::vector<const engine::TypeInfo*> AnalyzedTypes;
};

/// Builds described values from tokens, one read to an analyzer. Tokens of the wrong shape throw.
class KvrModelAnalyzer {
public:
    /// The texts of `TokenException`; {0} is the kind of the token that was taken.
    static constexpr std::string_view ErrorUnexpectedToken = "Unexpected token ({0})";
    static constexpr std::string_view ErrorExpectedArray = "Expected array start ({0})";
    static constexpr std::string_view ErrorExpectedArrayItem = "Expected array item or end of array ({0})";
    static constexpr std::string_view ErrorUnterminatedArray = "Unterminated array";
    static constexpr std::string_view ErrorExpectedObject = "Expected object start ({0})";
    static constexpr std::string_view ErrorExpectedPropertyName =
        "Expected object property name or end of object ({0})";
    static constexpr std::string_view ErrorUnterminatedObject = "Unterminated object";

    /// The registry is filled before any thread reads it. A name or type that is there already throws.
    static void RegisterJSONMessage(const engine::TypeInfo& type);
    static void RegisterTypeHintedClass(const engine::TypeInfo& type);
    static void RegisterTypeAnalyzer(const std::shared_ptr<const KvrTypeAnalyzer>& analyzer);
    static void RegisterTypeAnalyzerAdditionalTypes(const engine::TypeInfo& analyzed,
                                                    const std::vector<const engine::TypeInfo*>& more);

    /// Reads the one value that the tokens hold into `target`, which no tokens at all leave as it is.
    void Analyze(MorePeekableStream& tokens, const engine::TypeInfo& type, void* target);
    template <class T>
    T Analyze(MorePeekableStream& tokens) {
        T value{};
        Analyze(tokens, engine::TypeOf<T>(), &value);
        return value;
    }

    /// Reads one whole value into `target`. A null leaves it absent or, when it cannot be that, as it is.
    /// A `Value` receives plain data, with each message in it as a boxed `Payload`. An object read as a class that is
    /// no record or map gives that class's fresh value, which for an optional number, flag or text is none; a primitive
    /// or an array that cannot become the class throws `InvalidCastException` once it is read; a token that begins no
    /// value is taken and throws `ErrorUnexpectedToken`.
    void ConsumeValue(MorePeekableStream& tokens, const engine::TypeInfo& type, void* target,
                      bool useTypeHinting = true);
    /// Reads an object member by member; the value of a key that the class lacks is read, and dropped.
    void ConsumeObject(MorePeekableStream& tokens, const engine::TypeInfo& type, void* target);
    /// Reads a number, a flag or a text that was taken from its tokens already as the token would be read into a
    /// `target` of that class: numbers and flags may come as texts, and whole numbers with a decimal point. What the
    /// class cannot hold throws.
    static void ReadPrimitive(const engine::Value& value, const engine::TypeInfo& type, void* target);

    template <class T>
    T Consume(MorePeekableStream& tokens, bool useTypeHinting = true) {
        T value{};
        ConsumeValue(tokens, engine::TypeOf<T>(), &value, useTypeHinting);
        return value;
    }

private:
    /// An object and the class that it was read as.
    struct Made {
        std::shared_ptr<void> object;
        const engine::TypeInfo* type;
    };

    void consumeObjectAs(MorePeekableStream& tokens, const engine::TypeInfo& type, void* target, bool hints);
    void consumeArrayAs(MorePeekableStream& tokens, const engine::TypeInfo& type, void* target, bool hints);
    void consumePrimitiveAs(MorePeekableStream& tokens, const engine::TypeInfo& type, void* target);
    [[noreturn]] void refuseShape(MorePeekableStream& tokens, const engine::TypeInfo& type, bool hints);
    void consumeRecord(MorePeekableStream& tokens, const engine::TypeInfo& type, void* target, bool hints);
    void consumeShared(MorePeekableStream& tokens, const engine::TypeInfo& type, void* target, bool hints);
    /// An object of the class, or of the class derived from it that an envelope or a hint names; none for an
    /// envelope whose value is null.
    Made consumeNew(MorePeekableStream& tokens, const engine::TypeInfo& requested, bool hints);
    void consumeArray(MorePeekableStream& tokens, const engine::TypeInfo& type, void* target, bool hints);
    void consumeTuple(MorePeekableStream& tokens, const engine::TypeInfo& type, void* target);
    void consumeMap(MorePeekableStream& tokens, const engine::TypeInfo& type, void* target);
    void consumePairs(MorePeekableStream& tokens, const engine::TypeInfo& type, void* target);
    void readKey(std::string_view name, const engine::TypeInfo& type, void* key);
    void dropValue(MorePeekableStream& tokens);
    /// Takes an object, reading each member's value only to drop it.
    void dropMembers(MorePeekableStream& tokens);
    engine::Value consumeUntyped(MorePeekableStream& tokens, bool hints);

    int depth = 0;
};

}  // namespace kvr::net
