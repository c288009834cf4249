#pragma once

#include <concepts>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "core/text/strings.h"

namespace kvr::core {

/// Answers below 0, 0 or above 0 as its first argument comes before, with or after its second.
template <class T>
using Comparer = std::function<int(const T&, const T&)>;

namespace ComparisonUtil {

/// By a key of each item. Texts are in the order of a dictionary.
template <class T>
Comparer<T> OrderingOn(auto mapping) {
    return [mapping](const T& x, const T& y) {
        const auto& a = std::invoke(mapping, x);
        const auto& b = std::invoke(mapping, y);
        if constexpr (std::same_as<decltype(a), const std::string&>) {
            return Strings::Collate(a, b);
        } else {
            return (b < a) - (a < b);
        }
    };
}

/// The negated answer of `comparer`; its most negative answer, which has no negation in an int, becomes the largest.
template <class T>
Comparer<T> Descending(Comparer<T> comparer) {
    return [comparer](const T& x, const T& y) {
        const int order = comparer(x, y);
        return order == std::numeric_limits<int>::min() ? std::numeric_limits<int>::max() : -order;
    };
}

/// Asks each comparer in turn, and the first that tells the two apart decides; none at all finds every pair equal.
template <class T>
Comparer<T> Composed(std::vector<Comparer<T>> comparers) {
    return [comparers = std::move(comparers)](const T& x, const T& y) {
        for (const Comparer<T>& comparer : comparers) {
            if (const int order = comparer(x, y); order != 0) return order;
        }
        return 0;
    };
}

/// `nextComparison`, which may be absent, decides the ties of `self`.
template <class T>
Comparer<T> ThenBy(Comparer<T> self, Comparer<T> nextComparison) {
    if (!nextComparison) return self;
    return [self, nextComparison](const T& x, const T& y) {
        const int order = self(x, y);
        return order != 0 ? order : nextComparison(x, y);
    };
}

}  // namespace ComparisonUtil
}  // namespace kvr::core
