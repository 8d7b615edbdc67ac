/*
 * Builds and paints the AI context card. The constructor and setProps store the props, then
 * refresh resolves them into a style, discards the old child widgets and builds either the placard
 * alone or a header, a ledger and an optional note. paintEvent draws the ground and border behind
 * those children, and reads placard_ to tell which of the two arms is showing.
 */
#include "VornDocKit/Blocks/AiContext/VornAiContext.h"

#include "Platform/ViewKit/AccessibleControl.h"
#include "Platform/ViewKit/Shapes.h"
#include "VornDocKit/Blocks/Markdown/MarkdownBlockView.h"
#include "VornDocKit/Primitives/VornDocChromeEmptyState.h"
#include "VornDocKit/Primitives/VornDocColorWord.h"
#include "VornDocKit/Primitives/VornDocInk.h"
#include "VornDocKit/VornDocEnvironment.h"
#include "VornDocKit/VornDocIconResolver.h"
#include "VornDocKit/VornDocTypography.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace VornDocKit {

namespace AiContextM = VornAiContextMetrics;

namespace {

// The header speaks for the whole card: one element with the card's facts as its label.
class AiContextHeader final : public QWidget, public Platform::ViewKit::AccessibleControl {
public:
    // The glyph and title are made without a parent; adding them to the row, already installed on
    // this widget, gives them one. The label is fixed here, since refresh makes a new header when
    // the facts change.
    explicit AiContextHeader(QString label) : label_(std::move(label))
    {
        setObjectName(QStringLiteral("aiContext.header"));
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(static_cast<int>(AiContextM::headSpacing));
        auto* glyph = new VornDocGlyphView(VornAiContextStyle::glyph(), AiContextM::glyphSize, QFont::Medium);
        setInk(glyph, Ink::secondary);
        row->addWidget(glyph, 0, Qt::AlignVCenter);
        auto* title = new QLabel(VornAiContextStyle::title());
        QFont font = VornDocTypography::meta();
        font.setWeight(QFont::DemiBold);
        title->setFont(font);
        setInk(title, Ink::secondary);
        row->addWidget(title, 0, Qt::AlignVCenter);
        row->addStretch(1);
        install();
    }
    QAccessible::Role accessibleRole() const override { return QAccessible::StaticText; }
    QString accessibleLabel() const override { return label_; }

private:
    QString label_;
};

} // namespace

VornAiContext::VornAiContext(Props props, QWidget* parent) : QWidget(parent), props_(std::move(props))
{
    setObjectName(QStringLiteral("aiContext"));
    // The column must be in place before refresh runs, because refresh casts layout() to it and
    // fills it.
    auto* column = new QVBoxLayout(this);
    column->setSpacing(static_cast<int>(AiContextM::spacing));
    refresh();
    followScheme(this);
    repaintOnSchemeChange(this);
}

VornAiContext::VornAiContext(QWidget* parent) : VornAiContext(Props{}, parent) {}

void VornAiContext::setProps(Props props)
{
    // Equal props keep the existing children. Any other value replaces them, so pointers taken
    // earlier from header(), ledger(), note() or placard() no longer hold afterwards.
    if (props == props_) return;
    props_ = std::move(props);
    refresh();
}

void VornAiContext::refresh()
{
    const VornAiContextStyle resolved = style();
    // Deleting a part also takes it out of the column, and deleting a null one does nothing, so
    // the first build can run this too. The pointers are cleared next because only one arm is
    // filled in again.
    for (QWidget* part : std::initializer_list<QWidget*>{header_, ledger_, note_, placard_}) delete part;
    header_ = nullptr;
    ledger_ = nullptr;
    note_ = nullptr;
    placard_ = nullptr;
    auto* column = static_cast<QVBoxLayout*>(layout());
    if (resolved.isEmpty) {
        column->setContentsMargins(0, 0, 0, 0);
        placard_ = new VornDocChromeEmptyState(VornAiContextStyle::headSymbol(), VornAiContextStyle::title(),
                                               VornAiContextStyle::emptyDetail(), this);
        column->addWidget(placard_);
        update();
        return;
    }
    const int padding = static_cast<int>(AiContextM::padding);
    column->setContentsMargins(padding, padding, padding, padding);
    header_ = new AiContextHeader(resolved.accessibilityLabel);
    column->addWidget(header_);
    ledger_ = new VornDocPropertiesLedger(resolved.rows, AiContextM::keyWidth, AiContextM::rowSpacing, AiContextM::columnSpacing);
    ledger_->setObjectName(QStringLiteral("aiContext.ledger"));
    column->addWidget(ledger_);
    if (resolved.hasNote) {
        // The environment is looked up from the card, as the note has no parent until it joins the
        // column.
        note_ = new MarkdownBlockView(props_.content, VornDocEnvironment::of(this));
        note_->setObjectName(QStringLiteral("aiContext.note"));
        column->addWidget(note_);
    }
    applyScheme(this);
    update();
}

void VornAiContext::paintEvent(QPaintEvent*)
{
    // The placard arm gets no card ground or border, matching the zero margins refresh gives it.
    if (placard_) return;
    const VornTheme theme = VornDocEnvironment::of(this).vornTheme;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const Platform::ViewKit::Shape card = theme.cardShape();
    card.fill(painter, QRectF(rect()), vornTertiaryBackground.resolve(this));
    card.strokeInside(painter, QRectF(rect()), vornSeparator.resolve(this), theme.borderW);
}

} // namespace VornDocKit
