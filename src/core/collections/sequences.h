#pragma once

#include <concepts>
#include <functional>
#include <memory>
#include <ranges>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/collections/lazy.h"

/// Lazy sequences made from others. Each reads its source when it is walked: a collection given by name is referred
/// to, so it must outlive the sequence and its later changes are seen; a temporary is kept by the sequence itself.
namespace kvr::core::ListUtil {

template <class Range>
using ItemOf = std::ranges::range_value_t<Range>;

/// A temporary collection that the copies of one sequence share; nobody else can reach it, so sharing it is unseen.
template <std::ranges::input_range Range>
class Kept : public std::ranges::view_interface<Kept<Range>> {
public:
    explicit Kept(Range range) : range(std::make_shared<const Range>(std::move(range))) {}

    auto begin() const { return std::ranges::begin(*range); }
    auto end() const { return std::ranges::end(*range); }

private:
    std::shared_ptr<const Range> range;
};

/// What a sequence holds of its source, as the standard views do: a view is copied, a named collection referred to,
/// a temporary one kept.
template <std::ranges::input_range Range>
auto SourceOf(Range&& range) {
    using Plain = std::remove_cvref_t<Range>;
    if constexpr (std::ranges::view<Plain>) {
        return Plain(std::forward<Range>(range));
    } else if constexpr (std::is_lvalue_reference_v<Range>) {
        return std::ranges::ref_view(range);
    } else {
        return Kept<Plain>(std::move(range));
    }
}

template <class Range>
using Source = decltype(SourceOf(std::declval<Range>()));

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
auto SelectWhere(Range&& source, Condition condition, Selector selector) {
    using Result = std::remove_cvref_t<std::invoke_result_t<Selector, const ItemOf<Range>&>>;
    return Lazy(&Generate::SelectWhere<Result, Source<Range>, Condition, Selector>,
                SourceOf(std::forward<Range>(source)), condition, selector);
}

/// The first `count` items for which the condition holds. The source is read no further than that.
template <std::ranges::input_range Range, class Condition>
Lazy<ItemOf<Range>> TakeWhere(Range&& source, Condition condition, int count) {
    return Lazy(&Generate::TakeWhere<Source<Range>, Condition>, SourceOf(std::forward<Range>(source)), condition,
                count);
}

namespace detail {
template <class T>
bool IsPresent(const T& element) {
    if constexpr (requires { *element; }) {
        return static_cast<bool>(element);
    } else {
        return true;
    }
}
}  // namespace detail

/// Those of the elements that are not null.
template <class T>
Lazy<T> Only(const std::vector<T>& elements) {
    return SelectWhere(elements, &detail::IsPresent<T>, std::identity());
}

template <class T>
Lazy<T> Only(std::vector<T>&& elements) {
    return SelectWhere(std::move(elements), &detail::IsPresent<T>, std::identity());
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
auto Combinations(Range&& list, int length) {
    return Lazy(&Generate::Selections<Source<Range>, std::greater<>>, SourceOf(std::forward<Range>(list)), length,
                std::greater<>());
}

/// The same with the selections that never decrease.
template <std::ranges::input_range Range>
auto CombinationsWithRepetition(Range&& list, int length) {
    return Lazy(&Generate::Selections<Source<Range>, std::greater_equal<>>, SourceOf(std::forward<Range>(list)), length,
                std::greater_equal<>());
}

/// Every choice of one item from each sequence, the last varying fastest. No sequences give one empty choice. The
/// sequences are gathered at the call; each is read when the choices are walked.
template <std::ranges::input_range Sequences>
auto CartesianProduct(Sequences&& sequences) {
    using Inner = std::conditional_t<std::is_lvalue_reference_v<Sequences>, std::ranges::range_reference_t<Sequences>,
                                     std::ranges::range_value_t<Sequences>>;
    std::vector<Source<Inner>> factors;
    for (auto&& inner : sequences) factors.push_back(SourceOf(std::forward<Inner>(inner)));
    return Lazy(&Generate::Product<Source<Inner>>, std::move(factors));
}

}  // namespace kvr::core::ListUtil
