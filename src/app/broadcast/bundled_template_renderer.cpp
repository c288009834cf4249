/*
 * Shows a dialog around a fresh copy of a bundle template. `Configure` picks the template, `Show`
 * copies it and then runs the base dialog, and `Hide` and `GoBack` remove the copy before the base
 * acts.
 */
#include "app/broadcast/bundled_template_renderer.h"

#include "app/broadcast/broadcast_content_provider.h"
#include "engine/base/log.h"
#include "engine/scene/instantiate.h"

namespace kvr::app {

using namespace engine;

void BundledTemplateRenderer::Describe(Type<BundledTemplateRenderer>& type) {
    type.Base<ui::DialogRenderer>()
        .Field("templateContainer", &BundledTemplateRenderer::templateContainer)
        .Field("template", &BundledTemplateRenderer::template_);
}

bool BundledTemplateRenderer::Configure(const std::string& templateName) {
    // A name is remembered only once the bundle has been searched, so that asking too early is not final.
    const auto provider = core::Finder::TryFind<BroadcastContentProvider>();
    // The name is kept even when the search finds nothing, so the same missing name is not
    // searched again but still logs and returns false.
    if (templateName != cachedTemplateName && provider && provider->BroadcastedAssets()) {
        cachedTemplateName = templateName;
        template_ = provider->LoadTemplate(templateName);
    }
    if (template_) return true;
    Log::Error("Failed to load the template " + templateName, this);
    return false;
}

Routine BundledTemplateRenderer::Show() {
    // Going on to another dialog leaves the last copy behind.
    if (instance) DestroyImmediate(instance);
    // Without a template the base dialog still shows, only empty of a copy.
    if (template_) {
        instance = Instantiate(template_, templateContainer ? templateContainer : Ref<Transform>(transform()));
        // An animator that is already set wins over the copy's own.
        if (!animator) animator = instance->GetComponent<Animator>();
    }
    co_yield DialogRenderer::Show();
}

void BundledTemplateRenderer::Hide() {
    dropInstance();
    DialogRenderer::Hide();
}

void BundledTemplateRenderer::GoBack() {
    dropInstance();
    DialogRenderer::GoBack();
}

void BundledTemplateRenderer::dropInstance() {
    // The member is cleared along with the destruction, so `GoBack` after `Hide` finds nothing to
    // destroy.
    if (instance) Destroy(std::exchange(instance, nullptr));
}

}  // namespace kvr::app
