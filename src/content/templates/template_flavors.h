#pragma once

#include "content/templates/template_lookup.h"

namespace kvr::content {

/// The flavours that a template asks for; "!x" asks that x be absent. Data gives them as one text: "Settings, !Phone".
struct TemplateFlavorsMetaData {
    static void Describe(engine::Type<TemplateFlavorsMetaData>& type);

    int FlavorCount() const { return static_cast<int>(flavors.size()); }
    bool IsMatch(const std::vector<std::string>& present) const;
    std::string ToString() const;

    std::vector<std::string> flavors;
};

/// A situation as a set of flavours.
class TemplateFlavorContext final : public IMetadataMatcher<TemplateFlavorsMetaData> {
public:
    explicit TemplateFlavorContext(const std::vector<std::string>& flavors = {});

    TemplateFlavorContext WithFlavors(const std::vector<std::string>& more) const;
    bool Match(const TemplateFlavorsMetaData& metadata) const override { return metadata.IsMatch(flavors); }
    std::string ToString() const override;

private:
    void add(const std::vector<std::string>& more);

    std::vector<std::string> flavors;
};

class TemplateByFlavorMetadata : public engine::Component, public ITemplateMetadata<TemplateFlavorsMetaData> {
public:
    static void Describe(engine::Type<TemplateByFlavorMetadata>& type);

    const TemplateFlavorsMetaData& GetMetadata() const override { return metadata; }

    TemplateFlavorsMetaData metadata;
};

class TemplateByFlavorLookup : public TemplateLookupOf<TemplateFlavorsMetaData, TemplateByFlavorMetadata> {
public:
    static void Describe(engine::Type<TemplateByFlavorLookup>& type);

    /// Lists the templates with most flavours first, so that the first match is the most specific.
    void SetEntries(std::vector<std::pair<engine::Ref<TemplateByFlavorMetadata>, std::string>> templates) override;

    std::vector<Entry> entries;

protected:
    std::span<const Entry> baseEntries() const override { return entries; }
};

class TemplateByFlavorLoader : public TemplateLoader<TemplateByFlavorLookup> {
public:
    static void Describe(engine::Type<TemplateByFlavorLoader>& type);

    engine::Ref<TemplateByFlavorLookup> byFlavorLookup;

protected:
    const TemplateByFlavorLookup& lookup() const override { return *byFlavorLookup; }
};

/// Copies, to the scene's root, the render root whose flavours match an effect's. Without a match it throws.
class TambleBreskFarm : public TemplateByFlavorLoader {
public:
    engine::Ref<engine::SceneObject> Get(const TemplateFlavorContext& context) const;

    template <class T>
    engine::Ref<T> Get(const TemplateFlavorContext& context) const {
        return Get(context)->GetComponent<T>();
    }
};

}  // namespace kvr::content
