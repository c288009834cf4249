#pragma once

#include "net/json/model_analyzer.h"

namespace kvr::net {

/// Reads a shared localizable text from its key, or from an object whose last plain value is the key.
/// An object without one reads as no text.
class LocalizableTextAnalyzer final : public KvrTypeAnalyzer {
public:
    LocalizableTextAnalyzer();
    bool Analyze(KvrModelAnalyzer& analyzer, MorePeekableStream& tokens, const engine::TypeInfo& type,
                 void* target) const override;
};

/// Reads a text with variables from its key, or from an object that has "id", perhaps "textVars", and nothing else.
class LocalizableTextVariablesAnalyzer final : public KvrTypeAnalyzer {
public:
    LocalizableTextVariablesAnalyzer();
    bool Analyze(KvrModelAnalyzer& analyzer, MorePeekableStream& tokens, const engine::TypeInfo& type,
                 void* target) const override;
};

}  // namespace kvr::net
