/*
 * Lays out, paints and operates the accordion. VornFaq owns the rows, the set of open keys and the
 * parsed answers; VornFaqList reads them in layOut() and turns them into a flat list of items that
 * painting, hovering and pressing refer to by index. A press on a question goes back to
 * VornFaq::toggle(), which changes the open set and tells the list its contents changed. Shaped
 * text is kept apart from the item positions, so it outlives a toggle, but it must be dropped
 * whenever the rows themselves change.
 */
#include "VornDocKit/Blocks/Faq/VornFaq.h"

#include "Platform/ViewKit/Shapes.h"
#include "Platform/ViewKit/Symbols.h"
#include "VornDocKit/Blocks/Markdown/VornDocProseText.h"
#include "VornDocKit/Primitives/VornDocColorWord.h"
#include "VornDocKit/Primitives/VornDocHrefActivation.h"
#include "VornDocKit/Primitives/VornDocInk.h"
#include "VornDocKit/Primitives/VornDocPaintedLinks.h"
#include "VornDocKit/Primitives/VornDocWrappedLayout.h"
#include "VornDocKit/VornDocEnvironment.h"
#include "VornDocKit/VornDocTypography.h"

#include <QPaintEvent>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <deque>
#include <unordered_map>

namespace VornDocKit {

namespace FaqM = VornFaqMetrics;

namespace {

// What each item of the rows is, for painting.
// The indicator's part says which way it points, so drawing it needs no look-up of its row.
enum FaqPart : int { questionLine, questionText, closedIndicator, openIndicator, answerText, answerLink, rule };

} // namespace

// Every row's question shaped at one width, and each answer shaped there once its row opened: a toggle
// moves the rows under it but changes no text's lines, so the layout after it shapes at most the answer
// that opened instead of every question again.
struct VornFaqList::Shaped {
    int width = 0;
    QFont questionFont;
    QFont answerFont;
    // Part of the key because the colour is handed to the answer's text when it is prepared; a new
    // palette therefore needs newly shaped answers.
    QColor link;
    // By row.
    std::deque<QTextLayout> questions;
    // Grows in step with the questions, so the same index in both belongs to the same row.
    std::vector<double> questionHeights;
    struct Answer {
        QTextLayout text;
        double height = 0;
        std::vector<VornDocLinkPiece> links;
    };
    // Holds only rows that have been open at this width. An answer stays here after its row
    // closes, so opening it again shapes nothing.
    std::unordered_map<qsizetype, std::unique_ptr<Answer>> answers;
};

class VornFaqList::Layout final : public VornDocPaintedLayout {
public:
    std::vector<RowItems> rows;
    // The texts the items draw live here.
    std::shared_ptr<const Shaped> shaped;
};

VornFaqList::VornFaqList(VornFaq* faq) : VornDocPaintedView(faq), faq_(faq)
{
    setObjectName(QStringLiteral("vorndoc.faq.rows"));
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // Wrapped text gets taller as the view gets narrower, so the height has to be asked for by
    // width.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    repaintOnSchemeChange(this);
}

// Looks for a set that matches on width, both fonts and link colour, and starts an empty one if
// there is none. The set comes back unfilled: layOut() adds the questions and answers as it
// reaches them.
std::shared_ptr<VornFaqList::Shaped> VornFaqList::shapedAt(int width, const QFont& question, const QFont& answer, const QColor& link) const
{
    auto found = std::find_if(shaped_.begin(), shaped_.end(), [&](const std::shared_ptr<Shaped>& kept) {
        return kept && kept->width == width && kept->questionFont == question && kept->answerFont == answer && kept->link == link;
    });
    if (found == shaped_.end()) {
        // Overwriting the last slot cannot pull text from under a layout still in use, because
        // each layout holds its own shared pointer to its set.
        found = shaped_.end() - 1;
        *found = std::make_shared<Shaped>();
        (*found)->width = width;
        (*found)->questionFont = question;
        (*found)->answerFont = answer;
        (*found)->link = link;
    }
    // The most recently used first, so a new width replaces the one least recently used.
    std::rotate(shaped_.begin(), found, found + 1);
    return shaped_.front();
}

void VornFaqList::rowsChanged()
{
    // The words are not part of a set's key, so a set left here would match on width and fonts and
    // draw the old questions. It has to go before the contents are announced as changed.
    shaped_.fill(nullptr);
    contentsChanged();
}

// The cast holds because layOut() is what builds this view's layouts, and it returns a Layout.
const VornFaqList::Layout& VornFaqList::rows() const { return static_cast<const Layout&>(laidOut()); }

qsizetype VornFaqList::rowCount() const { return qsizetype(rows().rows.size()); }

QRectF VornFaqList::questionRect(qsizetype row) const
{
    const Layout& layout = rows();
    if (row < 0 || row >= qsizetype(layout.rows.size())) return {};
    return layout.items[size_t(layout.rows[size_t(row)].question)].rect;
}

QRectF VornFaqList::answerRect(qsizetype row) const
{
    const Layout& layout = rows();
    // A closed row has no answer item and keeps the index -1, so it gives an empty rect just as a
    // row out of range does.
    if (row < 0 || row >= qsizetype(layout.rows.size()) || layout.rows[size_t(row)].answer < 0) return {};
    return layout.items[size_t(layout.rows[size_t(row)].answer)].rect;
}

QList<QRectF> VornFaqList::ruleRects() const
{
    const Layout& layout = rows();
    QList<QRectF> rules;
    for (const RowItems& row : layout.rows)
        if (row.rule >= 0) rules << layout.items[size_t(row.rule)].rect;
    return rules;
}

QString VornFaqList::indicatorSymbol(qsizetype row) const
{
    const Layout& layout = rows();
    if (row < 0 || row >= qsizetype(layout.rows.size())) return {};
    return layout.rows[size_t(row)].open ? QStringLiteral("chevron.down") : QStringLiteral("chevron.right");
}

qsizetype VornFaqList::hoveredRow() const
{
    const Layout& layout = rows();
    const qsizetype item = hoveredItem();
    for (qsizetype row = 0; row < qsizetype(layout.rows.size()); ++row)
        if (layout.rows[size_t(row)].question == item) return row;
    return -1;
}

// Walks the rows from top to bottom with y as the running offset. Each row appends its question
// line, words and indicator, then the answer and its links if it is open, then a rule if the style
// asks for one, and RowItems records where these landed. Positions are worked out afresh on each
// call, while line breaking is reused from the shaped set for this width.
std::unique_ptr<VornDocPaintedLayout> VornFaqList::layOut(int width) const
{
    auto layout = std::make_unique<Layout>();
    const VornFaqStyle resolved = faq_->style();
    const QFont questionFont = textStyleFont(TextStyle::subheadline, QFont::DemiBold).resolve(font());
    const QFont answerFont = textStyleFont(TextStyle::footnote);
    const QColor link = palette().color(QPalette::Link);
    const std::shared_ptr<Shaped> shaped = shapedAt(width, questionFont, answerFont, link);
    layout->shaped = shaped;
    // The question's words wrap beside the indicator and its gap.
    const double textWidth = std::max(1.0, width - FaqM::indicatorSide - FaqM::indicatorSpacing);
    const int questionLineHeight = QFontMetrics(questionFont).height();
    const int indicatorPixels = static_cast<int>(std::ceil(FaqM::indicatorSide));
    double y = 0;
    for (qsizetype index = 0; index < faq_->props_.items.size(); ++index) {
        const VornFaqItem& entry = faq_->props_.items[index];
        const QString key = faq_->rowKey(index);
        const bool open = faq_->isExpanded(key);
        RowItems row;
        row.open = open;
        // True only the first time a set meets this row. Rows are visited from 0 upwards, so the
        // first pass appends them in order and later passes at the same width find them all
        // present.
        if (qsizetype(shaped->questions.size()) == index) {
            // The question is shown as written: no markup is read in it.
            QTextLayout& shapedWords = shaped->questions.emplace_back(withLineSeparators(entry.question), questionFont);
            shaped->questionHeights.push_back(layOutWrapped(shapedWords, textWidth));
        }
        const QTextLayout& words = shaped->questions[size_t(index)];
        const double textHeight = shaped->questionHeights[size_t(index)];
        const double wordsBox = std::ceil(textHeight);
        // The taller of words and indicator sets the row. Words 17.4 high take a box of 18; beside
        // an indicator of 12 the content is 18, and the line is 18 plus the padding above and
        // below.
        const double content = std::max<double>(wordsBox, indicatorPixels);
        const double lineHeight = FaqM::questionPaddingVertical * 2 + content;

        // The size before appending is the index the new item will get. Each item reference below
        // is finished with before the next append, which may move the items.
        row.question = qsizetype(layout->items.size());
        VornDocPaintedItem& line = layout->items.emplace_back();
        line.part = questionLine;
        line.rect = QRectF(0, y, width, lineHeight);
        line.role = QAccessible::Button;
        line.name = entry.question;
        line.description = VornFaqStyle::hint(open);
        line.pressable = true;

        VornDocPaintedItem& text = layout->items.emplace_back();
        text.part = questionText;
        // Centred in its box by whole-pixel line heights, as a label sets its words.
        const double offset = std::max(0.0, (wordsBox - words.lineCount() * questionLineHeight) / 2);
        text.rect = QRectF(0, y + FaqM::questionPaddingVertical + (content - wordsBox) / 2 + offset, textWidth, textHeight);
        // Only a pointer is kept. It stays good because the layout shares ownership of the shaped
        // set, and appending to a deque does not move the elements already in it.
        text.text = &words;

        row.indicator = qsizetype(layout->items.size());
        VornDocPaintedItem& mark = layout->items.emplace_back();
        mark.part = open ? openIndicator : closedIndicator;
        // Rounded down so the centring adds no half pixel: content of 19 with an indicator of 12
        // gives 3, not 3.5.
        mark.rect = QRectF(width - indicatorPixels, y + FaqM::questionPaddingVertical + std::floor((content - indicatorPixels) / 2), indicatorPixels,
                           indicatorPixels);
        y += lineHeight;

        if (open) {
            // The parsed answer is kept by row key in VornFaq, apart from the shaped one kept by
            // width, so a resize breaks the lines again without reading the Markdown again.
            const auto kept = faq_->answers_.find(key);
            const VornDocAttributedText& said =
                kept != faq_->answers_.end() ? *kept : *faq_->answers_.insert(key, VornFaq::attributedAnswer(entry.answer));
            // Indexing the map creates a null entry for a row first opened at this width, and the
            // test below then shapes it once.
            std::unique_ptr<Shaped::Answer>& answer = shaped->answers[index];
            if (!answer) {
                answer = std::make_unique<Shaped::Answer>();
                answer->text.setFont(answerFont);
                VornDocProseText::prepareLayout(answer->text, said, answerFont, Qt::AlignLeft, link);
                answer->height = layOutWrapped(answer->text, width);
                // Each link's words, line by line, press through the link rule (placed from the answer's top-left).
                answer->links = linkPieces(answer->text, said, QPointF());
            }
            const QPointF origin(0, y + FaqM::answerPaddingTop);
            row.answer = qsizetype(layout->items.size());
            VornDocPaintedItem& body = layout->items.emplace_back();
            body.part = answerText;
            body.rect = QRectF(origin, QSizeF(width, answer->height));
            body.text = &answer->text;
            body.role = QAccessible::StaticText;
            body.name = said.text;
            for (const VornDocLinkPiece& piece : answer->links) {
                VornDocPaintedItem& hit = layout->items.emplace_back();
                hit.part = answerLink;
                // The kept pieces are measured from the answer's own corner, so they stay right
                // when rows above open or close; only this shift changes.
                hit.rect = piece.rect.translated(origin);
                hit.role = QAccessible::Link;
                hit.name = said.text.mid(piece.start, piece.length);
                hit.description = VornDocHrefActivation::hint(piece.href);
                hit.href = piece.href;
            }
            y += FaqM::answerPaddingTop + std::ceil(answer->height) + FaqM::answerPaddingBottom;
        }
        if (resolved.showsRule(index)) {
            row.rule = qsizetype(layout->items.size());
            VornDocPaintedItem& hairline = layout->items.emplace_back();
            hairline.part = rule;
            hairline.rect = QRectF(0, y, width, 1);
            // The rule takes up a pixel of its own, so the next row starts below it and does not
            // paint over it.
            y += 1;
        }
        layout->rows.push_back(row);
    }
    layout->height = static_cast<int>(std::ceil(y));
    return layout;
}

// Question lines and answer links fall to the default and draw nothing: they are areas to press,
// and their words are drawn by the text items.
void VornFaqList::paintItem(QPainter& painter, const VornDocPaintedLayout& layout, qsizetype index, ItemState) const
{
    const VornDocPaintedItem& item = layout.items[size_t(index)];
    const VornDocEnvironment environment = VornDocEnvironment::of(this);
    switch (item.part) {
    case questionText:
        painter.setPen(inkColor(Ink::primary, environment));
        item.text->draw(&painter, item.rect.topLeft());
        break;
    case closedIndicator:
    case openIndicator:
        Platform::ViewKit::Symbols::draw(painter, item.rect, item.part == openIndicator ? QStringLiteral("chevron.down") : QStringLiteral("chevron.right"),
                                         inkColor(Ink::secondary, environment));
        break;
    case answerText:
        painter.setPen(VornDocProseText::inkColor(VornDocProseText::Ink::secondary, environment));
        item.text->draw(&painter, item.rect.topLeft());
        break;
    case rule: painter.fillRect(item.rect, vornSeparator.resolve(this)); break;
    default: break;
    }
}

void VornFaqList::pressItem(const VornDocPaintedLayout& layout, qsizetype index)
{
    const VornDocPaintedItem& item = layout.items[size_t(index)];
    // Anything but a question line, links among them, is left to the base view.
    if (item.part != questionLine) return VornDocPaintedView::pressItem(layout, index);
    const Layout& rowsLayout = static_cast<const Layout&>(layout);
    // The item index is matched back to its row to find the key. Toggling marks the contents as
    // changed, so the function returns at once and does not read this layout again.
    for (qsizetype row = 0; row < qsizetype(rowsLayout.rows.size()); ++row)
        if (rowsLayout.rows[size_t(row)].question == index) return faq_->toggle(faq_->rowKey(row));
}

VornFaq::VornFaq(Props props, QWidget* parent) : VornDocCollapsingView(parent), props_(std::move(props))
{
    setObjectName(QStringLiteral("vorndoc.faq"));
    auto* column = new QVBoxLayout(this);
    const int side = static_cast<int>(FaqM::paddingHorizontal);
    // The side padding belongs to the card, so the list is laid out at the card's width less both
    // sides. The vertical padding is part of the rows, which keeps it inside the area that
    // presses.
    column->setContentsMargins(side, 0, side, 0);
    column->setSpacing(0);
    list_ = new VornFaqList(this);
    column->addWidget(list_);
    followScheme(this);
    repaintOnSchemeChange(this);
    followContent();
}

// Order matters: rowKey() reads props_, so the new rows must be in place before the open keys are
// checked, and the list is told last because its next layout reads the rows, the open set and the
// answers. Equal props return early and keep all the shaped text.
void VornFaq::setProps(Props props)
{
    if (props == props_) return;
    props_ = std::move(props);
    // A key holds the position and question but not the answer, so a kept entry could show the old
    // answer under an unchanged question.
    answers_.clear();
    // Rows no longer there forget that they were open.
    QSet<QString> kept;
    for (qsizetype i = 0; i < props_.items.size(); ++i)
        if (expanded_.contains(rowKey(i))) kept.insert(rowKey(i));
    // A question that moves from row 0 to row 1 gets a new key and so closes. Rows closed this way
    // do not emit expandedChanged.
    expanded_ = kept;
    list_->rowsChanged();
    followContent();
    updateGeometry();
}

VornDocAttributedText VornFaq::attributedAnswer(const QString& answer) { return VornDocProseText::reflowedInline(answer); }

std::optional<QString> VornFaq::hovered() const
{
    const qsizetype row = list_->hoveredRow();
    if (row < 0) return std::nullopt;
    return rowKey(row);
}

// Gives nothing for a closed row or an index out of range. If the row is open but not yet laid
// out, the answer is parsed for this call and not stored.
std::optional<VornDocAttributedText> VornFaq::answer(qsizetype index) const
{
    if (index < 0 || index >= props_.items.size() || !isExpanded(rowKey(index))) return std::nullopt;
    const auto kept = answers_.find(rowKey(index));
    if (kept != answers_.end()) return *kept;
    return attributedAnswer(props_.items[index].answer);
}

void VornFaq::setExpanded(const QString& key, bool expanded)
{
    // Asking for the state a row already has does nothing, so no layout is redone and no signal
    // goes out.
    if (expanded == expanded_.contains(key)) return;
    qsizetype row = -1;
    for (qsizetype i = 0; i < props_.items.size() && row < 0; ++i)
        if (rowKey(i) == key) row = i;
    // A key that matches no present row is ignored, which keeps stale keys out of the open set.
    if (row < 0) return;
    if (expanded) expanded_.insert(key);
    else expanded_.remove(key);
    list_->contentsChanged();
    updateGeometry();
    // Emitted last, so a handler that asks isExpanded() or answer() sees the new state.
    emit expandedChanged(key, expanded);
}

void VornFaq::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor ground = vornSecondaryBackground.resolve(this);
    // Fills only the rounded ground; the words, indicators and rules are painted by the child list
    // on top of it.
    Platform::ViewKit::Shape::rounded(FaqM::cornerRadius).fill(painter, QRectF(rect()), ground);
}

} // namespace VornDocKit
