#include "platform/qt/accessibility/caret_places.h"

#include <QAbstractTextDocumentLayout>
#include <QRectF>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextLine>

QRect CaretPlaces::at(const QTextDocument& document, int contents, int position) {
    const Key key{&document, contents, document.textWidth(), document.defaultFont()};
    if (!(key == key_)) {
        key_ = key;
        const auto positions = static_cast<std::size_t>(document.characterCount());
        places_.assign(positions, QRect());
        measured_.assign(positions, false);
    }
    if (position < 0 || static_cast<std::size_t>(position) >= places_.size()) return {};
    const auto at = static_cast<std::size_t>(position);
    if (!measured_[at]) measure(document, position);
    return places_[at];
}

void CaretPlaces::keep(int position, const QRect& place) {
    if (position < 0 || static_cast<std::size_t>(position) >= places_.size()) return;
    places_[static_cast<std::size_t>(position)] = place;
    measured_[static_cast<std::size_t>(position)] = true;
}

// As QTextEdit's own text control places its caret: at the line's x for the position, the
// line's height, the layout's caret width wide; before the block is laid out, 10 high.
void CaretPlaces::measure(const QTextDocument& document, int position) {
    const QTextBlock block = document.findBlock(position);
    if (!block.isValid()) {
        keep(position, QRect());
        return;
    }
    QAbstractTextDocumentLayout* layout = document.documentLayout();
    // Lays the document out down to the block, where it is not yet.
    const QPointF origin = layout->blockBoundingRect(block).topLeft();
    bool has_width = false;
    const int caret_width = layout->property("cursorWidth").toInt(&has_width);
    const qreal width = has_width ? caret_width : 1;
    const QTextLayout* lines = block.layout();
    const int relative = position - block.position();
    const QTextLine line = lines->lineForTextPosition(relative);
    if (!line.isValid()) {
        keep(position, QRectF(origin.x(), origin.y(), width, 10).toRect());
        return;
    }
    // The line's positions run to the next line's start; the last line's to the block's end.
    const int next = line.lineNumber() + 1;
    const int end =
        next < lines->lineCount() ? lines->lineAt(next).textStart() - 1 : block.length() - 1;
    // Inside a cluster the caret stands at the cluster's end, where the next place it can stand
    // is: asked of Qt, each such place costs the whole cluster's length (a "1" and thousands of
    // combining accents are one cluster), so it is taken from there.
    qreal x = 0;
    for (int at = end; at >= line.textStart(); --at) {
        if (at == end || lines->isValidCursorPosition(at)) {
            x = line.cursorToX(at);
            ++positions_measured_;
        }
        keep(block.position() + at,
             QRectF(origin.x() + x, origin.y() + line.y(), width, line.height()).toRect());
    }
    // Measured, even where Qt's own rule put the position on no line of its own.
    measured_[static_cast<std::size_t>(position)] = true;
    ++lines_measured_;
}
