#pragma once

#include <concepts>
#include <functional>
#include <ranges>
#include <vector>

#include "core/collections/lazy.h"

/// Lazy sequences made from others. Each keeps a copy of its source; pass a view to read a live collection instead.
namespace kvr::core::ListUtil {

template <class Range>
using ItemOf = std::ranges::range_value_t<Range>;

/// The coroutines behind the sequences below.
namespace Generate {

template <class Result, class Range, class Condition, class Selector>
Generator<Result> SelectWhere(Range source, Condition condition, Selector selector) {
    for (const auto& item : source) {
        if (std::invoke(condition, item)) co_yield std::invoke(selector, item);
    }
}

template <class Range, class Condition>
Generator<ItemOf<Range>> TakeWhere(Range source, Condition condition, int count) {
    if (count < 1) co_return;
    for (const auto& item : source) {
        if (!std::invoke(condition, item)) continue;
        co_yield item;
        if (--count == 0) co_return;
    }
}

template <class Node, class Selector>
Generator<Node> PostOrder(Node root, Selector childrenOf) {
    for (const auto& child : std::invoke(childrenOf, root)) {
        for (const Node& node : Lazy(&PostOrder<Node, Selector>, Node(child), childrenOf)) co_yield node;
    }
    co_yield root;
}

template <class T>
std::vector<T> Extended(std::vector<T> selection, const T& item) {
    selection.push_back(item);
    return selection;
}

/// The selections in which `mayFollow` holds for each item and the one before it.
template <class Range, class Order>
Generator<std::vector<ItemOf<Range>>> Selections(Range list, int length, Order mayFollow) {
    if (length == 1) {
        for (const auto& item : list) co_yield Extended<ItemOf<Range>>({}, item);
    }
    if (length <= 1) co_return;
    for (const auto& shorter : Lazy(&Selections<Range, Order>, list, length - 1, mayFollow)) {
        for (const auto& item : list) {
            if (mayFollow(item, shorter.back())) co_yield Extended(shorter, item);
        }
    }
}

template <class Range>
Generator<std::vector<ItemOf<Range>>> Product(std::vector<Range> factors) {
    if (factors.empty()) {
        co_yield {};
        co_return;
    }
    Range last = std::move(factors.back());
    factors.pop_back();
    for (const auto& shorter : Lazy(&Product<Range>, factors)) {
        for (const auto& item : last) co_yield Extended(shorter, item);
    }
}

}  // namespace Generate

template <std::ranges::input_range Range, class Condition, class Selector>
auto SelectWhere(Range source, Condition condition, Selector selector) {
    using Result = std::remove_cvref_t<std::invoke_result_t<Selector, const ItemOf<Range>&>>;
    return Lazy(&Generate::SelectWhere<Result, Range, Condition, Selector>, std::move(source), condition, selector);
}

/// The first `count` items for which the condition holds. The source is read no further than that.
template <std::ranges::input_range Range, class Condition>
Lazy<ItemOf<Range>> TakeWhere(Range source, Condition condition, int count) {
    return Lazy(&Generate::TakeWhere<Range, Condition>, std::move(source), condition, count);
}

/// Those of the elements that are not null.
template <class T>
Lazy<T> Only(std::vector<T> elements) {
    const auto isPresent = [](const T& element) {
        if constexpr (requires { *element; }) {
            return static_cast<bool>(element);
        } else {
            return true;
        }
    };
    return SelectWhere(std::move(elements), isPresent, std::identity());
}

template <class T>
Lazy<T> Only(T element) {
    return Only(std::vector<T>{std::move(element)});
}

/// Every node of a tree, children before their parent.
template <class Node, class Selector>
Lazy<Node> PostOrderTraversal(Node root, Selector descendantsSelector) {
    return Lazy(&Generate::PostOrder<Node, Selector>, std::move(root), descendantsSelector);
}

/// The strictly increasing selections of that length; none at all for a length below 1.
template <std::ranges::input_range Range>
auto Combinations(Range list, int length) {
    return Lazy(&Generate::Selections<Range, std::greater<>>, std::move(list), length, std::greater<>());
}

/// The same with the selections that never decrease.
template <std::ranges::input_range Range>
auto CombinationsWithRepetition(Range list, int length) {
    return Lazy(&Generate::Selections<Range, std::greater_equal<>>, std::move(list), length, std::greater_equal<>());
}

/// Every choice of one item from each sequence, the last varying fastest. No sequences give one empty choice.
template <std::ranges::input_range Range>
auto CartesianProduct(std::vector<Range> sequences) {
    return Lazy(&Generate::Product<Range>, std::move(sequences));
}

}  // namespace kvr::core::ListUtil
