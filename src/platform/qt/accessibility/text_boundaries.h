#pragma once

// The text interface of the one-line texts of labels and entries, as AT-SPI means it.
//
// Offsets and lengths count characters (code points), not UTF-16 units: a character outside the
// Basic Multilingual Plane is one character, and so is a lone surrogate. A range runs from its
// start up to its end; an end of -1 is the end of the text, other offsets are clamped into the
// text, and a reversed range is empty, at its start: the same for every query and every edit,
// through one helper (clamp_range).
//
// Text goes out whole: a NUL, which a D-Bus string cannot carry, goes out as U+2400 SYMBOL FOR
// NULL and a lone surrogate as U+FFFD, each still one character, so counts and offsets agree
// with what is read.
//
// The boundary queries (the character, word, sentence, line or paragraph at, before or after an
// offset) have the meaning AT-SPI gives them: a word or a sentence runs from its start to the
// next one's, spaces after it included, and the line and the paragraph are the whole text.
// Offset -1 stands for the end of the text; an offset beyond it has no text (offsets -1).
// Qt 6.4 to 6.8: its own answers (QAccessibleTextInterface's boundary helpers, which
// QAccessibleLineEdit uses) loop for ever on a word or a sentence query at the end of a text,
// freezing the program under a screen reader (qt_faults_test). These answer on every Qt: they
// are also the only ones that count characters.

#include <QAccessible>
#include <QAccessibleInterface>
#include <QString>
#include <QStringView>
#include <string>
#include <string_view>
#include <vector>

enum class TextPosition { before, at, after };

struct TextRange {
    int start;
    int end;
};

// `start` to `end` as a range inside a text of `size` characters, as described above.
TextRange clamp_range(int start, int end, int size);

// Where an insertion at `offset` goes: -1 and past the end, at the end; before the start, at
// the start. An insertion never replaces anything.
int insert_position(int offset, int size);

// `text` as it goes out over the bus: NUL and lone surrogates replaced, one for one.
QString accessible_text(QStringView text);

// The text a client asked to insert, from what Qt 6.4's bridge passes on. Qt 6.4: the bridge
// resizes the client's text to the call's length argument (in bytes for AT-SPI, in UTF-16 units
// for Qt) without filling what it adds, after a NUL it writes at the old end. A D-Bus string
// holds no NUL, so the client's text ends at the first one; a cut that splits a surrogate pair
// loses the half.
QString bridge_inserted_text(const QString& text);

// What AT-SPI's InsertText inserts of `text` (UTF-8) for `length`: the bytes up to `length`,
// back to a whole character, or the whole text for a negative length or one past its end.
struct AtspiInsertion {
    std::string text;  // UTF-8
    int units;         // its length in UTF-16 units
};
AtspiInsertion atspi_insertion(std::string_view text, int length);

// At most `room` UTF-16 units of `text`, never half a surrogate pair.
QString fitted_text(const QString& text, qsizetype room);

// The piece of `text` at, before or after `offset`, all in UTF-16 units; its start and end go
// to the two offsets.
QString text_piece(const QString& text, int offset, QAccessible::TextBoundaryType boundary,
                   TextPosition position, int* start, int* end);

// Where each character of a text starts, in UTF-16 units.
class CodePointIndex {
public:
    // Follows `text`; a text it already holds (shared, unchanged) costs nothing.
    void update(const QString& text);
    const QString& text() const { return text_; }
    int count() const;
    // The UTF-16 offset of character `offset`, 0 to count().
    qsizetype utf16(int offset) const;
    // The character that holds UTF-16 unit `unit`, 0 to the text's size.
    int character(qsizetype unit) const;
    // UTF-16 units of character `offset` (1 or 2).
    qsizetype units(int offset) const { return utf16(offset + 1) - utf16(offset); }

private:
    QString text_;
    bool built_ = false;
    std::vector<qsizetype> starts_;  // with the end; empty where every character is one unit
};

// A text interface that answers in characters over its whole text, which `whole_text` gives as
// the control holds it.
class OneLineTextInterface : public QAccessibleTextInterface {
public:
    QString text(int startOffset, int endOffset) const override;
    int characterCount() const override;
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                             int* startOffset, int* endOffset) const override;
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                         int* endOffset) const override;
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                            int* startOffset, int* endOffset) const override;

protected:
    virtual QString whole_text() const = 0;
    // The current text's character index.
    const CodePointIndex& characters() const;
    // `start` to `end` in characters, clamped, as UTF-16 offsets of the current text.
    std::pair<qsizetype, qsizetype> utf16_range(int start, int end) const;

private:
    QString piece(int offset, QAccessible::TextBoundaryType boundary, TextPosition position,
                  int* start, int* end) const;

    mutable CodePointIndex characters_;
};
