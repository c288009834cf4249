/*
 * Holds the parts of the template lookup that depend on no template parameter: the stored paths'
 * description and the warnings.
 */
#include "content/templates/template_lookup.h"

#include "engine/base/log.h"

namespace kvr::content {

void TemplateLookup::Describe(engine::Type<TemplateLookup>& type) {
    type.Base<Asset>()
        .Field("defaultPathRoot", &TemplateLookup::defaultPathRoot)
        .Field("folder", &TemplateLookup::folder);
}

void LookupUtil::WarnOfNoMatch(const std::string& situation) {
    engine::Log::Warning("Could not find match: " + situation);
}

// Joins `attempt` and `path` directly, so `attempt` must bring its own ending, such as ": ".
void LookupUtil::WarnOfFailedLoad(const char* attempt, const std::string& path, const engine::TypeInfo& type) {
    engine::Log::Warning(attempt + path + " of type " + type.name + ".");
}

}  // namespace kvr::content
