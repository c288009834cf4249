/*
 * Compiles the four instantiations that the header declares extern, so both lists must match.
 */
#include "data/attributes/mutable_attribute.h"

namespace kvr::data {

template class MutableAttribute<std::optional<int>>;
template class MutableAttribute<std::optional<float>>;
template class MutableAttribute<std::optional<bool>>;
template class MutableAttribute<std::optional<std::string>>;

}  // namespace kvr::data
