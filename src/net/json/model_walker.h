#pragma once

#include <memory>
#include <vector>

#include "engine/types/type.h"
#include "net/json/token_writer.h"

namespace kvr::net {

class KvrModelWalker;

/// A plug-in that writes some classes or collections its own way. It is shared by all threads, and so keeps no state.
class KvrTypeTokenizer {
public:
    /// Lets the start-up scan recognise the plug-ins among the registered types.
    static void Describe(engine::Type<KvrTypeTokenizer>&) {}

    explicit KvrTypeTokenizer(std::vector<const engine::TypeInfo*> types) : TokenizedTypes(std::move(types)) {}
    virtual ~KvrTypeTokenizer() = default;

    /// Appends the tokens that stand for a value of one of its types, possibly none; false leaves it to the codec.
    virtual bool Tokenize(KvrModelWalker& walker, TokenWriter& tokens, const engine::TypeInfo& type,
                          const void* value) const = 0;

    const std::vector<const engine::TypeInfo*> TokenizedTypes;
};

/// Turns described values into tokens, one write to a walker. An object that contains itself throws.
class KvrModelWalker {
public:
    /// Before any thread writes. A type that has a plug-in already throws.
    static void RegisterTypeTokenizer(const std::shared_ptr<const KvrTypeTokenizer>& tokenizer);
    static void Reset();

    /// Members that are absent are left out; absent items of lists and maps are null.
    void GetTokens(TokenWriter& tokens, const engine::TypeInfo& type, const void* value);

    template <class T>
    void GetTokens(TokenWriter& tokens, const T& value) {
        GetTokens(tokens, engine::TypeOf<T>(), &value);
    }

private:
    void walkObject(TokenWriter& tokens, engine::Instance object);
    void walkRecord(TokenWriter& tokens, const engine::TypeInfo& type, const void* value);
    void walkMembers(TokenWriter& tokens, const engine::TypeInfo& type, const void* value,
                     const std::string* hintingField = nullptr);
    void walkItems(TokenWriter& tokens, const engine::TypeInfo& type, const void* value);
    void walkMap(TokenWriter& tokens, const engine::TypeInfo& type, const void* value);
    void walkUntyped(TokenWriter& tokens, const engine::Value& value);

    std::vector<const void*> objectsOnTheWay;
};

}  // namespace kvr::net
