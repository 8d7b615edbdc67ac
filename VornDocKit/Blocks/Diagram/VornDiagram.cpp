/*
 * Builds the diagram card as a widget tree: a head row made once in the constructor, and a body
 * that is thrown away and rebuilt whenever the inputs change. Props and the reading style are the
 * only state. style() resolves both into one set of decisions, and refresh() applies them to the
 * head and then makes a canvas, a raw source box or nothing. The constructor, setProps() and a
 * change of reading style all end in refresh(), so it is the one place where the look is set.
 * Painting adds only the rounded background behind the children.
 */
#include "VornDocKit/Blocks/Diagram/VornDiagram.h"

#include "Platform/ViewKit/Environment.h"
#include "Platform/ViewKit/Shapes.h"
#include "VornDocKit/Primitives/VornDocChip.h"
#include "VornDocKit/Primitives/VornDocColorWord.h"
#include "VornDocKit/Primitives/VornDocInk.h"
#include "VornDocKit/Primitives/VornDocSymbolMark.h"
#include "VornDocKit/VornDocEnvironment.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace VornDocKit {

namespace DiagramM = VornDiagramMetrics;
using Platform::ViewKit::Shape;

namespace {

// The raw source's box: the inset colour in the theme's chip shape behind the sideways scroller.
class DiagramRawBox final : public QScrollArea {
public:
    // The label keeps its own width because the scroller may not resize it, so a long source line
    // runs past the edge and scrolls instead of being squeezed.
    DiagramRawBox()
    {
        setObjectName(QStringLiteral("diagram.raw"));
        setFrameShape(QFrame::NoFrame);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setWidgetResizable(false);
        viewport()->setAutoFillBackground(false);
        setAutoFillBackground(false);
    }
    // A width of 0 keeps a long source line from widening the card. The height is the label's, or
    // 0 while no label is set.
    QSize sizeHint() const override { return {0, widget() ? widget()->sizeHint().height() : 0}; }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    // A scroll area receives its viewport's paint events here, so the painter has to open on
    // viewport() and not on the box itself.
    void paintEvent(QPaintEvent* event) override
    {
        QPainter painter(viewport());
        painter.setRenderHint(QPainter::Antialiasing);
        const VornDocEnvironment environment = VornDocEnvironment::of(this);
        Platform::ViewKit::Shape::rounded(environment.vornTheme.radiusChip).fill(painter, QRectF(viewport()->rect()), vornTertiaryBackground.resolve(environment));
        QScrollArea::paintEvent(event);
    }
};

} // namespace

VornDiagram::VornDiagram(Props props, QWidget* parent) : QWidget(parent), props_(std::move(props))
{
    setObjectName(QStringLiteral("diagram"));
    auto* column = new QVBoxLayout(this);
    const int pad = static_cast<int>(DiagramM::padding);
    column->setContentsMargins(pad, pad, pad, pad);
    column->setSpacing(static_cast<int>(DiagramM::spacing));
    auto* head = new QHBoxLayout;
    head->setContentsMargins(0, 0, 0, 0);
    head->setSpacing(static_cast<int>(DiagramM::headSpacing));
    glyph_ = new VornDocSymbolMark(QStringLiteral("rectangle.connected.to.line.below"), 12,
                                   [](const QWidget* mark) { return VornDocEnvironment::of(mark).vornTheme.accent; });
    // Plain text format keeps a title such as "<b>x</b>" as typed instead of being read as markup.
    title_ = new QLabel;
    title_->setObjectName(QStringLiteral("diagram.title"));
    title_->setTextFormat(Qt::PlainText);
    setInk(title_, Ink::primary);
    const auto accent = [](const VornDocEnvironment& environment) { return environment.vornTheme.accent; };
    // This look only lets the chip be constructed: refresh() replaces it, font included, before
    // the constructor ends.
    chip_ = new VornDocChip(QString(), {QFont(), DiagramM::chipPaddingHorizontal, DiagramM::chipPaddingVertical,
                                        [](const VornDocEnvironment& environment) {
                                            QColor fill = environment.vornTheme.accent;
                                            fill.setAlphaF(static_cast<float>(fill.alphaF() * DiagramM::chipAlpha));
                                            return fill;
                                        },
                                        accent, std::nullopt});
    chip_->setObjectName(QStringLiteral("diagram.chip"));
    head->addWidget(glyph_, 0, Qt::AlignVCenter);
    head->addWidget(title_, 0, Qt::AlignVCenter);
    // Keeps a gap between title and chip even when the stretch after it has shrunk to nothing.
    head->addSpacing(static_cast<int>(DiagramM::headSpacing));
    head->addStretch(1);
    head->addWidget(chip_, 0, Qt::AlignVCenter);
    column->addLayout(head);
    // The reading style must be known before refresh(), which resolves the fonts from it.
    reading_ = VornDocEnvironment::of(this).readingStyle;
    install();
    refresh();
    followScheme(this);
    repaintOnSchemeChange(this);
}

void VornDiagram::setProps(Props props)
{
    props_ = std::move(props);
    refresh();
}

// Resolved afresh on each call, so it can't go stale against props_ or reading_. For the canvas it
// tests only that a factory is set and doesn't run it.
VornDiagramStyle VornDiagram::style() const
{
    return VornDiagramStyle::resolve(props_.kind, props_.title, static_cast<bool>(props_.canvas), !props_.source.isEmpty(), reading_);
}

void VornDiagram::refresh()
{
    const VornDiagramStyle resolved = style();
    const QFont glyphFont = resolved.glyphFont();
    // The mark is a square with the side of the font's real pixel size, so it grows and shrinks
    // with the reading style.
    glyph_->setFixedSize(QFontInfo(glyphFont).pixelSize(), QFontInfo(glyphFont).pixelSize());
    title_->setFont(resolved.headFont());
    title_->setText(resolved.title);
    VornDocChip::Look look{resolved.chipFont(), DiagramM::chipPaddingHorizontal, DiagramM::chipPaddingVertical,
                           [](const VornDocEnvironment& environment) {
                               QColor fill = environment.vornTheme.accent;
                               // Multiplies the accent's own alpha instead of replacing it: an
                               // opaque accent gives 0.15, one at 0.5 gives 0.075.
                               fill.setAlphaF(static_cast<float>(fill.alphaF() * DiagramM::chipAlpha));
                               return fill;
                           },
                           [](const VornDocEnvironment& environment) { return environment.vornTheme.accent; }, std::nullopt};
    chip_->setLook(std::move(look));
    chip_->setText(props_.kind.toUpper());
    chip_->setVisible(resolved.showsKind);

    // The old body is deleted at once, so pointers taken earlier from canvas(), raw() or rawText()
    // are dead after a refresh. The scroll area owns its label, which is why rawText_ is only
    // cleared.
    delete canvas_;
    canvas_ = nullptr;
    delete raw_;
    raw_ = nullptr;
    rawText_ = nullptr;
    // The cast relies on the constructor having installed a QVBoxLayout on the card.
    auto* column = static_cast<QVBoxLayout*>(layout());
    if (resolved.body == VornDiagramStyle::Body::canvas) {
        // The widget is made without a parent and gets the card as its parent through the layout.
        // A factory that returns null leaves the body empty.
        canvas_ = props_.canvas(nullptr);
        if (canvas_) column->addWidget(canvas_);
    } else if (resolved.body == VornDiagramStyle::Body::raw) {
        raw_ = new DiagramRawBox;
        rawText_ = new QLabel(props_.source);
        rawText_->setObjectName(QStringLiteral("diagram.raw.text"));
        rawText_->setTextFormat(Qt::PlainText);
        rawText_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        rawText_->setFont(resolved.dslFont());
        const int inset = static_cast<int>(DiagramM::rawPadding);
        rawText_->setContentsMargins(inset, inset, inset, inset);
        setInk(rawText_, Ink::secondary);
        // The scroller doesn't resize its widget, so the label has to take its full size before it
        // is handed over.
        rawText_->adjustSize();
        raw_->setWidget(rawText_);
        // The scroller fills what it holds with the window colour: the box's own colour shows instead.
        rawText_->setAutoFillBackground(false);
        // All lines are shown at once: the box is as tall as the label and needs no vertical
        // scrolling.
        raw_->setFixedHeight(rawText_->sizeHint().height());
        column->addWidget(raw_);
    }
    applyScheme(this);
    updateGeometry();
    update();
}

// The event still goes on to QWidget after a refresh, so the usual handling isn't lost.
bool VornDiagram::event(QEvent* event)
{
    if (takesNewReadingStyle(event, this, reading_)) refresh();
    return QWidget::event(event);
}

void VornDiagram::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const VornDocEnvironment environment = VornDocEnvironment::of(this);
    Shape::rounded(environment.vornTheme.radiusCard).fill(painter, QRectF(rect()), vornSecondaryBackground.resolve(environment));
}

} // namespace VornDocKit
