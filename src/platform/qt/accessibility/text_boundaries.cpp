#include "platform/qt/accessibility/text_boundaries.h"

#include <QTextBoundaryFinder>
#include <algorithm>
#include <vector>

namespace {

struct TextPiece {
    QString text;
    int start;
    int end;
};

// Where the pieces of `text` start, and its end: the text falls into the pieces between them.
std::vector<int> piece_edges(const QString& text, QAccessible::TextBoundaryType boundary) {
    const int size = static_cast<int>(text.size());
    std::vector<int> edges{0};
    const auto add_starts = [&](QTextBoundaryFinder::BoundaryType type, bool every_boundary) {
        QTextBoundaryFinder finder(type, text);
        for (qsizetype at = finder.toNextBoundary(); at > 0 && at < size;
             at = finder.toNextBoundary()) {
            if (every_boundary || finder.boundaryReasons() & QTextBoundaryFinder::StartOfItem) {
                edges.push_back(static_cast<int>(at));
            }
        }
    };
    switch (boundary) {
        case QAccessible::CharBoundary:
            add_starts(QTextBoundaryFinder::Grapheme, true);
            break;
        case QAccessible::WordBoundary:
            add_starts(QTextBoundaryFinder::Word, false);
            break;
        case QAccessible::SentenceBoundary:
            add_starts(QTextBoundaryFinder::Sentence, true);
            break;
        case QAccessible::LineBoundary:
        case QAccessible::ParagraphBoundary:
        case QAccessible::NoBoundary:
            break;
    }
    if (size > 0) edges.push_back(size);
    return edges;
}

TextPiece piece(const QString& text, const std::vector<int>& edges, std::size_t index) {
    return {text.mid(edges[index], edges[index + 1] - edges[index]), edges[index],
            edges[index + 1]};
}

TextPiece find_piece(const QString& text, int offset, QAccessible::TextBoundaryType boundary,
                     TextPosition position) {
    const int size = static_cast<int>(text.size());
    if (offset == -1) offset = size;
    if (offset < 0 || offset > size) return {QString(), -1, -1};

    const std::vector<int> edges = piece_edges(text, boundary);
    const std::size_t pieces = edges.size() - 1;
    // The piece holding the offset; at the end, the last piece, but for a character, nothing.
    const auto upper = std::upper_bound(edges.begin(), edges.end(), offset);
    std::size_t at = static_cast<std::size_t>(upper - edges.begin()) - 1;
    const bool past_last_character = offset == size && boundary == QAccessible::CharBoundary;
    if (offset == size) at = pieces == 0 || past_last_character ? pieces : pieces - 1;

    switch (position) {
        case TextPosition::at:
            return at < pieces ? piece(text, edges, at) : TextPiece{QString(), offset, offset};
        case TextPosition::before:
            return at > 0 ? piece(text, edges, at - 1) : TextPiece{QString(), 0, 0};
        case TextPosition::after:
            return at + 1 < pieces ? piece(text, edges, at + 1) : TextPiece{QString(), size, size};
    }
    return {QString(), -1, -1};
}

}  // namespace

QString text_piece(const QString& text, int offset, QAccessible::TextBoundaryType boundary,
                   TextPosition position, int* start, int* end) {
    TextPiece found = find_piece(text, offset, boundary, position);
    *start = found.start;
    *end = found.end;
    return found.text;
}

QString OneLineTextInterface::textBeforeOffset(int offset,
                                               QAccessible::TextBoundaryType boundaryType,
                                               int* startOffset, int* endOffset) const {
    return text_piece(text(0, characterCount()), offset, boundaryType, TextPosition::before,
                      startOffset, endOffset);
}

QString OneLineTextInterface::textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                           int* startOffset, int* endOffset) const {
    return text_piece(text(0, characterCount()), offset, boundaryType, TextPosition::at,
                      startOffset, endOffset);
}

QString OneLineTextInterface::textAfterOffset(int offset,
                                              QAccessible::TextBoundaryType boundaryType,
                                              int* startOffset, int* endOffset) const {
    return text_piece(text(0, characterCount()), offset, boundaryType, TextPosition::after,
                      startOffset, endOffset);
}
