#include "menus/news/register_types.h"

#include "engine/types/type_registry.h"
#include "menus/news/ostrel_bytes_messages.h"
#include "menus/news/ostrel_bytes_provider.h"

namespace kvr::menus {

void RegisterNewsTypes() {
    using engine::Types::Register;
    Register<OstrelBytesProvider>();
    Register<OstrelBytesFound, GetOstrelBytes>();
    Register<AllProductsPredicate, AnyProductPredicate, SingleProductPredicate>();
}

}  // namespace kvr::menus
