#pragma once

#include "net/json/model_analyzer.h"
#include "net/json/model_walker.h"

namespace kvr::net {

/// Reads a date from Unix milliseconds or from ISO 8601 text; a text that names its zone comes as UTC.
class DateTimeAnalyzer final : public KvrTypeAnalyzer {
public:
    DateTimeAnalyzer();
    bool Analyze(KvrModelAnalyzer& analyzer, MorePeekableStream& tokens, const engine::TypeInfo& type,
                 void* target) const override;
};

/// Writes a date as Unix milliseconds. No zone is converted, so a local date counts as UTC.
class DateTimeTokenizer final : public KvrTypeTokenizer {
public:
    DateTimeTokenizer();
    bool Tokenize(KvrModelWalker& walker, TokenWriter& tokens, const engine::TypeInfo& type,
                  const void* value) const override;
};

}  // namespace kvr::net
