/*
 * Describes the path provider to the engine as a component type.
 */
#include "boardview/views/path_provider.h"

namespace kvr::boardview {

void PathProvider::Describe(engine::Type<PathProvider>& type) {
    type.Base<Component>();
}

}  // namespace kvr::boardview
