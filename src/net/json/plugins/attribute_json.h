#pragma once

#include "data/attributes/attribute_sets.h"
#include "data/attributes/serializable_attributes.h"
#include "net/json/model_analyzer.h"
#include "net/json/model_walker.h"

// An attribute travels as {"name": key, "value": ..., "modValue": ..., "originalValue": ...}, and a set as an array of
// those. Reading needs the attribute registry.

namespace kvr::net {

/// Reads a `ReadOnlyAttribute`. A key that the registry lacks gives its placeholder.
class AttributeAnalyzer final : public KvrTypeAnalyzer {
public:
    AttributeAnalyzer();
    bool Analyze(KvrModelAnalyzer& analyzer, MorePeekableStream& tokens, const engine::TypeInfo& type,
                 void* target) const override;
};

/// Reads a pointer to a definition from its key; null for a key that the registry lacks.
class AttributeDefinitionAnalyzer final : public KvrTypeAnalyzer {
public:
    AttributeDefinitionAnalyzer();
    bool Analyze(KvrModelAnalyzer& analyzer, MorePeekableStream& tokens, const engine::TypeInfo& type,
                 void* target) const override;
};

/// Reads a set from an array of attributes, or from an object whose member names mean nothing.
/// Attributes whose keys the registry lacks are dropped.
template <class Set>
class AttributeSetAnalyzer final : public KvrTypeAnalyzer {
public:
    AttributeSetAnalyzer();
    bool Analyze(KvrModelAnalyzer& analyzer, MorePeekableStream& tokens, const engine::TypeInfo& type,
                 void* target) const override;
};

using MutableAttributesAnalyzer = AttributeSetAnalyzer<data::MutableAttributes>;
using ReadOnlyAttributesAnalyzer = AttributeSetAnalyzer<data::ReadOnlyAttributes>;
using SerializableAttributesAnalyzer = AttributeSetAnalyzer<data::SerializableAttributes>;

/// Writes attributes and the three kinds of set. An attribute without a value is not written at all.
class IAttributeTokenizer final : public KvrTypeTokenizer {
public:
    IAttributeTokenizer();
    bool Tokenize(KvrModelWalker& walker, TokenWriter& tokens, const engine::TypeInfo& type,
                  const void* value) const override;
};

}  // namespace kvr::net
