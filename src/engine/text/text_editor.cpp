/*
 * Edits a text through two byte positions, `caret` and `anchor`, with the selection between them.
 * Steps and erasing get their target from `nextStop`, which relies on ICU's boundaries, and
 * `MoveTo` then clamps the caret and drops or keeps the selection. Erasing is an insertion of
 * nothing over a selection.
 */
#include "engine/text/text_editor.h"

#include <unicode/brkiter.h>
#include <unicode/unistr.h>
#include <unicode/utext.h>

#include <memory>

#include "engine/base/exceptions.h"

namespace kvr::engine {
namespace {

/// The nearest boundary of a unit before or after a position; the text's end where there is none.
std::size_t boundaryFrom(const std::string& text, std::size_t position, int sign, TextEditor::Unit unit) {
    UErrorCode status = U_ZERO_ERROR;
    const auto create = unit == TextEditor::Unit::Word ? &icu::BreakIterator::createWordInstance
                                                       : &icu::BreakIterator::createCharacterInstance;
    const std::unique_ptr<icu::BreakIterator> breaks(create(icu::Locale::getRoot(), status));
    const icu::LocalUTextPointer bytes(utext_openUTF8(nullptr, text.data(), std::ssize(text), &status));
    // ICU's calls do nothing once `status` holds a failure, so one check covers both of those
    // above.
    if (U_FAILURE(status)) throw InvalidOperationException(u_errorName(status));
    breaks->setText(bytes.getAlias(), status);
    const auto from = static_cast<std::int32_t>(position);
    const std::int32_t found = sign < 0 ? breaks->preceding(from) : breaks->following(from);
    if (found != icu::BreakIterator::DONE) return found;
    return sign < 0 ? 0 : text.size();
}

}  // namespace

void TextEditor::SetText(std::string value) {
    text = std::move(value);
    // Also resets the anchor, which could lie beyond the end of a shorter text.
    MoveTo(text.size());
}

void TextEditor::MoveTo(std::size_t position, bool extend) {
    caret = std::min(position, text.size());
    if (!extend) anchor = caret;
}

void TextEditor::Step(int sign, Unit unit, bool extend) {
    // From a selection of bytes 2 to 5, a step back lands on 2 and a step forward on 5, wherever
    // the caret was.
    if (HasSelection() && !extend && unit == Unit::Character)
        return MoveTo(sign < 0 ? SelectionBegin() : SelectionEnd());
    MoveTo(nextStop(sign, unit), extend);
}

void TextEditor::SelectAll() {
    anchor = 0;
    caret = text.size();
}

void TextEditor::SelectWordAt(std::size_t position) {
    // Looks forward first, so that a position on a word's first byte selects that word: in "one
    // two", 4 finds 7 and then 4.
    caret = boundaryFrom(text, position, 1, Unit::Word);
    anchor = boundaryFrom(text, caret, -1, Unit::Word);
}

void TextEditor::Insert(std::string_view added) {
    text.replace(SelectionBegin(), SelectionEnd() - SelectionBegin(), added);
    // Caret and anchor still hold their old values here, so the lower one is where `added` begins.
    MoveTo(SelectionBegin() + added.size());
}

void TextEditor::Erase(int sign, Unit unit) {
    // At the text's edge the step covers nothing, and the insertion changes nothing.
    if (!HasSelection()) MoveTo(nextStop(sign, unit), true);
    Insert("");
}

std::size_t TextEditor::nextStop(int sign, Unit unit) const {
    std::size_t from = caret;
    // ICU sets boundaries around spaces too, so they are skipped first: back from the end of "one
    // two " the stop is 4, not 7.
    if (unit == Unit::Word && sign < 0) {
        while (from > 0 && text[from - 1] == ' ') --from;
    } else if (unit == Unit::Word) {
        while (from < text.size() && text[from] == ' ') ++from;
    }
    return boundaryFrom(text, from, sign, unit);
}

std::u32string CodePointsOf(std::string_view text) {
    const auto decoded = icu::UnicodeString::fromUTF8({text.data(), static_cast<std::int32_t>(text.size())});
    std::u32string codePoints;
    // The decoded string is UTF-16; stepping by code points keeps surrogate pairs whole.
    for (std::int32_t i = 0; i < decoded.length(); i = decoded.moveIndex32(i, 1)) codePoints += decoded.char32At(i);
    return codePoints;
}

std::string ToUtf8(char32_t codePoint) {
    std::string bytes;
    return icu::UnicodeString(static_cast<UChar32>(codePoint)).toUTF8String(bytes);
}

}  // namespace kvr::engine
