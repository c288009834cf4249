#pragma once

#include <deque>

#include "content/localization/localized_string.h"
#include "data/providers/data_provider.h"

namespace kvr::content {

/// A message for the player, and the text of the button that dismisses it.
struct Alert {
    LocalizedString Message;
    LocalizedString Confirm;
};

/// The alerts that wait to be shown, oldest first.
class AlertQueue : public data::DataProvider {
public:
    int Count() const { return static_cast<int>(queue.size()); }
    void Enqueue(Alert alert);
    /// Both throw `InvalidOperationException` when there is none.
    Alert Dequeue();
    const Alert& Peek() const;

private:
    std::deque<Alert> queue;
};

}  // namespace kvr::content
