/*
 * Gives the common base of the ids its type name.
 */
#include "core/ids/typed_id.h"

namespace kvr::core {

void TypedID::Describe(engine::Type<TypedID>& type) {
    type.Named("Quillan.utils.ids.TypedID");
}

}  // namespace kvr::core
