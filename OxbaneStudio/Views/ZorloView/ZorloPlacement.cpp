/*
 * Gives the assistant's widgets what they take from their surroundings: the light or dark scheme,
 * the panel's slot width, and colours resolved for the widget that paints them. A bridge object on
 * a root copies the studio's palette into the document environment whenever that root's
 * environment changes or it is shown. Two small views paint a symbol or a brand emblem in such
 * colours, centred and letting the mouse through.
 */
#include "OxbaneStudio/Views/ZorloView/ZorloPlacement.h"

#include "OxbaneStudio/Views/Shell/BrandMark.h"
#include "OxbaneStudio/Views/Theme/Symbols.h"

#include "OxbaneStudio/Views/Theme/ThemeRoot.h"

#include "Platform/ViewKit/Environment.h"
#include "VornDocKit/VornDocEnvironment.h"

#include <QPainter>

namespace OxbaneStudio {

namespace {

constexpr const char* slotWidthKey = "panelSlotWidth";

// Watches one root's environment for the studio's palette.
class SchemeBridge : public QObject {
public:
    // As a child of the root, the bridge lives exactly as long as the widget it watches.
    explicit SchemeBridge(QWidget* root) : QObject(root), root_(root)
    {
        root->installEventFilter(this);
        apply();
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The root is read again on show as well, which catches a palette that became different
        // while it was off screen.
        if (watched == root_ && (event->type() == Platform::ViewKit::Environment::changeEventType() || event->type() == QEvent::Show))
            apply();
        // The event is only observed, so it goes on to the root as usual.
        return false;
    }

private:
    void apply()
    {
        // Any palette other than the light one counts as dark.
        const auto scheme = studioPalette(root_) == StudioPalette::light() ? Platform::ViewKit::Scheme::light : Platform::ViewKit::Scheme::dark;
        const VornDocKit::VornDocEnvironment environment = VornDocKit::VornDocEnvironment::of(root_);
        // Setting the environment may itself raise a change event on the root; the comparison ends
        // that round, as the second pass finds the scheme already equal.
        if (environment.colorScheme != scheme)
            VornDocKit::VornDocEnvironment::set(root_, environment.withColorScheme(scheme));
    }
    QWidget* root_;
};

} // namespace

void followStudioScheme(QWidget* root)
{
    // The root must not be null; it owns the bridge, so no pointer is kept here.
    new SchemeBridge(root);
}

double panelSlotWidth(const QWidget* widget)
{
    // Reads as 0 where no width has been set.
    return Platform::ViewKit::Environment::value<double>(widget, slotWidthKey, 0.0);
}

void setPanelSlotWidth(QWidget* widget, double width)
{
    // A width that already holds is not written again, so repeating it in layout passes costs no
    // environment change.
    if (Platform::ViewKit::Environment::lookup(widget, slotWidthKey) == QVariant(width))
        return;
    Platform::ViewKit::Environment::set(widget, slotWidthKey, width);
}

QColor ChromeColor::resolve(const QWidget* widget) const
{
    // A style is resolved anew at each call, so callers that resolve while painting follow the
    // theme; without a style the fixed colour is used.
    return style ? style->resolve(widget) : fixed;
}

MarkSymbol::MarkSymbol(QString name, double size, QFont::Weight weight, ChromeColor color, QWidget* parent)
    : QWidget(parent), name_(std::move(name)), size_(size), weight_(weight), color_(std::move(color))
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void MarkSymbol::setName(const QString& name)
{
    if (name_ == name)
        return;
    name_ = name;
    // A repaint is enough, as the size hint depends on the size and not on the symbol.
    update();
}

void MarkSymbol::setColor(ChromeColor color)
{
    color_ = std::move(color);
    update();
}

QSize MarkSymbol::sizeHint() const
{
    const int side = int(std::ceil(size_));
    return {side, side};
}

void MarkSymbol::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The symbol shrinks to fit but never grows past its size: 12 points in a 10 by 16 widget draw
    // as a 10-point square, 3 points from the top.
    const double side = std::min<double>(size_, std::min(width(), height()));
    const QRectF box((width() - side) / 2, (height() - side) / 2, side, side);
    Symbols::draw(painter, box, name_, color_.resolve(this));
}

PanelIconView::PanelIconView(PanelIcon icon, double size, QFont::Weight, ChromeColor color, QWidget* parent)
    : QWidget(parent), icon_(std::move(icon)), size_(size), color_(std::move(color))
{
    setFixedSize(int(std::round(size_)), int(std::round(size_)));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // An icon without a symbol name is shown by a child emblem, which paints itself; paintEvent
    // then draws nothing.
    if (!icon_.symbolName()) {
        emblem_ = new BrandMark(Brand::Mark::emblem, size_ <= 32, this);
        emblem_->setHeight(size_);
    }
}

void PanelIconView::setOpacity(double opacity)
{
    opacity_ = opacity;
    // The emblem is a widget of its own, so the opacity set on this view's painter would not reach
    // it.
    if (emblem_)
        emblem_->setOpacity(opacity);
    update();
}

QSize PanelIconView::sizeHint() const
{
    return {int(std::round(size_)), int(std::round(size_))};
}

void PanelIconView::resizeEvent(QResizeEvent*)
{
    if (emblem_) {
        // Cut to the view's size before centring, so the offsets cannot turn negative.
        const QSize hint = emblem_->sizeHint().boundedTo(size());
        emblem_->setGeometry(QRect(QPoint((width() - hint.width()) / 2, (height() - hint.height()) / 2), hint));
    }
}

void PanelIconView::paintEvent(QPaintEvent*)
{
    const auto symbol = icon_.symbolName();
    if (!symbol)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double side = symbolSize();
    const QRectF box((width() - side) / 2, (height() - side) / 2, side, side);
    // The symbol is laid down as one picture of it, so the opacity applies to it whole.
    painter.setOpacity(opacity_);
    Symbols::draw(painter, box, *symbol, color_.resolve(this));
}

} // namespace OxbaneStudio
