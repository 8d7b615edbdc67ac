/*
 * Draws filter fields as pills in a flow, with an optional footnote for the target, or a placard
 * when the style resolves to empty. A pill with options opens a menu whose actions call choose on
 * the bar; choose stores the option by field index, updates that one pill and queues onSelect if
 * there is one. setProps drops the choices when the fields differ, then rebuild makes the parts
 * anew. One index serves the fields, the resolved pills and pills_, so the three must stay in
 * step.
 */
#include "VornDocKit/Blocks/FilterBar/VornFilterBar.h"

#include "Platform/ViewKit/FocusMark.h"
#include "Platform/ViewKit/MenuOpening.h"
#include "Platform/ViewKit/Shapes.h"
#include "Platform/ViewKit/Symbols.h"
#include "VornDocKit/Blocks/FilterBar/VornFilterBarFlow.h"
#include "VornDocKit/Primitives/VornDocChromeEmptyState.h"
#include "VornDocKit/Primitives/VornDocInk.h"
#include "VornDocKit/Primitives/VornPointingHand.h"
#include "VornDocKit/VornChrome.h"
#include "VornDocKit/VornDocEnvironment.h"
#include "VornDocKit/VornDocTypography.h"

#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace VornDocKit {

namespace FilterM = VornFilterBarMetrics;

namespace {

QFont filterPillFont() { return textStyleFont(TextStyle::subheadline, QFont::Medium); }
// A caption is a word or two; a runaway one is cut before it is measured.
constexpr int filterCaptionLimit = 256;

// One pill: the caption and, with options, a chevron, on the theme's chip shape. With options a click
// opens the menu of them (built at each opening, so a field of thousands costs nothing until then);
// without, it is inert.
class FilterPill final : public QToolButton, public Platform::ViewKit::AccessibleControl {
public:
    FilterPill(VornFilterBar* bar, int index, VornFilterBarStyle::Pill pill, QWidget* parent)
        : QToolButton(parent), bar_(bar), index_(index)
    {
        Platform::ViewKit::AccessibleControl::install();
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        setAutoRaise(true);
        // Must come before the test below, which reads pill_. The click handler, hand and focus
        // policy are settled once here, so a later setPill must keep hasOptions as it was; a
        // choice on the same field does.
        setPill(std::move(pill));
        if (pill_.hasOptions) {
            hand_ = new VornPointingHand(this);
            connect(this, &QToolButton::clicked, this, &FilterPill::openMenu);
            setAccessibleDescription(QStringLiteral("Filters ") + VornFilterBarStyle::heading.toLower() + QStringLiteral(" by ") +
                                     pill_.label);
        } else {
            setFocusPolicy(Qt::NoFocus);
            setAccessibleDescription(QStringLiteral("No options were authored for this field"));
        }
        repaintOnSchemeChange(this);
    }

    void setPill(VornFilterBarStyle::Pill pill)
    {
        pill_ = std::move(pill);
        const QFontMetricsF metrics(filterPillFont());
        // The width is measured on the same shortened caption that paintEvent draws, so both must
        // use the same limit and font.
        qreal width = metrics.horizontalAdvance(pill_.caption.left(filterCaptionLimit)) + 2 * FilterM::pillPaddingHorizontal;
        if (pill_.hasOptions) width += FilterM::pillLabelSpacing + FilterM::chevronGlyphSize;
        // Rounded up, since a size holds whole pixels: a measured width of 80.2 becomes 81, where
        // cutting it to 80 would leave too little room for the text.
        size_ = QSize(int(std::ceil(width)), int(std::ceil(metrics.height() + 2 * FilterM::pillPaddingVertical)));
        // A choice can change the caption and with it the width, so the flow has to be told to
        // place the pills again.
        updateGeometry();
        update();
    }
    QMenu* menu() const { return menu_; }

    QSize sizeHint() const override { return size_; }
    QSize minimumSizeHint() const override { return size_; }
    QAccessible::Role accessibleRole() const override { return pill_.hasOptions ? QAccessible::ButtonMenu : QAccessible::StaticText; }
    QString accessibleLabel() const override { return pill_.label; }
    QString accessibleValueText() const override { return pill_.selection.value_or(QString()); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const VornDocEnvironment environment = VornDocEnvironment::of(this);
        const VornTheme& theme = environment.vornTheme;
        QColor fill = theme.accent;
        // Multiplied with the accent's own alpha, not put in its place: an accent at half opacity
        // ends up at half of chosenFillAlpha.
        if (pill_.isChosen) fill.setAlphaF(float(fill.alphaF() * FilterM::chosenFillAlpha));
        else fill = VornChromeColorStyle{VornChromeColorStyle::Source::of(VornChromeRole::docCard)}.resolve(environment);
        theme.chipShape().fill(painter, rect(), fill);
        const QColor ink = pill_.isChosen ? theme.accent : inkColor(Ink::primary, environment);
        painter.setPen(ink);
        painter.setFont(filterPillFont());
        const qreal x = FilterM::pillPaddingHorizontal;
        const qreal chevron = pill_.hasOptions ? FilterM::pillLabelSpacing + FilterM::chevronGlyphSize : 0;
        // The text gets what is left between the paddings and the chevron's room, in the same
        // amounts setPill added up. The extra pixel is slack against rounding at the right edge.
        painter.drawText(QRectF(x, 0, width() - x - FilterM::pillPaddingHorizontal - chevron + 1, height()),
                         Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, pill_.caption.left(filterCaptionLimit));
        if (pill_.hasOptions)
            Platform::ViewKit::Symbols::draw(painter,
                                             QRectF(width() - FilterM::pillPaddingHorizontal - FilterM::chevronGlyphSize,
                                                    (height() - FilterM::chevronGlyphSize) / 2, FilterM::chevronGlyphSize,
                                                    FilterM::chevronGlyphSize),
                                             QStringLiteral("chevron.down"), ink);
    }
    void enterEvent(QEnterEvent* event) override
    {
        // hand_ is null on a pill without options, so an inert pill leaves the pointer as it is.
        if (hand_) hand_->setWanted(VornPointingHand::wanted(true, isEnabled()));
        QToolButton::enterEvent(event);
    }
    void leaveEvent(QEvent* event) override
    {
        if (hand_) hand_->setWanted(false);
        QToolButton::leaveEvent(event);
    }

private:
    void openMenu()
    {
        // An earlier menu can still exist if it was not closed. Deleting it later, not here, lets
        // any event it is handling finish.
        if (menu_) menu_->deleteLater();
        auto* menu = new QMenu(this);
        menu->setObjectName(QStringLiteral("filterBar.menu"));
        // The menu deletes itself on closing, and menu_ is a QPointer, so it turns null then and
        // does not dangle.
        menu->setAttribute(Qt::WA_DeleteOnClose);
        // By position: repeated option texts are all there.
        for (const QString& option : pill_.options)
            connect(menu->addAction(option), &QAction::triggered, this, [bar = QPointer<VornFilterBar>(bar_), index = index_, option] {
                // The bar is held through a QPointer and the option as a copy, so the action
                // depends on neither the bar's lifetime nor the pill's current option list.
                if (bar) bar->choose(index, option);
            });
        menu_ = menu;
        // A screen reader says the menu by the pill's label as it opens; the keyboard that opened it
        // lands on its first option.
        namespace Opening = Platform::ViewKit::MenuOpening;
        Opening::prepare(*menu, Opening::nameOf(this), Platform::ViewKit::FocusMark::keyboardFocused() == this);
        // popup returns at once, unlike exec, so no nested event loop runs inside the click. The
        // menu's top left corner goes to the pill's bottom left.
        menu->popup(mapToGlobal(QPoint(0, height())));
    }

    VornFilterBar* bar_;
    int index_;
    VornFilterBarStyle::Pill pill_;
    VornPointingHand* hand_ = nullptr;
    QPointer<QMenu> menu_;
    QSize size_;
};

// The footnote: the target in the monospaced caption face, tertiary, one line cut in the middle.
class FilterFootnote final : public QWidget {
public:
    FilterFootnote(QString text, QWidget* parent) : QWidget(parent), text_(std::move(text))
    {
        setObjectName(QStringLiteral("filterBar.footnote"));
        // The whole text is given to screen readers, even when the drawn line is cut.
        setAccessibleName(text_);
        setFixedHeight(int(std::ceil(QFontMetricsF(font()).height())));
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        repaintOnSchemeChange(this);
    }
    // Hides QWidget's own font(). The fixed height, the cut and the drawing all use this one, so
    // they agree whatever font the widget inherits.
    static QFont font() { return VornDocTypography::monospaced(VornDocTypography::meta()); }
    const QString& text() const { return text_; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setPen(inkColor(Ink::tertiary, VornDocEnvironment::of(this)));
        painter.setFont(font());
        // Cut at each paint against the current width, so widening the bar brings text back. The
        // middle goes first, leaving both the start and the end of the target readable.
        painter.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                         QFontMetricsF(font()).elidedText(text_, Qt::ElideMiddle, width()));
    }

private:
    QString text_;
};

} // namespace

VornFilterBar::VornFilterBar(Props props, QWidget* parent) : QWidget(parent), props_(std::move(props))
{
    Platform::ViewKit::AccessibleControl::install();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(int(FilterM::footnoteSpacing));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Needs the column set above, because rebuild takes its layout from layout().
    rebuild();
}

void VornFilterBar::setProps(Props props)
{
    // Compared before the move below overwrites the old fields. Choices are keyed by position, so
    // after a change of fields index 1 could stand for a different field and show an option it
    // does not have.
    if (props.fields != props_.fields) chosen_.clear();
    props_ = std::move(props);
    rebuild();
}

// Returns null for an index outside the pills, which includes any index while the placard is
// shown, as pills_ is then empty.
QWidget* VornFilterBar::pill(int index) const
{
    return index >= 0 && size_t(index) < pills_.size() ? pills_[size_t(index)] : nullptr;
}

void VornFilterBar::choose(int index, const QString& option)
{
    // An index outside the current fields is ignored. The option itself is not checked against the
    // field's list.
    if (index < 0 || size_t(index) >= props_.fields.size()) return;
    // Stored before style() is called, so the pill resolved on the next line can show the new
    // choice. A second choice for the field replaces the first.
    chosen_[index] = option;
    // Updates the one pill in place and not through rebuild, so the pill whose menu made the
    // choice stays alive. The cast holds because rebuild puts nothing but FilterPill objects into
    // pills_.
    static_cast<FilterPill*>(pills_[size_t(index)])->setPill(style().pills[size_t(index)]);
    // Without a callback the choice stays on the pill and nobody is told. With one, the bar is the
    // context of the queued call, so the call is dropped if the bar is destroyed first. Picking
    // the same option again is reported again.
    if (!props_.onSelect) return;
    // From the event loop, with copies: the choice comes from the pill's own menu, and a host that draws
    // the document anew on hearing it takes the pill and its menu with it.
    QMetaObject::invokeMethod(
        this, [onSelect = props_.onSelect, selection = VornFilterSelection{props_.fields[size_t(index)], option}] { onSelect(selection); },
        Qt::QueuedConnection);
}

void VornFilterBar::rebuild()
{
    // The old parts go later: one of the pills may be what led here.
    QLayout* column = layout();
    while (QLayoutItem* item = column->takeAt(0)) {
        if (QWidget* old = item->widget()) {
            // Until the event loop deletes it, the old part is still a child of the bar, so it is
            // hidden to keep it from showing together with the new ones. The pills go with the
            // flow widget that owns them.
            old->hide();
            old->deleteLater();
        }
        // takeAt hands the layout item over to the caller; deleting it does not delete the widget
        // it held.
        delete item;
    }
    pills_.clear();
    // Cleared before the branches below, since each sets just the parts it makes; a pointer left
    // over would lead to a widget already due for deletion.
    flow_ = footnote_ = placard_ = nullptr;
    const VornFilterBarStyle resolved = style();
    if (resolved.isEmpty) {
        placard_ = new VornDocChromeEmptyState(VornFilterBarStyle::glyph, VornFilterBarStyle::heading, resolved.targetDetail, this);
        placard_->setObjectName(QStringLiteral("filterBar.placard"));
        column->addWidget(placard_);
        // The placard stands alone: it carries the target detail itself, so neither flow nor
        // footnote is made.
        return;
    }
    flow_ = new QWidget(this);
    flow_->setObjectName(QStringLiteral("filterBar.flow"));
    auto* flow = new VornFilterBarFlow(FilterM::spacing, FilterM::rowSpacing, FilterM::rowHeight, flow_);
    flow->setContentsMargins(0, int(FilterM::paddingVertical), 0, int(FilterM::paddingVertical));
    // The loop position becomes the index the pill hands back to choose, and pills_ is filled in
    // the same order. For three pills the indexes are 0, 1 and 2, and pill(3) is null.
    for (size_t index = 0; index < resolved.pills.size(); ++index) {
        auto* pill = new FilterPill(this, int(index), resolved.pills[index], flow_);
        pill->setObjectName(QStringLiteral("filterBar.pill.%1").arg(index));
        flow->addWidget(pill);
        pills_.push_back(pill);
    }
    column->addWidget(flow_);
    if (resolved.targetDetail) {
        footnote_ = new FilterFootnote(*resolved.targetDetail, this);
        column->addWidget(footnote_);
    }
}

} // namespace VornDocKit
