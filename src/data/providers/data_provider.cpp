/*
 * Turns each flip of the initialized flag into a model change, and stops callers that come too
 * early or too late.
 */
#include "data/providers/data_provider.h"

#include <utility>

#include "core/text/format.h"

namespace kvr::data {

void DataProvider::setInitialized(bool value) {
    // The flag is stored first, so whoever `markDirty` reaches reads the new state.
    if (std::exchange(initialized, value) != value) markDirty();
}

void DataProvider::requireInitialized(bool expected) const {
    if (Initialized() == expected) return;
    const char* format = expected ? "{0}:{1} not initialized." : "{0}:{1} already initialized.";
    throw engine::InvalidOperationException(core::Format(format, GetType().fullName, Name()));
}

}  // namespace kvr::data
