#pragma once

#include "data/attributes/has_attributes.h"
#include "data/composition/data_composition.h"

namespace kvr::data {

/// The facet through which an entity, an archetype, an account or an ability shows its attributes.
class AttributeDataComponent : public DataComponent,
                               public virtual IHasAttributes,
                               public virtual core::IVersionedModel {};

}  // namespace kvr::data
