/*
 * Answers text queries in characters over a text held in UTF-16. A query first brings the index of
 * character starts up to date from the control's current text, then settles its offsets against
 * the character count, cuts the text at the matching UTF-16 offsets and, for a boundary query,
 * turns the piece's edges back into characters. Unsendable characters are replaced last, on the
 * cut piece and one for one, so the offsets still fit. The free functions for insertions trim text
 * without splitting a character.
 */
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
    // An empty text keeps this one edge and so has no pieces; otherwise n pieces have n + 1 rising
    // edges.
    std::vector<int> edges{0};
    const auto add_starts = [&](QTextBoundaryFinder::BoundaryType type, bool every_boundary) {
        QTextBoundaryFinder finder(type, text);
        // The finder gives -1 when it runs out. The end is left out here because it is added once
        // below, for every kind of boundary.
        for (qsizetype at = finder.toNextBoundary(); at > 0 && at < size;
             at = finder.toNextBoundary()) {
            // The end of a word is a boundary too. Taking only the starts leaves the spaces with
            // the word before them: "ab cd" gives the edges 0, 3 and 5.
            if (every_boundary || finder.boundaryReasons() & QTextBoundaryFinder::StartOfItem) {
                edges.push_back(static_cast<int>(at));
            }
        }
    };
    switch (boundary) {
        // A piece can hold several characters: "e" with a combining accent is one grapheme, with
        // the edges 0 and 2.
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

// Needs index + 1 to be an edge; find_piece checks this before each call.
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
    // An offset on an edge belongs to the piece that starts there: with the edges 0, 3 and 5,
    // offset 3 gives piece 1. The first edge is 0, so the subtraction cannot wrap.
    std::size_t at = static_cast<std::size_t>(upper - edges.begin()) - 1;
    const bool past_last_character = offset == size && boundary == QAccessible::CharBoundary;
    // For a character, standing one past the last piece lets "before" find the last character: in
    // "ab" at offset 2, "b". Without pieces, pieces - 1 would wrap.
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

TextRange clamp_range(int start, int end, int size) {
    if (end == -1) end = size;
    start = std::clamp(start, 0, size);
    // The clamped start is the lower limit, which empties a reversed range: 5 to 2 in a size of 10
    // becomes 5 to 5.
    end = std::clamp(end, start, size);
    return {start, end};
}

int insert_position(int offset, int size) {
    if (offset == -1 || offset > size) return size;
    return std::max(offset, 0);
}

QString accessible_text(QStringView text) {
    QString out = text.toString();
    for (qsizetype i = 0; i < out.size(); ++i) {
        const QChar c = out.at(i);
        if (c.isNull()) {
            out[i] = QChar(0x2400);
        } else if (c.isHighSurrogate() && i + 1 < out.size() && out.at(i + 1).isLowSurrogate()) {
            // Steps over the low half, which the next round would otherwise take for a lone
            // surrogate.
            ++i;
        } else if (c.isSurrogate()) {
            out[i] = QChar::ReplacementCharacter;
        }
    }
    return out;
}

QString bridge_inserted_text(const QString& text) {
    const qsizetype nul = text.indexOf(QChar(0));
    QString sent = nul < 0 ? text : text.left(nul);
    if (!sent.isEmpty() && sent.back().isHighSurrogate()) sent.chop(1);
    return sent;
}

AtspiInsertion atspi_insertion(std::string_view text, int length) {
    std::size_t keep =
        length < 0 ? text.size() : std::min(static_cast<std::size_t>(length), text.size());
    // Back to the start of a character: never half of one.
    while (keep > 0 && keep < text.size() &&
           (static_cast<unsigned char>(text[keep]) & 0xC0U) == 0x80U) {
        // UTF-8 continuation bytes have 10 as their top bits. A two-byte character cut at length 1
        // goes back to 0, so nothing is kept.
        --keep;
    }
    std::string kept(text.substr(0, keep));
    const auto units = QString::fromUtf8(kept.data(), static_cast<qsizetype>(kept.size())).size();
    return {std::move(kept), static_cast<int>(units)};
}

QString fitted_text(const QString& text, qsizetype room) {
    if (room >= text.size()) return text;
    // With the check above, this keeps the index room - 1 inside the text.
    if (room <= 0) return {};
    // A high surrogate at the cut would lose its low half.
    if (text.at(room - 1).isHighSurrogate()) --room;
    return text.left(room);
}

QString text_piece(const QString& text, int offset, QAccessible::TextBoundaryType boundary,
                   TextPosition position, int* start, int* end) {
    TextPiece found = find_piece(text, offset, boundary, position);
    *start = found.start;
    *end = found.end;
    return found.text;
}

void CodePointIndex::update(const QString& text) {
    // Holding text_ keeps the data shared, so an edit elsewhere has to detach first: shared data
    // of the same size is the same text.
    if (built_ && text.isSharedWith(text_) && text.size() == text_.size()) return;
    text_ = text;
    built_ = true;
    // Cleared before the early return below, since an empty table means that characters and units
    // agree.
    starts_.clear();
    const auto paired = [&](qsizetype i) {
        return text.at(i).isHighSurrogate() && i + 1 < text.size() &&
               text.at(i + 1).isLowSurrogate();
    };
    qsizetype first_pair = -1;
    for (qsizetype i = 0; i < text.size() && first_pair < 0; ++i) {
        if (paired(i)) first_pair = i;
    }
    if (first_pair < 0) return;
    starts_.reserve(static_cast<std::size_t>(text.size()) + 1);
    // For the units a, high, low, b the starts are 0, 1 and 3, and the end is 4. A lone surrogate
    // takes one step, as a character of its own.
    for (qsizetype i = 0; i < text.size(); i += paired(i) ? 2 : 1) starts_.push_back(i);
    starts_.push_back(text.size());
}

int CodePointIndex::count() const {
    return starts_.empty() ? static_cast<int>(text_.size()) : static_cast<int>(starts_.size()) - 1;
}

qsizetype CodePointIndex::utf16(int offset) const {
    offset = std::clamp(offset, 0, count());
    // The table's last entry is the end, so an offset equal to count() is valid too.
    return starts_.empty() ? offset : starts_[static_cast<std::size_t>(offset)];
}

int CodePointIndex::character(qsizetype unit) const {
    unit = std::clamp<qsizetype>(unit, 0, text_.size());
    if (starts_.empty()) return static_cast<int>(unit);
    // Takes the last start not past the unit: with the starts 0, 1, 3 and 4, unit 2, a low half,
    // gives character 1.
    const auto after = std::upper_bound(starts_.begin(), starts_.end(), unit);
    return static_cast<int>(after - starts_.begin()) - 1;
}

const CodePointIndex& OneLineTextInterface::characters() const {
    characters_.update(whole_text());
    return characters_;
}

std::pair<qsizetype, qsizetype> OneLineTextInterface::utf16_range(int start, int end) const {
    const CodePointIndex& index = characters();
    const TextRange range = clamp_range(start, end, index.count());
    return {index.utf16(range.start), index.utf16(range.end)};
}

QString OneLineTextInterface::text(int startOffset, int endOffset) const {
    const auto [start, end] = utf16_range(startOffset, endOffset);
    // The range must lie inside the text sliced here, so whole_text has to give the same text for
    // both calls.
    return accessible_text(QStringView(characters().text()).sliced(start, end - start));
}

int OneLineTextInterface::characterCount() const {
    return characters().count();
}

QString OneLineTextInterface::piece(int offset, QAccessible::TextBoundaryType boundary,
                                    TextPosition position, int* start, int* end) const {
    const CodePointIndex& index = characters();
    const int count = index.count();
    if (offset == -1) offset = count;
    // Checked before the conversion, because utf16 would clamp such an offset to an end and answer
    // for the wrong place.
    if (offset < 0 || offset > count) {
        *start = *end = -1;
        return {};
    }
    int from = 0;
    int to = 0;
    // The edges come back in UTF-16 units. A negative one is passed on as -1, since character
    // would clamp it to 0.
    const QString found = text_piece(index.text(), static_cast<int>(index.utf16(offset)), boundary,
                                     position, &from, &to);
    *start = from < 0 ? -1 : index.character(from);
    *end = to < 0 ? -1 : index.character(to);
    return accessible_text(found);
}

QString OneLineTextInterface::textBeforeOffset(int offset,
                                               QAccessible::TextBoundaryType boundaryType,
                                               int* startOffset, int* endOffset) const {
    return piece(offset, boundaryType, TextPosition::before, startOffset, endOffset);
}

QString OneLineTextInterface::textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                           int* startOffset, int* endOffset) const {
    return piece(offset, boundaryType, TextPosition::at, startOffset, endOffset);
}

QString OneLineTextInterface::textAfterOffset(int offset,
                                              QAccessible::TextBoundaryType boundaryType,
                                              int* startOffset, int* endOffset) const {
    return piece(offset, boundaryType, TextPosition::after, startOffset, endOffset);
}
