/*
 * Draws a list of references as a card of lines, or a placard when the resolved style is empty.
 * Props go through style() into drawn_, and rebuild() replaces the child widgets from it, while
 * paintEvent reads the same drawn_ to decide whether a card belongs behind them. A click or key on
 * a live label is queued, then runs a closure that looks up onOpen in the card's current props.
 * The by-index getters find parts by object name, so they must stay in step with the names set
 * during a rebuild.
 */
#include "VornDocKit/Blocks/Related/VornRelated.h"

#include "Platform/ViewKit/AccessibleControl.h"
#include "Platform/ViewKit/Shapes.h"
#include "VornDocKit/Primitives/VornDocChromeEmptyState.h"
#include "VornDocKit/Primitives/VornDocInk.h"
#include "VornDocKit/Primitives/VornDocLineLimitedText.h"
#include "VornDocKit/Primitives/VornDocSymbolMark.h"
#include "VornDocKit/Primitives/VornPointingHand.h"
#include "VornDocKit/VornChrome.h"
#include "VornDocKit/VornDocEnvironment.h"
#include "VornDocKit/VornDocTypography.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

namespace VornDocKit {

namespace RelatedM = VornRelatedMetrics;

namespace {

QColor relatedRole(VornChromeRole role, const QWidget* widget)
{
    return VornChromeColorStyle{VornChromeColorStyle::Source::of(role)}.resolve(widget);
}

// Without a weight the meta font keeps its own. The relation text and the baseline measurement in
// rebuild() both use this unweighted form, so the measured ascent belongs to the font drawn.
QFont relatedMeta(std::optional<QFont::Weight> weight = std::nullopt)
{
    QFont font = VornDocTypography::meta();
    if (weight) font.setWeight(*weight);
    return font;
}

// The head: glyph, title and count, read as one element labelled with the spoken count.
class RelatedHead final : public QWidget, public Platform::ViewKit::AccessibleControl {
public:
    explicit RelatedHead(QWidget* parent) : QWidget(parent)
    {
        Platform::ViewKit::AccessibleControl::install();
        setObjectName(QStringLiteral("related.head"));
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(int(RelatedM::headSpacing));
        auto* glyph = new VornDocSymbolMark(VornRelatedStyle::headSymbol(), RelatedM::glyphSize,
                                            [](const QWidget* mark) { return inkColor(Ink::accent, VornDocEnvironment::of(mark)); });
        row->addWidget(glyph, 0, Qt::AlignVCenter);
        auto* title = new QLabel(VornRelatedStyle::title());
        title->setObjectName(QStringLiteral("related.title"));
        title->setFont(relatedMeta(QFont::DemiBold));
        title->setTextFormat(Qt::PlainText);
        row->addWidget(title, 0, Qt::AlignVCenter);
        count_ = new QLabel;
        count_->setObjectName(QStringLiteral("related.count"));
        count_->setFont(relatedMeta());
        count_->setTextFormat(Qt::PlainText);
        setInk(count_, Ink::secondary);
        row->addWidget(count_, 0, Qt::AlignVCenter);
        row->addStretch(1);
    }
    void setStyle(const VornRelatedStyle& style)
    {
        count_->setText(style.countSentence);
        spoken_ = style.accessibilityLabel;
    }

    QAccessible::Role accessibleRole() const override { return QAccessible::StaticText; }
    QString accessibleLabel() const override { return spoken_; }
    bool accessibleChildrenHidden() const override { return true; }

private:
    QLabel* count_;
    QString spoken_;
};

// A line's label: a plain link in the accent colour when live, else muted text; at most two lines.
class RelatedLabel final : public QWidget, public Platform::ViewKit::AccessibleControl {
public:
    RelatedLabel(const VornRelatedRow& row, std::function<void()> open, QWidget* parent)
        : QWidget(parent), live_(row.isLive), open_(std::move(open))
    {
        Platform::ViewKit::AccessibleControl::install();
        setObjectName(QStringLiteral("related.label.%1").arg(row.index));
        // The relation is drawn by a separate widget beside this one, so it is joined here to be
        // spoken with the label: "Pricing" with "see" reads "Pricing, see".
        spoken_ = row.relation ? row.label + QStringLiteral(", ") + *row.relation : row.label;
        auto* box = new QVBoxLayout(this);
        box->setContentsMargins(0, 0, 0, 0);
        text_ = new VornDocLineLimitedText(row.label, VornDocTypography::body(), RelatedM::labelLineLimit,
                                           live_ ? Ink::accent : Ink::secondary);
        box->addWidget(text_);
        // An inert line gets no focus policy, hover attribute or pointing hand; hand_ stays null,
        // which is why the enter and leave handlers test it.
        if (live_) {
            setAccessibleDescription(row.hint);
            hand_ = new VornPointingHand(this);
            setFocusPolicy(Qt::StrongFocus);
            setAttribute(Qt::WA_Hover);
        }
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    }

    bool isButton() const { return live_; }
    QAccessible::Role accessibleRole() const override { return live_ ? QAccessible::Button : QAccessible::StaticText; }
    QString accessibleLabel() const override { return spoken_; }
    bool accessibleChildrenHidden() const override { return true; }

protected:
    void enterEvent(QEnterEvent*) override
    {
        if (hand_) hand_->setWanted(true);
    }
    void leaveEvent(QEvent*) override
    {
        if (hand_) hand_->setWanted(false);
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        // Only a left release inside the bounds counts, so a press dragged off the label and let
        // go does nothing.
        if (live_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) activate();
    }
    void keyPressEvent(QKeyEvent* event) override
    {
        // Other keys, and every key on an inert line, go to the base class so that they can travel
        // on to the parent.
        if (live_ && (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return)) activate();
        else QWidget::keyPressEvent(event);
    }

private:
    // Queuing on this label means Qt drops the pending call if the label is deleted first. The
    // closure is copied into the call, so it survives the label being deleted while it runs.
    void activate()
    {
        // From the event loop, after this label's own event handling: the host may replace the
        // document (this card with it) when it hears the route.
        if (open_) QMetaObject::invokeMethod(this, [open = open_] { open(); }, Qt::QueuedConnection);
    }

    bool live_;
    std::function<void()> open_;
    QString spoken_;
    VornDocLineLimitedText* text_;
    VornPointingHand* hand_ = nullptr;
};

} // namespace

VornRelated::VornRelated(Props props, QWidget* parent) : QWidget(parent), props_(std::move(props)), layout_(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("related"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Maximum);
    rebuild();
    followScheme(this);
    repaintOnSchemeChange(this);
}

void VornRelated::setProps(Props props)
{
    // Compared before the move below, which overwrites the old list.
    const bool same = props.items == props_.items;
    props_ = std::move(props);
    // A new callback alone keeps the lines: they call through the card.
    if (!same) rebuild();
}

QWidget* VornRelated::label(int index) const
{
    // The search descends through the holders to any depth. It gives null for an index without a
    // row, and in the placard state lines_ itself is null.
    return lines_ ? lines_->findChild<QWidget*>(QStringLiteral("related.label.%1").arg(index)) : nullptr;
}

VornDocLineLimitedText* VornRelated::relation(int index) const
{
    // The cast is unchecked: only a VornDocLineLimitedText may carry this object name.
    return lines_ ? static_cast<VornDocLineLimitedText*>(lines_->findChild<QWidget*>(QStringLiteral("related.relation.%1").arg(index)))
                  : nullptr;
}

VornDocLineLimitedText* VornRelated::target(int index) const
{
    return lines_ ? static_cast<VornDocLineLimitedText*>(lines_->findChild<QWidget*>(QStringLiteral("related.href.%1").arg(index)))
                  : nullptr;
}

void VornRelated::rebuild()
{
    // Stored rather than used as a temporary: the loop below refers to its rows and later paints
    // read isEmpty.
    drawn_ = style();
    // Deleting a widget also takes it out of the layout, and deleting lines_ takes every line's
    // widgets with it. The pointers are cleared next because each arm sets only its own, and the
    // getters report the rest as absent.
    delete head_;
    delete lines_;
    delete placard_;
    head_ = lines_ = nullptr;
    placard_ = nullptr;
    if (drawn_.isEmpty) {
        layout_->setContentsMargins(0, 0, 0, 0);
        placard_ = new VornDocChromeEmptyState(VornRelatedStyle::headSymbol(), VornRelatedStyle::title(), VornRelatedStyle::emptyDetail(), this);
        placard_->setObjectName(QStringLiteral("related.placard"));
        layout_->addWidget(placard_);
        // The fill and border belong only to the other arm, so a switch between the two needs a
        // repaint.
        update();
        return;
    }
    const int padding = int(RelatedM::padding);
    layout_->setContentsMargins(padding, padding, padding, padding);
    layout_->setSpacing(int(RelatedM::spacing));
    auto* head = new RelatedHead(this);
    head->setStyle(drawn_);
    head_ = head;
    layout_->addWidget(head_);

    lines_ = new QWidget(this);
    lines_->setObjectName(QStringLiteral("related.lines"));
    auto* column = new QVBoxLayout(lines_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(int(RelatedM::rowSpacing));
    const qreal firstLine = QFontMetricsF(VornDocTypography::body()).height();
    for (const VornRelatedRow& row : drawn_.rows) {
        // The row layouts and holders start without a parent; adding the finished line to the
        // column makes their widgets children of lines_, which then owns them.
        auto* line = new QHBoxLayout;
        line->setSpacing(int(RelatedM::rowGlyphSpacing));
        auto* glyph = new VornDocSymbolMark(VornRelatedStyle::glyph(), RelatedM::rowGlyphSize,
                                            [](const QWidget* mark) { return inkColor(Ink::secondary, VornDocEnvironment::of(mark)); });
        // The glyph sits on the label's first line.
        auto* glyphHolder = new QWidget;
        auto* glyphBox = new QVBoxLayout(glyphHolder);
        // Half the spare height goes above the glyph: a 20-high line and a 12-high glyph would
        // give 4. A glyph taller than the line gives a negative value, held at 0.
        glyphBox->setContentsMargins(0, std::max(0, int(std::round((firstLine - RelatedM::rowGlyphSize) / 2))), 0, 0);
        glyphBox->addWidget(glyph);
        line->addWidget(glyphHolder, 0, Qt::AlignTop);

        auto* texts = new QVBoxLayout;
        texts->setSpacing(int(RelatedM::rowTextSpacing));
        auto* labelRow = new QHBoxLayout;
        labelRow->setSpacing(int(RelatedM::relationSpacing));
        std::function<void()> open;
        // The href is copied, since a later rebuild replaces the row. onOpen is read at the call,
        // so a callback set after the line was built is the one used. An inert row keeps an empty
        // function.
        if (row.isLive)
            open = [this, href = row.href] {
                // The card's own copy may go with the card if the callback replaces the document.
                if (const Open call = props_.onOpen) call(href);
            };
        labelRow->addWidget(new RelatedLabel(row, std::move(open), lines_), 0, Qt::AlignTop);
        if (row.relation) {
            auto* relation = new VornDocLineLimitedText(*row.relation, relatedMeta(), 1, Ink::secondary);
            relation->setObjectName(QStringLiteral("related.relation.%1").arg(row.index));
            // Maximum lets the relation shrink but not exceed its size hint, leaving spare width
            // to the stretch at the end of the row.
            relation->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
            // The relation's text shares the label's first baseline.
            const qreal drop = QFontMetricsF(VornDocTypography::body()).ascent() - QFontMetricsF(relatedMeta()).ascent();
            auto* holder = new QWidget;
            auto* holderBox = new QVBoxLayout(holder);
            // A body ascent of 15 and a meta ascent of 12 would lower the relation by 3; a larger
            // meta ascent is held at 0.
            holderBox->setContentsMargins(0, std::max(0, int(std::round(drop))), 0, 0);
            holderBox->addWidget(relation);
            labelRow->addWidget(holder, 0, Qt::AlignTop);
        }
        labelRow->addStretch(1);
        texts->addLayout(labelRow);
        if (row.showsHref) {
            // Eliding in the middle keeps both ends of a long target visible.
            auto* target = new VornDocLineLimitedText(row.href, VornDocTypography::monospaced(relatedMeta()), 1, Ink::tertiary,
                                                      Qt::ElideMiddle);
            target->setObjectName(QStringLiteral("related.href.%1").arg(row.index));
            texts->addWidget(target);
        }
        line->addLayout(texts, 1);
        column->addLayout(line);
    }
    layout_->addWidget(lines_);
    applyScheme(this);
    update();
}

void VornRelated::paintEvent(QPaintEvent*)
{
    if (drawn_.isEmpty) return;
    // Theme and colours are looked up at each paint rather than stored. The border is stroked
    // after the fill, which would otherwise cover it.
    const VornTheme theme = VornDocEnvironment::of(this).vornTheme;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const Platform::ViewKit::Shape card = theme.cardShape();
    card.fill(painter, rect(), relatedRole(VornChromeRole::docCard, this));
    card.strokeInside(painter, rect(), relatedRole(VornChromeRole::separator, this), theme.borderW);
}

} // namespace VornDocKit
