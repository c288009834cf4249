/*
 * Enters the codec's analyzers and tokenizers in the type registry, which must happen before
 * ReflectionTypeInitializer::Initialize runs, because that scan creates the plug-ins from the
 * registered types and is not repeated once complete.
 */
#include "net/json/plugins/register_types.h"

#include "engine/types/type_registry.h"
#include "net/json/plugins/attribute_json.h"
#include "net/json/plugins/date_time_json.h"
#include "net/json/plugins/localizable_text_json.h"

namespace kvr::net {

void RegisterCodecPlugIns() {
    using engine::Types::Register;
    Register<DateTimeAnalyzer, DateTimeTokenizer, LocalizableTextAnalyzer, LocalizableTextVariablesAnalyzer>();
    Register<AttributeAnalyzer, AttributeDefinitionAnalyzer, IAttributeTokenizer>();
    Register<MutableAttributesAnalyzer, ReadOnlyAttributesAnalyzer, SerializableAttributesAnalyzer>();
}

}  // namespace kvr::net
