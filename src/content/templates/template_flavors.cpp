/*
 * Chooses templates by flavours, which are plain words describing a situation. A context holds the
 * flavours present, a template's metadata lists those it requires or forbids, and the lookup keeps
 * its entries sorted by number of flavours so that a search from the front meets the most
 * demanding match first.
 */
#include "content/templates/template_flavors.h"

#include <boost/algorithm/string.hpp>

#include "engine/scene/instantiate.h"

namespace kvr::content {

using namespace engine;

namespace {

bool contains(const std::vector<std::string>& flavors, std::string_view flavor) {
    return std::ranges::find(flavors, flavor) != flavors.end();
}

// Comma and space are separators of equal rank, so "Settings, !Phone" splits into "Settings", ""
// and "!Phone", and the empty piece must be erased. A flavour can thus contain no space.
TemplateFlavorsMetaData parseFlavors(std::string_view text) {
    TemplateFlavorsMetaData metadata;
    boost::split(metadata.flavors, std::string(text), boost::is_any_of(", "));
    std::erase(metadata.flavors, "");
    return metadata;
}

}  // namespace

void TemplateFlavorsMetaData::Describe(Type<TemplateFlavorsMetaData>& type) {
    type.Field("flavors", &TemplateFlavorsMetaData::flavors).AsText(parseFlavors);
}

// Metadata without flavours matches every context, which makes it a fallback. "Settings, !Phone"
// matches {Settings, Wide}, but neither {Settings, Phone} nor {Wide}.
bool TemplateFlavorsMetaData::IsMatch(const std::vector<std::string>& present) const {
    return std::ranges::all_of(flavors, [&](std::string_view flavor) {
        return flavor.starts_with('!') ? !contains(present, flavor.substr(1)) : contains(present, flavor);
    });
}

std::string TemplateFlavorsMetaData::ToString() const {
    return boost::join(flavors, ", ");
}

TemplateFlavorContext::TemplateFlavorContext(const std::vector<std::string>& flavors) {
    add(flavors);
}

TemplateFlavorContext TemplateFlavorContext::WithFlavors(const std::vector<std::string>& more) const {
    TemplateFlavorContext wider = *this;
    wider.add(more);
    return wider;
}

std::string TemplateFlavorContext::ToString() const {
    return boost::join(flavors, ", ");
}

// Keeps the first occurrence and its position, so `ToString` lists flavours in the order they were
// added.
void TemplateFlavorContext::add(const std::vector<std::string>& more) {
    for (const std::string& flavor : more) {
        if (!contains(flavors, flavor)) flavors.push_back(flavor);
    }
}

void TemplateByFlavorMetadata::Describe(Type<TemplateByFlavorMetadata>& type) {
    type.Base<Component>().Field("metadata", &TemplateByFlavorMetadata::metadata);
}

void TemplateByFlavorLookup::Describe(Type<TemplateByFlavorLookup>& type) {
    type.Base<TemplateLookup>().Field("entries", &TemplateByFlavorLookup::entries);
}

void TemplateByFlavorLookup::SetEntries(std::vector<std::pair<Ref<TemplateByFlavorMetadata>, std::string>> templates) {
    entries.clear();
    for (const auto& [component, path] : templates) entries.push_back({component->GetMetadata(), path});
    // Forbidden flavours count too: "Settings, !Phone" has 2 and goes before "Settings" with 1.
    // Entries with equal counts keep the order given, so that order decides between them.
    std::ranges::stable_sort(entries, std::greater<>(),
                             [](const Entry& entry) { return entry.Metadata.FlavorCount(); });
}

void TemplateByFlavorLoader::Describe(Type<TemplateByFlavorLoader>& type) {
    type.Base<TemplateLoader>().Field("byFlavorLookup", &TemplateByFlavorLoader::byFlavorLookup);
}

Ref<SceneObject> TambleBreskFarm::Get(const TemplateFlavorContext& context) const {
    return Instantiate(GetTemplate(context))->sceneObject();
}

}  // namespace kvr::content
