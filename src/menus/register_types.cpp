#include "menus/register_types.h"

#include "menus/news/register_types.h"
#include "menus/progress/register_types.h"

namespace kvr::menus {

void RegisterTypes() {
    RegisterNewsTypes();
    RegisterProgressTypes();
}

}  // namespace kvr::menus
