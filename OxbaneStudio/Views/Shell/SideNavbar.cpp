/*
 * Builds the column of section buttons with a settings link at its foot, and keeps it in step with
 * the model. A click only asks the model for a section; the selected look comes back through the
 * model's changed signal, when follow() gives each section's square its active flag and style. A
 * square paints itself from those and from its hover and press state. While hovered, it puts a
 * name label into the window rather than into itself, as the label lies outside its bounds, and
 * must take it away again. Section squares get their own accessible interface, whose state is read
 * from the same flag and style.
 */
#include "OxbaneStudio/Views/Shell/SideNavbar.h"

#include "OxbaneStudio/Model/Controller/AppModel.h"
#include "OxbaneStudio/Views/Theme/Fonts.h"
#include "OxbaneStudio/Views/Theme/ThemeRoot.h"
#include "OxbaneStudio/Views/Tracks/SourceIcon.h"
#include "Platform/ViewKit/AccessibleControl.h"
#include "Platform/ViewKit/Shapes.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace OxbaneStudio {

using Platform::ViewKit::Shape;

namespace {

constexpr double squareSide = 40;
constexpr double navGlyphSize = 21;
// Counted from the square's left edge: with a side of 40 the label starts 10 points to the right
// of it.
constexpr double labelOffset = 50;

// The name beside a square: plain text on the surface, in a thin outline; it never takes the pointer.
class HoverLabel : public QWidget {
public:
    HoverLabel(const QString& text, QWidget* parent) : QWidget(parent), text_(text)
    {
        setObjectName(QStringLiteral("NavHoverLabel"));
        // Without this the label would catch clicks meant for the content it covers.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFont(Fonts::system(12, QFont::Medium));
        const QFontMetricsF fm(font());
        // Leaves 9 points at each side and 5 above and below. Rounding up keeps the text from
        // being cut: an advance of 61.2 makes 79.2, so the label is 80 wide. The size is set once,
        // for this text.
        resize(int(std::ceil(fm.horizontalAdvance(text_) + 18)), int(std::ceil(fm.height() + 10)));
    }
    QString text() const { return text_; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const StudioPalette palette = studioPalette(this);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        Shape::rounded(6).fill(painter, rect(), palette.surface);
        Shape::rounded(6).strokeInside(painter, rect(), palette.border, 1);
        painter.setPen(palette.text);
        painter.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, text_);
    }

private:
    QString text_;
};

// Screen readers hear a square as a toggle button that is pressed (and selected) while its section is shown.
class NavSquareAccessible : public Platform::ViewKit::AccessibleToggle {
public:
    explicit NavSquareAccessible(NavSquare* square) : AccessibleToggle(square), square_(square) {}
    QAccessible::State state() const override
    {
        QAccessible::State state = AccessibleToggle::state();
        // setActive() leaves the widget enabled in Qt's eyes, so that it still gets hover events;
        // the inert state has to be told to screen readers here.
        state.disabled = !square_->active();
        return state;
    }

protected:
    bool isOn() const override { return square_->style().selected; }

private:
    NavSquare* square_;
};

// A link reads as the push button it is (Qt's own face of a button), never as a toggle left off.
QAccessibleInterface* navSquareFactory(const QString&, QObject* object)
{
    // Qt asks an installed factory about objects of all kinds, so everything but a section square
    // has to get null, which leaves the choice to Qt's other factories and its own defaults.
    if (auto* square = dynamic_cast<NavSquare*>(object); square && square->kind() == NavSquare::Kind::section)
        return new NavSquareAccessible(square);
    return nullptr;
}

} // namespace

QColor NavSquareStyle::ground(const StudioPalette& palette, bool enabled, bool pressed, bool hovered) const
{
    // The order decides: a selected square keeps its soft accent even while pressed or hovered,
    // and a press wins over a hover.
    if (selected)
        return palette.accentSoft;
    if (pressed)
        return palette.border;
    if (hovered && enabled)
        return palette.hover;
    return StudioPalette::clear();
}

NavSquare::NavSquare(const QString& icon, QWidget* parent, Kind kind) : HoverButton(parent), icon_(icon), kind_(kind)
{
    setFixedSize(int(squareSide), int(squareSide));
    setFocusPolicy(Qt::TabFocus);
    // A function-local static, so the factory is installed once, with the first square made.
    static const bool installed = [] {
        QAccessible::installFactory(navSquareFactory);
        return true;
    }();
    (void)installed;
}

void NavSquare::setStyle(NavSquareStyle style)
{
    // follow() passes a style on every change of the model, mostly the same one; stopping here
    // spares the repaint and keeps a shown label from being rebuilt each time.
    if (style.selected == style_.selected && style.label == style_.label)
        return;
    const bool wasSelected = style_.selected;
    style_ = std::move(style);
    // A HoverLabel is sized for its text when made, so a label on show is replaced rather than
    // changed.
    if (label_) {
        showLabel(false);
        showLabel(true);
    }
    if (wasSelected != style_.selected) {
        QAccessible::State state;
        // In this event a set flag means that the state has changed, not that it is now on. The
        // new value is asked from the interface, which reads style_, so the event must come after
        // the assignment above.
        state.selected = true;
        QAccessibleStateChangeEvent event(this, state);
        QAccessible::updateAccessibility(&event);
        Platform::ViewKit::AccessibleControl::toggled(this);
    }
    update();
}

void NavSquare::setActive(bool active)
{
    if (active == active_)
        return;
    active_ = active;
    // Lifts a press still held when the square turns inert: mouseReleaseEvent() then swallows the
    // release, and the square would stay drawn as pressed.
    if (!active)
        setDown(false);
    update();
}

QColor NavSquare::currentGround() const
{
    return style_.ground(studioPalette(this), active_, isDown(), hovered());
}

void NavSquare::paintEvent(QPaintEvent*)
{
    const StudioPalette palette = studioPalette(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Set before both fills, so ground and icon fade together.
    painter.setOpacity(NavSquareStyle::opacity(active_));
    Shape::rounded(8).fill(painter, rect(), currentGround());
    SourceIcon::paint(painter, rect(), icon_, navGlyphSize, style_.iconColor(palette));
}

void NavSquare::enterEvent(QEnterEvent* event)
{
    HoverButton::enterEvent(event);
    showLabel(true);
}

void NavSquare::leaveEvent(QEvent* event)
{
    HoverButton::leaveEvent(event);
    showLabel(false);
}

void NavSquare::hideEvent(QHideEvent* event)
{
    // The label is a child of the window, so hiding the square wouldn't take it along.
    showLabel(false);
    HoverButton::hideEvent(event);
}

// An inert square takes no press and sends no click, but keeps its hover.
void NavSquare::mousePressEvent(QMouseEvent* event)
{
    if (!active_) {
        // Accepted, so the press ends here and isn't passed on to the navbar behind.
        event->accept();
        return;
    }
    HoverButton::mousePressEvent(event);
}

void NavSquare::mouseReleaseEvent(QMouseEvent* event)
{
    if (!active_) {
        event->accept();
        return;
    }
    HoverButton::mouseReleaseEvent(event);
}

bool NavSquare::hitButton(const QPoint& pos) const
{
    // Clicks count only inside the rounded shape that is drawn: the corner point (0, 0) lies
    // outside it.
    return Shape::rounded(8).path(rect()).contains(pos);
}

void NavSquare::showLabel(bool shown)
{
    if (!shown) {
        // The label is a child of the window, so this may run while Qt hides the window's children
        // one by one from a list it copied (a window closed, the studio quitting): deleting it now
        // would leave a dead widget in that list. It goes once the event loop comes back.
        if (label_) {
            label_->hide();
            label_->deleteLater();
            label_ = nullptr;
        }
        return;
    }
    // A second enter while a label is up must not stack another one, and an empty name shows none.
    if (label_ || style_.label.isEmpty())
        return;
    QWidget* host = window();
    auto* label = new HoverLabel(style_.label, host);
    // Mapped into the window's coordinates, as the window is the label's parent. For a square at
    // (10, 8) and a label 26 high, the label lands at x 60 and y 8 + (40 - 26) / 2 = 15.
    const QPoint leading = mapTo(host, QPoint(int(labelOffset), 0));
    label->move(leading.x(), leading.y() + (height() - label->height()) / 2);
    label->show();
    // Puts the label above the window's other children, which would otherwise be able to cover it.
    label->raise();
    label_ = label;
}

SideNavbar::SideNavbar(AppModel& model, QWidget* parent) : QWidget(parent), model_(model)
{
    setObjectName(QStringLiteral("SideNavbar"));
    setAccessibleName(QStringLiteral("Navbar"));
    setFixedWidth(width);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 8, 0, 8);
    column->setSpacing(12);
    for (const StudioSection section : allStudioSections) {
        auto* square = new NavSquare(icon(section), this);
        square->setObjectName(QStringLiteral("section-") + QString::fromLatin1(rawValue(section).data(),
                                                                                 qsizetype(rawValue(section).size())));
        square->setAccessibleName(name(section));
        connect(square, &QAbstractButton::clicked, this, [this, section] { model_.setSection(section); });
        column->addWidget(square, 0, Qt::AlignHCenter);
        // square() and follow() index this list by the section's enum value, so allStudioSections
        // must run in enum order from 0 without gaps.
        squares_.push_back(square);
    }
    column->addStretch(1);
    // Kept out of squares_, so follow() never selects it or makes it inert, and as a link it reads
    // as a plain button.
    settings_ = new NavSquare(QStringLiteral("sf:gearshape.fill"), this, NavSquare::Kind::link);
    settings_->setObjectName(QStringLiteral("section-settings"));
    settings_->setAccessibleName(QStringLiteral("Settings"));
    settings_->setStyle({false, QStringLiteral("Settings")});
    connect(settings_, &QAbstractButton::clicked, this, [this] {
        // Looked up at the click, so the handler may be set after the navbar is built, or not at
        // all.
        if (onSettings_)
            onSettings_();
    });
    column->addWidget(settings_, 0, Qt::AlignHCenter);

    connect(&model_, &AppModel::changed, this, &SideNavbar::follow);
    // The signal tells only later changes; this first call gives the squares their labels and
    // selection.
    follow();
}

QString SideNavbar::name(StudioSection section)
{
    switch (section) {
    case StudioSection::songs: return QStringLiteral("Songs");
    case StudioSection::tracks: return QStringLiteral("Tracks");
    case StudioSection::mix: return QStringLiteral("Mix");
    case StudioSection::tuner: return QStringLiteral("Tuner");
    case StudioSection::effects: return QStringLiteral("FX");
    case StudioSection::zorlo: return QStringLiteral("Zorlo");
    case StudioSection::interface: return QStringLiteral("Interface");
    case StudioSection::exports: return QStringLiteral("Exports");
    }
    // Reached only by a value outside the enumerators. With no default case, compilers can warn
    // about a section added to the enum but not here.
    return {};
}

QString SideNavbar::icon(StudioSection section)
{
    switch (section) {
    case StudioSection::songs: return QStringLiteral("jz:songs");
    case StudioSection::tracks: return QStringLiteral("sf:waveform");
    case StudioSection::mix: return QStringLiteral("sf:slider.vertical.3");
    case StudioSection::tuner: return QStringLiteral("sf:tuningfork");
    case StudioSection::effects: return QStringLiteral("jz:fx");
    case StudioSection::zorlo: return QStringLiteral("jz:zorlo");
    case StudioSection::interface: return QStringLiteral("jz:interface");
    case StudioSection::exports: return QStringLiteral("sf:shippingbox.fill");
    }
    return {};
}

NavSquare* SideNavbar::square(StudioSection section) const
{
    return squares_[size_t(section)];
}

void SideNavbar::follow()
{
    const StudioSection shown = model_.shownSection();
    const bool songOpen = model_.doc.has_value();
    for (const StudioSection section : allStudioSections) {
        NavSquare* square = squares_[size_t(section)];
        // Sections that need no song stay active at all times. If Mix needs one and none is open,
        // its square turns inert and its label reads "Mix — open a song first"; opening a song
        // under a resting pointer swaps the label at once, through setStyle().
        const bool active = songOpen || !needsSong(section);
        square->setActive(active);
        square->setStyle({section == shown, active ? name(section) : name(section) + QStringLiteral(" — open a song first")});
    }
}

}  // namespace OxbaneStudio
