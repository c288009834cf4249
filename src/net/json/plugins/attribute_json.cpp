/*
 * Reads and writes attributes, sets of them and pointers to their definitions as plug-ins of the
 * codec. An attribute is read in two steps: its members are first collected as unread stretches of
 * tokens, and once the object has ended, the definition's factory has them read with the value
 * type that the definition gives. One tokenizer writes both single attributes and sets.
 */
#include "net/json/plugins/attribute_json.h"

#include "data/attributes/attribute_registry.h"
#include "data/attributes/missing_attribute.h"

namespace kvr::net {
namespace {

using namespace data;
using engine::TypeInfo;
using engine::TypeOf;
using enum TokenKind;

// One table of these serves reading and writing, so both use the same member names.
struct SlotKey {
    AttributeSlot slot;
    std::string_view name;
};

/// In the order in which they are written.
constexpr std::array<SlotKey, 3> slotKeys{{{AttributeSlot::Value, "value"},
                                           {AttributeSlot::ModValue, "modValue"},
                                           {AttributeSlot::OriginalValue, "originalValue"}}};

int takeKey(MorePeekableStream& tokens) {
    return tokens.Pop().ToValue().As<int>();
}

/// Names the class asked for, not the shared pointer that holds it.
[[noreturn]] void throwUnexpected(const TypeInfo& requested, const Token& token) {
    const TypeInfo& named = requested.kind == TypeInfo::Kind::Shared ? requested.element() : requested;
    throw KvrModelAnalysisException(named, "Unexpected token: " + token.ToString());
}

// The caller has to make sure that an object begins here, as the first token is taken unchecked.
// The name must come before the values: a value member met without a definition throws.
ReadOnlyAttribute readAttribute(KvrModelAnalyzer& analyzer, MorePeekableStream& tokens, const TypeInfo& requested) {
    int key = 0;
    const IAttributeDefinition* definition = nullptr;
    // Indexed by the slot's number. The spans refer to the tokens being read, and when a member is
    // repeated, the last one counts.
    std::array<std::span<const Token>, AttributeSlots.size()> values;
    for (tokens.Pop(); !tokens.NextIs(ObjectEnd);) {
        const Token& member = tokens.Pop();
        if (member.IsProperty("name")) {
            // Without a definition there is no type to read the values by, so everything up to the
            // end of the object is skipped. With an unregistered key 7, {"name": 7, "value": 3}
            // ends as the placeholder for 7.
            definition = AttributeDefinitions::Find(key = takeKey(tokens));
            while (!definition && !tokens.NextIs(ObjectEnd)) tokens.SkipValue();
            continue;
        }
        if (member.kind != Property) throwUnexpected(requested, member);
        const auto known = std::ranges::find_if(slotKeys, [&](SlotKey each) { return member.IsProperty(each.name); });
        // An unknown member's value is read where the next member name is due, so that value is what is unexpected.
        if (known == slotKeys.end()) throwUnexpected(requested, tokens.Peek());
        if (!definition) throwUnexpected(requested, member);
        values[static_cast<std::size_t>(known->slot)] = tokens.SkipValue();
    }
    tokens.Pop();
    if (!definition) return MissingAttributes::GetAttribute(key);
    return definition->FactoryFrom([&](AttributeSlot slot, void* target) {
        // A slot whose member was absent has an empty span, so nothing is read and the target
        // stays as the factory supplied it.
        MorePeekableStream value(values[static_cast<std::size_t>(slot)]);
        if (!value.IsCompleted()) analyzer.ConsumeValue(value, definition->ValueType(), target);
    });
}

AttributeList readSet(KvrModelAnalyzer& analyzer, MorePeekableStream& tokens, const TypeInfo& set) {
    AttributeList attributes;
    // In an object, each member name is taken and dropped, and its value is read as an attribute.
    // The `Pop` that ends the loop also takes the closing token.
    if (tokens.Pop().kind == ObjectBegin) {
        while (tokens.Pop().kind == Property) attributes.push_back(analyzer.Consume<ReadOnlyAttribute>(tokens, false));
        return attributes;
    }
    // An item that is no object, such as a null, ends the loop and is then refused because it is
    // not the end of the array.
    while (tokens.NextIs(ObjectBegin))
        attributes.push_back(readAttribute(analyzer, tokens, TypeOf<ReadOnlyAttribute>()));
    if (tokens.Pop().kind != ArrayEnd) {
        throw engine::InvalidOperationException(set.name + ", expected either ObjectBegin or ArrayEnd");
    }
    return attributes;
}

void writeAttribute(KvrModelWalker& walker, TokenWriter& tokens, const IAttribute* attribute) {
    if (!attribute) return tokens.Null();
    // Not even a null is written here, so in a set the attribute leaves no gap in the array.
    if (attribute->Value().IsNull()) return;
    tokens.ObjectBegin();
    tokens.Member("name", [&] { tokens.Integer(attribute->Name()); });
    for (const SlotKey& key : slotKeys) {
        tokens.Member(key.name,
                      [&] { walker.GetTokens(tokens, attribute->ValueType(), attribute->SlotAddress(key.slot)); });
    }
    tokens.ObjectEnd();
}

/// Hands `value` to `use` when it is a `T`.
template <class T>
bool ifIs(const TypeInfo& type, const void* value, auto use) {
    // Descriptions are compared by address, so only the exact type matches.
    if (&type != &TypeOf<T>()) return false;
    use(*static_cast<const T*>(value));
    return true;
}

}  // namespace

AttributeAnalyzer::AttributeAnalyzer() : KvrTypeAnalyzer({&TypeOf<ReadOnlyAttribute>()}) {}

bool AttributeAnalyzer::Analyze(KvrModelAnalyzer& analyzer, MorePeekableStream& tokens, const TypeInfo& type,
                                void* target) const {
    if (!tokens.NextIs(ObjectBegin)) return false;
    *static_cast<ReadOnlyAttribute*>(target) = readAttribute(analyzer, tokens, type);
    return true;
}

AttributeDefinitionAnalyzer::AttributeDefinitionAnalyzer()
    : KvrTypeAnalyzer({&TypeOf<const IAttributeDefinition*>()}) {}

bool AttributeDefinitionAnalyzer::Analyze(KvrModelAnalyzer&, MorePeekableStream& tokens, const TypeInfo&,
                                          void* target) const {
    if (!tokens.NextIs(Primitive)) return false;
    *static_cast<const IAttributeDefinition**>(target) = AttributeDefinitions::Find(takeKey(tokens));
    return true;
}

template <class Set>
AttributeSetAnalyzer<Set>::AttributeSetAnalyzer() : KvrTypeAnalyzer({&TypeOf<Set>()}) {}

template <class Set>
bool AttributeSetAnalyzer<Set>::Analyze(KvrModelAnalyzer& analyzer, MorePeekableStream& tokens, const TypeInfo& type,
                                        void* target) const {
    if (!tokens.NextIs(ArrayBegin) && !tokens.NextIs(ObjectBegin)) return false;
    *static_cast<Set*>(target) = Set(readSet(analyzer, tokens, type));
    return true;
}

// The template's members are defined in this source file, so each set type used elsewhere needs
// its instantiation here.
template class AttributeSetAnalyzer<MutableAttributes>;
template class AttributeSetAnalyzer<ReadOnlyAttributes>;
template class AttributeSetAnalyzer<SerializableAttributes>;

IAttributeTokenizer::IAttributeTokenizer()
    : KvrTypeTokenizer({&TypeOf<ReadOnlyAttribute>(), &TypeOf<MutableAttributePtr>(), &TypeOf<MutableAttributes>(),
                        &TypeOf<ReadOnlyAttributes>(), &TypeOf<SerializableAttributes>()}) {}

bool IAttributeTokenizer::Tokenize(KvrModelWalker& walker, TokenWriter& tokens, const TypeInfo& type,
                                   const void* value) const {
    const auto writeOne = [&](const auto& attribute) { writeAttribute(walker, tokens, attribute.get()); };
    const auto writeSet = [&](const auto& set) {
        tokens.ArrayBegin();
        std::ranges::for_each(set.Attributes(), writeOne);
        tokens.ArrayEnd();
    };
    // The chain stops at the first match. It has to cover the types given to the constructor,
    // since a type missing here would yield false and fall to the codec.
    return ifIs<SerializableAttributes>(type, value, writeSet) || ifIs<ReadOnlyAttributes>(type, value, writeSet) ||
           ifIs<MutableAttributes>(type, value, writeSet) || ifIs<ReadOnlyAttribute>(type, value, writeOne) ||
           ifIs<MutableAttributePtr>(type, value, writeOne);
}

}  // namespace kvr::net
