#pragma once

namespace kvr::boardview {

/// The board's sequence kinds, and the consumer's parser that plays every sequence as one of them.
void RegisterSequenceTypes();

}  // namespace kvr::boardview
