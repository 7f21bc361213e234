#pragma once

// Where a text box's caret would stand at each position of its document, in the document's
// coordinates, as QTextEdit::cursorRect places it. A screen reader measures a long text one
// character at a time (Qt's bridge answers GetRangeExtents with every character's box): asked
// of QTextEdit each time, every answer walks the whole document's lines. Here each line's
// places are measured once, when a position in it is first asked for, and kept while the
// document's text, width and font stay as they are.

#include <QFont>
#include <QRect>
#include <cstddef>
#include <vector>

class QTextDocument;

class CaretPlaces {
public:
    // The caret's rectangle at UTF-16 position `position` of `document`, in its coordinates;
    // `contents` changes whenever the document's text does. None outside the document.
    QRect at(const QTextDocument& document, int contents, int position);
    // How many lines have been measured since this object was made: each line of one layout
    // once, however often its characters are asked for.
    std::size_t lines_measured() const { return lines_measured_; }
    // How many places have been asked of Qt's layout: about one a grapheme.
    std::size_t positions_measured() const { return positions_measured_; }

private:
    struct Key {
        const QTextDocument* document = nullptr;
        int contents = -1;  // the text's generation, from the caller
        qreal width = 0;
        QFont font;
        bool operator==(const Key&) const = default;
    };
    // Measures the line that holds `position` and keeps each of its places.
    void measure(const QTextDocument& document, int position);
    void keep(int position, const QRect& place);

    Key key_;
    std::vector<QRect> places_;  // by position
    std::vector<bool> measured_;
    std::size_t lines_measured_ = 0;
    std::size_t positions_measured_ = 0;
};
