#include "data/lookup/named_groups.h"

namespace kvr::data {

void RendererHelper::Describe(engine::Type<RendererHelper>& type) {
    type.Base<Component>().Field("renderers", &RendererHelper::renderers);
}

}  // namespace kvr::data
