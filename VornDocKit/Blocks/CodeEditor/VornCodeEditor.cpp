/*
 * Draws a read-only code well: a head band with glyph and chips, a body with an optional number
 * gutter beside a VornCode listing, and an optional source footnote, or a placard in place of all
 * that. VornCodeEditorStyle decides what is shown; rebuild() turns its answer into widgets,
 * throwing the previous ones away. The gutter and the listing are separate widgets that line up
 * only because both use the standard look's font and line pitch.
 */
#include "VornDocKit/Blocks/CodeEditor/VornCodeEditor.h"

#include "Platform/ViewKit/Shapes.h"
#include "VornDocKit/Blocks/Code/VornCode.h"
#include "VornDocKit/Primitives/VornDocAccessibleGroup.h"
#include "VornDocKit/Primitives/VornDocChip.h"
#include "VornDocKit/Primitives/VornDocChromeEmptyState.h"
#include "VornDocKit/Primitives/VornDocColorWord.h"
#include "VornDocKit/Primitives/VornDocInk.h"
#include "VornDocKit/Primitives/VornDocLineLimitedText.h"
#include "VornDocKit/Primitives/VornDocSymbolMark.h"
#include "VornDocKit/VornDocEnvironment.h"
#include "VornDocKit/VornDocTypography.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

namespace VornDocKit {

namespace EditorM = VornCodeEditorMetrics;
using Platform::ViewKit::Shape;

namespace {

// Layouts take whole numbers, and the cast drops any fraction: 7.5 becomes 7.
int editorPoints(double value) { return static_cast<int>(value); }

// The listing's own face in its standard look, so the numbers and the lines share one pitch.
QFont gutterFont() { return VornCodeStyle::resolve(VornDocReadingStyle::standard, false, false, 0).font(); }

// The well's card: the document card's colour in a rounded shape, unclipped, so the head band keeps its
// square corners over it. One element for assistive technologies, its parts reachable inside.
class CodeEditorCard final : public VornDocAccessibleGroup {
public:
    CodeEditorCard() : VornDocAccessibleGroup(Reading::container) { setObjectName(QStringLiteral("codeEditor.card")); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The colour is resolved on each paint, so a change of scheme needs a repaint and no
        // rebuild.
        Shape::rounded(EditorM::cornerRadius).fill(painter, QRectF(rect()), vornSecondaryBackground.resolve(this));
    }
};

// The head band, filled edge to edge with the inset colour.
class CodeEditorHead final : public QWidget {
public:
    CodeEditorHead() { setObjectName(QStringLiteral("codeEditor.head")); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), vornTertiaryBackground.resolve(this));
    }
};

// The two colours are passed as functions of the environment, not as fixed values, so the chip can
// ask again when its surroundings change.
VornDocChip* headChip(const QString& text, QFont font)
{
    VornDocChip::Look look{std::move(font), EditorM::chipPaddingHorizontal, EditorM::chipPaddingVertical,
                           [](const VornDocEnvironment& environment) {
                               return VornChromeColorStyle{VornChromeColorStyle::Source::of(VornChromeRole::docCard)}.resolve(environment);
                           },
                           [](const VornDocEnvironment& environment) { return inkColor(Ink::secondary, environment); },
                           EditorM::chipCornerRadius};
    return new VornDocChip(text, std::move(look));
}

} // namespace

VornCodeEditorGutter::VornCodeEditorGutter(QStringList numbers, QWidget* parent) : QWidget(parent), numbers_(std::move(numbers))
{
    setObjectName(QStringLiteral("codeEditor.gutter"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    repaintOnSchemeChange(this);
}

// Rows are one font height apart with no extra spacing, as in the standard look, whose lineSpacing
// is 0. With a height of 14 and an ascent of 11, index 2 lies 2 × 14 + 11 = 39 below the top
// inset.
double VornCodeEditorGutter::baseline(int index) const
{
    const QFontMetricsF metrics(gutterFont());
    return EditorM::gutterTopInset + index * metrics.height() + metrics.ascent();
}

QSize VornCodeEditorGutter::sizeHint() const
{
    const QFontMetricsF metrics(gutterFont());
    // Only the last number is measured, so it must be the widest, as it is when numbers count up
    // in a monospaced face. A wider one earlier would start left of the widget's edge. The empty
    // check matters because last() needs a non-empty list.
    const double widest = numbers_.isEmpty() ? 0 : metrics.horizontalAdvance(numbers_.last());
    return {static_cast<int>(std::ceil(widest)),
            static_cast<int>(std::ceil(EditorM::gutterTopInset + numbers_.size() * metrics.height()))};
}

void VornCodeEditorGutter::paintEvent(QPaintEvent* event)
{
    const QFont font = gutterFont();
    const QFontMetricsF metrics(font);
    QPainter painter(this);
    painter.setFont(font);
    painter.setPen(inkColor(Ink::tertiary, VornDocEnvironment::of(this)));
    // Only the numbers in the dirty band: a long body is a long column.
    const double pitch = metrics.height();
    // Rounding goes outwards, so partly exposed rows are included. With a height of 14 and a dirty
    // band from 100 to 199 below the inset, rows 7 to 15 are drawn. The clamps keep the range
    // inside the list; for an empty list last is -1 and the loop doesn't run.
    const int first = std::max(0, static_cast<int>(std::floor((event->rect().top() - EditorM::gutterTopInset) / pitch)));
    const int last = std::min(static_cast<int>(numbers_.size()) - 1,
                              static_cast<int>(std::ceil((event->rect().bottom() - EditorM::gutterTopInset) / pitch)));
    for (int index = first; index <= last; ++index) {
        // Right-aligned, so the 9 stands over the 0 of 10.
        const double x = width() - metrics.horizontalAdvance(numbers_[index]);
        painter.drawText(QPointF(x, baseline(index)), numbers_[index]);
    }
}

VornCodeEditor::VornCodeEditor(Props props, QWidget* parent) : QWidget(parent), props_(std::move(props))
{
    setObjectName(QStringLiteral("codeEditor"));
    layout_ = new QVBoxLayout(this);
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(editorPoints(EditorM::footnoteSpacing));
    rebuild();
    followScheme(this);
}

void VornCodeEditor::setProps(Props props)
{
    // Equal props keep the present widgets. Any difference replaces them all, so a selection in
    // the listing is lost and pointers kept to old children dangle.
    if (props == props_) return;
    props_ = std::move(props);
    rebuild();
}

void VornCodeEditor::rebuild()
{
    // takeAt() hands over the layout item but not its widget, so both are deleted, the widget
    // first because it is reached through the item. Deletion is immediate, so rebuild() must not
    // run from inside an event handler of one of these children.
    while (QLayoutItem* item = layout_->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    // These pointers now refer to deleted widgets. They are cleared before the branches because
    // each branch sets only some of them: the placard leaves the card parts null, and the chip,
    // gutter and footnote are optional.
    placard_ = card_ = head_ = nullptr;
    langChip_ = readOnlyChip_ = nullptr;
    gutter_ = nullptr;
    listing_ = nullptr;
    footnote_ = nullptr;
    const VornCodeEditorStyle resolved = style();

    // The placard stands alone: the early return skips the footnote too, even if there is a source
    // line.
    if (resolved.well == VornCodeEditorStyle::Well::placard) {
        auto* group = new VornDocAccessibleGroup(VornDocAccessibleGroup::Reading::combined, this);
        group->setObjectName(QStringLiteral("codeEditor.placard"));
        group->setAccessibleLabel(resolved.accessibilityLabel);
        auto* column = new QVBoxLayout(group);
        column->setContentsMargins(0, 0, 0, 0);
        column->addWidget(new VornDocChromeEmptyState(VornCodeEditorStyle::glyph(), VornCodeEditorStyle::heading(), resolved.detail, group));
        layout_->addWidget(group);
        placard_ = group;
        applyScheme(this);
        return;
    }

    // Card, head and body are created without a parent. Adding them to a layout gives them one, so
    // deleting the card in the next rebuild takes its contents along.
    auto* card = new CodeEditorCard;
    card->setAccessibleLabel(resolved.accessibilityLabel);
    card_ = card;
    auto* cardColumn = new QVBoxLayout(card);
    cardColumn->setContentsMargins(0, 0, 0, 0);
    cardColumn->setSpacing(0);

    head_ = new CodeEditorHead;
    auto* headRow = new QHBoxLayout(head_);
    headRow->setContentsMargins(editorPoints(EditorM::headPaddingHorizontal), editorPoints(EditorM::headPaddingVertical),
                                editorPoints(EditorM::headPaddingHorizontal), editorPoints(EditorM::headPaddingVertical));
    headRow->setSpacing(editorPoints(EditorM::headSpacing));
    const QFont caption = textStyleFont(TextStyle::caption);
    auto* glyph = new VornDocSymbolMark(VornCodeEditorStyle::glyph(), QFontMetricsF(caption).height(),
                                        [](const QWidget* mark) { return inkColor(Ink::secondary, VornDocEnvironment::of(mark)); });
    glyph->setObjectName(QStringLiteral("codeEditor.glyph"));
    headRow->addWidget(glyph, 0, Qt::AlignVCenter);
    if (resolved.langChip) {
        langChip_ = headChip(*resolved.langChip, textStyleMonoFont(TextStyle::caption));
        langChip_->setObjectName(QStringLiteral("codeEditor.lang"));
        headRow->addWidget(langChip_, 0, Qt::AlignVCenter);
    }
    // The stretch pushes the read-only chip to the far edge, whether or not there is a language
    // chip.
    headRow->addStretch(1);
    readOnlyChip_ = headChip(VornCodeEditorStyle::readOnly(), textStyleFont(TextStyle::caption2));
    readOnlyChip_->setObjectName(QStringLiteral("codeEditor.readOnly"));
    headRow->addWidget(readOnlyChip_, 0, Qt::AlignVCenter);
    cardColumn->addWidget(head_);

    auto* body = new QWidget;
    body->setObjectName(QStringLiteral("codeEditor.body"));
    auto* bodyRow = new QHBoxLayout(body);
    const int padding = editorPoints(EditorM::bodyPadding);
    bodyRow->setContentsMargins(padding, padding, padding, padding);
    bodyRow->setSpacing(editorPoints(EditorM::gutterSpacing));
    if (resolved.showsGutter) {
        gutter_ = new VornCodeEditorGutter(resolved.gutter);
        gutter_->setAccessibleName(QString());
        bodyRow->addWidget(gutter_, 0, Qt::AlignTop);
    }
    // The head's chip already names the language: the listing gets none, and always the standard look.
    listing_ = new VornCode({resolved.content, std::nullopt, std::nullopt, {}});
    // The gutter measures with the standard look's font, so in a dorIdu document a listing that
    // followed its surroundings, at 12.5 with 5 of line spacing, would drift away from its
    // numbers.
    setVornDocReadingStyle(listing_, VornDocReadingStyle::standard);
    // The listing takes all the width the gutter leaves. Both are aligned to the top, since
    // centring would shift them against each other when their heights differ.
    bodyRow->addWidget(listing_, 1, Qt::AlignTop);
    cardColumn->addWidget(body);
    layout_->addWidget(card);

    // Eliding in the middle keeps both the start and the end of a long source line readable.
    if (resolved.sourceLine) {
        footnote_ = new VornDocLineLimitedText(*resolved.sourceLine, VornDocTypography::monospaced(VornDocTypography::meta()), 1,
                                               Ink::tertiary, Qt::ElideMiddle);
        footnote_->setObjectName(QStringLiteral("codeEditor.footnote"));
        layout_->addWidget(footnote_);
    }
    // Comes last, as in the placard branch, when the new children are already in the widget tree.
    applyScheme(this);
}

} // namespace VornDocKit
