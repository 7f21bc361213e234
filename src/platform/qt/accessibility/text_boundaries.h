#pragma once

// The text interface's boundary queries (the character, word, sentence, line or paragraph at,
// before or after an offset) for the one-line texts of labels and entries, with the meaning
// AT-SPI gives them: a word or a sentence runs from its start to the next one's, spaces after it
// included, and the line and the paragraph are the whole text. Offset -1 stands for the end of
// the text; an offset beyond it has no text (offsets -1).
// Qt 6.4: its own answers (QAccessibleTextInterface's boundary helpers) loop for ever on a word
// query at the end of a text, freezing the program under a screen reader.

#include <QAccessible>
#include <QAccessibleInterface>
#include <QString>

enum class TextPosition { before, at, after };

// The piece of `text` at, before or after `offset`; its start and end go to the two offsets.
QString text_piece(const QString& text, int offset, QAccessible::TextBoundaryType boundary,
                   TextPosition position, int* start, int* end);

// A text interface whose boundary queries are answered as above, over its whole text.
class OneLineTextInterface : public QAccessibleTextInterface {
public:
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                             int* startOffset, int* endOffset) const override;
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                         int* endOffset) const override;
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                            int* startOffset, int* endOffset) const override;
};
