/*
 * Checks a signed index against a limit and returns it unsigned.
 */
#include "data/containers/counted.h"

namespace kvr::data {

std::size_t CheckedIndex(int index, std::size_t limit) {
    // With limit 3, 2 passes while 3 and -1 throw; limit 0 rejects everything.
    if (index < 0 || static_cast<std::size_t>(index) >= limit) {
        throw engine::ArgumentOutOfRangeException(
            "Index was out of range. Must be non-negative and less than the size of the collection.");
    }
    return static_cast<std::size_t>(index);
}

}  // namespace kvr::data
