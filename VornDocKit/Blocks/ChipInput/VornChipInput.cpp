#include "VornDocKit/Blocks/ChipInput/VornChipInput.h"

#include "Platform/ViewKit/Shapes.h"
#include "Platform/ViewKit/Symbols.h"
#include "VornDocKit/Primitives/VornDocInk.h"
#include "VornDocKit/Primitives/VornDocLineLimitedText.h"
#include "VornDocKit/Primitives/VornHandButton.h"
#include "VornDocKit/VornChrome.h"
#include "VornDocKit/VornDocEnvironment.h"
#include "VornDocKit/VornDocTypography.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <cmath>

namespace VornDocKit {

namespace ChipM = VornChipInputMetrics;
using Platform::ViewKit::Shape;

namespace {

QFont chipTextFont()
{
    QFont font = VornDocTypography::meta();
    font.setWeight(QFont::Medium);
    return font;
}

// One committed chip: its text and a close glyph in the accent, on the accent at low opacity in a
// capsule. Pressing it takes the chip off the line.
class ChipPill final : public VornHandButton {
public:
    explicit ChipPill(QWidget* parent) : VornHandButton(parent)
    {
        setObjectName(QStringLiteral("chipInput.chip"));
        setAccessibleDescription(VornChipInputStyle::chipHint());
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }
    void setChip(const QString& chip)
    {
        if (chip == text() && !accessibleName().isEmpty()) return;
        setText(chip);
        setAccessibleName(VornChipInputStyle::removeLabel(chip));
        updateGeometry();
        update();
    }
    QSize sizeHint() const override
    {
        const QFontMetricsF metrics(chipTextFont());
        const qreal width = metrics.horizontalAdvance(text()) + ChipM::chipLabelSpacing + ChipM::closeGlyphSize;
        const qreal height = std::max<qreal>(metrics.height(), ChipM::closeGlyphSize);
        return {int(std::ceil(width + 2 * ChipM::chipPaddingHorizontal)), int(std::ceil(height + 2 * ChipM::chipPaddingVertical))};
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const QColor accent = VornDocEnvironment::of(this).vornTheme.accent;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QColor fill = accent;
        fill.setAlphaF(float(ChipM::chipFillAlpha));
        Shape::capsule().fill(painter, QRectF(rect()), fill);
        const QRectF inside = QRectF(rect()).adjusted(ChipM::chipPaddingHorizontal, ChipM::chipPaddingVertical, -ChipM::chipPaddingHorizontal,
                                                      -ChipM::chipPaddingVertical);
        const QRectF glyph(inside.right() - ChipM::closeGlyphSize, inside.center().y() - ChipM::closeGlyphSize / 2, ChipM::closeGlyphSize,
                           ChipM::closeGlyphSize);
        const QRectF words = inside.adjusted(0, 0, -(ChipM::closeGlyphSize + ChipM::chipLabelSpacing), 0);
        painter.setFont(chipTextFont());
        painter.setPen(accent);
        painter.drawText(words, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                         QFontMetricsF(chipTextFont()).elidedText(text(), Qt::ElideRight, words.width()));
        Platform::ViewKit::Symbols::draw(painter, glyph, VornChipInputStyle::closeGlyph(), accent);
    }
};

// The add glyph: the accent while the draft would commit, the secondary colour (and disabled) otherwise.
// The pointing hand shows only over a live button.
class ChipAddButton final : public VornHandButton {
public:
    explicit ChipAddButton(QWidget* parent) : VornHandButton(parent)
    {
        setObjectName(QStringLiteral("chipInput.add"));
        setAccessibleName(VornChipInputStyle::addLabel());
        setAccessibleDescription(VornChipInputStyle::addHint());
        const int side = int(std::ceil(ChipM::addGlyphSize));
        setFixedSize(side, side);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const VornDocEnvironment environment = VornDocEnvironment::of(this);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        Platform::ViewKit::Symbols::draw(painter, QRectF(rect()), VornChipInputStyle::addGlyph(),
                                         isEnabled() ? environment.vornTheme.accent : inkColor(Ink::secondary, environment));
    }
};

// The well's ground: the card colour in the theme's control corners, no outline.
class ChipWell final : public QWidget {
public:
    explicit ChipWell(QWidget* parent) : QWidget(parent) { setObjectName(QStringLiteral("chipInput.well")); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        VornDocEnvironment::of(this).vornTheme.buttonShape().fill(
            painter, QRectF(rect()), VornChromeColorStyle{VornChromeColorStyle::Source::of(VornChromeRole::docCard)}.resolve(this));
    }
};

// The committed chips scroll sideways inside the well without indicators: as wide as the chips when
// there is room, narrower (scrolling) when there is not, as high as one pill.
class ChipStrip final : public QScrollArea {
public:
    explicit ChipStrip(QWidget* parent) : QScrollArea(parent)
    {
        setObjectName(QStringLiteral("chipInput.chips"));
        setFrameShape(QFrame::NoFrame);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setWidgetResizable(true);
        viewport()->setAutoFillBackground(false);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    }
    QSize sizeHint() const override { return widget() ? widget()->sizeHint() : QSize(); }
    QSize minimumSizeHint() const override { return {0, sizeHint().height()}; }
};

} // namespace

VornChipInput::VornChipInput(Props props, QWidget* parent) : QWidget(parent), props_(std::move(props)), committed_(props_.chips)
{
    setObjectName(QStringLiteral("chipInput"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(int(ChipM::spacing));

    label_ = new QLabel(this);
    label_->setObjectName(QStringLiteral("chipInput.label"));
    label_->setTextFormat(Qt::PlainText);
    QFont labelFont = VornDocTypography::meta();
    labelFont.setWeight(QFont::DemiBold);
    label_->setFont(labelFont);
    setInk(label_, Ink::secondary);
    column->addWidget(label_);

    well_ = new ChipWell(this);
    auto* row = new QHBoxLayout(well_);
    row->setContentsMargins(int(ChipM::fieldPaddingHorizontal), int(ChipM::fieldPaddingVertical), int(ChipM::fieldPaddingHorizontal),
                            int(ChipM::fieldPaddingVertical));
    row->setSpacing(int(ChipM::chipSpacing));
    strip_ = new ChipStrip(well_);
    stripRow_ = new QWidget;
    stripRow_->setAutoFillBackground(false);
    pillLayout_ = new QHBoxLayout(stripRow_);
    pillLayout_->setContentsMargins(0, 0, 0, 0);
    pillLayout_->setSpacing(int(ChipM::chipSpacing));
    pillLayout_->addStretch(1);
    strip_->setWidget(stripRow_);
    row->addWidget(strip_, 0, Qt::AlignVCenter);

    field_ = new QLineEdit(well_);
    field_->setObjectName(QStringLiteral("chipInput.field"));
    field_->setFrame(false);
    field_->setAttribute(Qt::WA_MacShowFocusRect, false);
    field_->setFont(VornDocTypography::body());
    field_->setTextMargins(0, 0, 0, 0);
    // The well draws the ground; the field only its text.
    QPalette clear = field_->palette();
    clear.setColor(QPalette::Base, Qt::transparent);
    field_->setPalette(clear);
    setInk(field_, Ink::primary);
    field_->setText(props_.initialDraft);
    // The typed entry keeps room beside however many chips there are.
    field_->setMinimumWidth(field_->fontMetrics().averageCharWidth() * 8);
    row->addWidget(field_, 1, Qt::AlignVCenter);

    add_ = new ChipAddButton(well_);
    row->addWidget(add_, 0, Qt::AlignVCenter);
    column->addWidget(well_);

    footnote_ = new VornDocLineLimitedText(QString(), VornDocTypography::monospaced(VornDocTypography::meta()), 1, Ink::tertiary,
                                           Qt::ElideMiddle, this);
    footnote_->setObjectName(QStringLiteral("chipInput.source"));
    column->addWidget(footnote_);

    connect(field_, &QLineEdit::textChanged, this, [this] { applyStyle(); });
    connect(field_, &QLineEdit::returnPressed, this, [this] { commitDraft(); });
    connect(add_, &QAbstractButton::clicked, this, [this] { commitDraft(); });
    syncPills();
    applyStyle();
    followScheme(this);
    repaintOnSchemeChange(this);
}

void VornChipInput::setProps(Props props)
{
    const bool reseeded = props.chips != props_.chips;
    const bool redrafted = props.initialDraft != props_.initialDraft;
    props_ = std::move(props);
    if (reseeded) {
        committed_ = props_.chips;
        syncPills();
    }
    if (redrafted) field_->setText(props_.initialDraft);
    applyStyle();
}

VornChipInputStyle VornChipInput::style() const
{
    return VornChipInputStyle::resolve(props_.label, props_.placeholder, props_.source, committed_, field_->text(), props_.onChangeAction,
                                       bool(props_.onChange));
}

QString VornChipInput::draft() const { return field_->text(); }

void VornChipInput::commitDraft()
{
    const QStringList next = VornChipInputStyle::committing(committed_, field_->text());
    // A refused draft (blank or repeated) stays in the field for the reader to mend.
    if (next.size() <= committed_.size()) return;
    committed_ = next;
    syncPills();
    field_->clear();
    applyStyle();
    if (QAbstractButton* last = pills_.isEmpty() ? nullptr : pills_.last()) {
        // Once the strip has laid the new pill out, bring it into view.
        QPointer<QAbstractButton> pill(last);
        QMetaObject::invokeMethod(
            strip_, [strip = strip_, pill] { if (pill) strip->ensureWidgetVisible(pill, 0, 0); }, Qt::QueuedConnection);
    }
    changed();
}

void VornChipInput::remove(qsizetype at)
{
    if (at < 0 || at >= committed_.size()) return;
    committed_.removeAt(at);
    syncPills();
    applyStyle();
    changed();
}

void VornChipInput::changed()
{
    // Last, from a copy: the host may rebuild the document, this view with it, while it hears the list.
    const OnChange onChange = props_.onChange;
    const QStringList chips = committed_;
    if (onChange) onChange(chips);
}

void VornChipInput::syncPills()
{
    // Pills are positions, not texts: the one pressed may be the one going, so spare pills leave from the
    // event loop rather than from inside their own click.
    while (pills_.size() > committed_.size()) {
        QAbstractButton* spare = pills_.takeLast();
        pillLayout_->removeWidget(spare);
        spare->hide();
        spare->deleteLater();
    }
    while (pills_.size() < committed_.size()) {
        auto* pill = new ChipPill(stripRow_);
        const qsizetype at = pills_.size();
        connect(pill, &QAbstractButton::clicked, this, [this, at] { remove(at); });
        pillLayout_->insertWidget(int(at), pill);
        // Shown now, not a turn later as Qt shows a child a shown layout takes: the row is sized
        // below with every pill in it, and a pill a stream added later stood outside it.
        pill->show();
        pills_ << pill;
    }
    for (qsizetype i = 0; i < pills_.size(); ++i) static_cast<ChipPill*>(pills_[i])->setChip(committed_[i]);
    applyScheme(stripRow_);
    stripRow_->adjustSize();
    strip_->updateGeometry();
}

void VornChipInput::applyStyle()
{
    const VornChipInputStyle resolved = style();
    label_->setVisible(resolved.showsLabel);
    label_->setText(resolved.label.value_or(QString()));
    strip_->setVisible(!resolved.isEmpty);
    field_->setPlaceholderText(resolved.placeholder);
    field_->setAccessibleName(resolved.label.value_or(resolved.placeholder));
    add_->setEnabled(resolved.canCommit);
    add_->update();
    footnote_->setVisible(resolved.showsSource);
    footnote_->setText(resolved.sourceDetail.value_or(QString()));
}

} // namespace VornDocKit
