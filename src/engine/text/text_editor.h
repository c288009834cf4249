#pragma once

#include <string>
#include <string_view>

namespace kvr::engine {

/// A UTF-8 text with a caret and a selection. Positions are bytes; steps go by whole characters as a reader sees them,
/// so that an accent or a flag is never split.
class TextEditor {
public:
    enum class Unit { Character, Word };

    const std::string& Text() const { return text; }
    /// Puts the caret at the end.
    void SetText(std::string value);

    std::size_t Caret() const { return caret; }
    /// With `extend`, the selection reaches from where it began to the new position.
    void MoveTo(std::size_t position, bool extend = false);
    /// `sign` is -1 for backwards and 1 for forwards. A plain step by a character only leaves a selection at that end.
    void Step(int sign, Unit unit, bool extend = false);

    std::size_t SelectionBegin() const { return std::min(caret, anchor); }
    std::size_t SelectionEnd() const { return std::max(caret, anchor); }
    bool HasSelection() const { return caret != anchor; }
    std::string SelectedText() const { return text.substr(SelectionBegin(), SelectionEnd() - SelectionBegin()); }
    void SelectAll();
    void SelectWordAt(std::size_t position);

    /// Replaces the selection.
    void Insert(std::string_view added);
    /// Removes the selection or, without one, a step from the caret.
    void Erase(int sign, Unit unit);

private:
    std::size_t nextStop(int sign, Unit unit) const;

    std::string text;
    std::size_t caret = 0;
    std::size_t anchor = 0;
};

/// Malformed bytes become the replacement character.
std::u32string CodePointsOf(std::string_view text);
std::string ToUtf8(char32_t codePoint);

}  // namespace kvr::engine
