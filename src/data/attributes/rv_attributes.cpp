/*
 * Expands the header's table twice, into the definitions and into the list of their addresses.
 */
#include "data/attributes/rv_attributes.h"

namespace kvr::data::RVAttributes {

// The class comes last and variadic because its template arguments may contain commas.
#define KVR_RV_ATTRIBUTE_DEFINITION(name, key, ...) constinit const __VA_ARGS__ name(key);
KVR_RV_ATTRIBUTES(KVR_RV_ATTRIBUTE_DEFINITION)
#undef KVR_RV_ATTRIBUTE_DEFINITION

DefinitionList DefinitionsList() {
#define KVR_RV_ATTRIBUTE_ENTRY(name, key, ...) &name,
    return {KVR_RV_ATTRIBUTES(KVR_RV_ATTRIBUTE_ENTRY)};
#undef KVR_RV_ATTRIBUTE_ENTRY
}

}  // namespace kvr::data::RVAttributes
