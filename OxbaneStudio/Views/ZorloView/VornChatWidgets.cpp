/*
 * Draws the assistant's small building blocks and keeps their colours current. Widgets that paint
 * themselves resolve their ChromeColor in paintEvent, while text fields and labels store the
 * resolved colour in their palette and so must resolve it again when the scheme, the environment
 * or the parent changes. ChromeLabel keeps the whole text apart from the text on show: its setters
 * change the state, and refit works out what fits the current width. The free functions at the end
 * deal with the clipboard and delayed jobs.
 */
#include "OxbaneStudio/Views/ZorloView/VornChatWidgets.h"

#include "OxbaneStudio/Views/Theme/Symbols.h"

#include "Platform/ViewKit/ColorScheme.h"
#include "Platform/ViewKit/Environment.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>
#include <QTimer>

#include <cmath>

namespace OxbaneStudio {

namespace {

// Watches one field and rewrites its palette when its colours may have changed. It is a child of
// the field and is deleted with it, so field_ is never checked for null.
class ChromeFieldInk : public QObject {
public:
    ChromeFieldInk(QWidget* field, ChromeColor text, ChromeColor placeholder)
        : QObject(field), field_(field), text_(std::move(text)), placeholder_(std::move(placeholder))
    {
        field->installEventFilter(this);
        connect(&Platform::ViewKit::ColorScheme::shared(), &Platform::ViewKit::ColorScheme::changed, this, &ChromeFieldInk::apply);
        apply();
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Show and ParentChange count because a field may get its colours before it stands in its
        // window, where they can resolve differently.
        if (watched == field_
            && (event->type() == Platform::ViewKit::Environment::changeEventType() || event->type() == QEvent::Show
                || event->type() == QEvent::ParentChange))
            apply();
        // False passes the event on to the field: this object only listens.
        return false;
    }

private:
    void apply()
    {
        const QColor text = text_.resolve(field_);
        const QColor placeholder = placeholder_.resolve(field_);
        QPalette palette = field_->palette();
        // Stops when the palette already holds the three colours, so that repeated Show events
        // don't set it again and repaint the field.
        if (palette.color(QPalette::Text) == text && palette.color(QPalette::PlaceholderText) == placeholder
            && palette.color(QPalette::Base) == QColor(Qt::transparent))
            return;
        // The Disabled group is left out, so a disabled field keeps its own text colours.
        for (const auto group : {QPalette::Active, QPalette::Inactive}) {
            palette.setColor(group, QPalette::Text, text);
            palette.setColor(group, QPalette::PlaceholderText, placeholder);
        }
        // With no group named, this sets Base for all groups, so the box shows through a disabled
        // field too.
        palette.setColor(QPalette::Base, Qt::transparent);
        field_->setPalette(palette);
    }

    QWidget* field_;
    ChromeColor text_;
    ChromeColor placeholder_;
};

} // namespace

void chromeField(QWidget* field, ChromeColor text, ChromeColor placeholder)
{
    // The field owns the new object, so no pointer is kept. Call this once per field: a second
    // call would add a second filter, and the two would overwrite each other's colours.
    new ChromeFieldInk(field, std::move(text), std::move(placeholder));
}

ChromeRule::ChromeRule(QWidget* parent) : QWidget(parent) { setFixedHeight(1); }

void ChromeRule::paintEvent(QPaintEvent*) { QPainter(this).fillRect(rect(), Chrome::border.resolve(this)); }

void identify(QWidget* widget, const QString& identifier, const QString& name)
{
    widget->setObjectName(identifier);
    if (!name.isEmpty())
        widget->setAccessibleName(name);
}

ChromeLabel::ChromeLabel(const QString& text, const QFont& font, ChromeColor color, QWidget* parent)
    : QLabel(parent), color_(std::move(color)), full_(text)
{
    setFont(font);
    // Text with markup in it, such as "<b>", is shown as typed instead of being read as rich text.
    setTextFormat(Qt::PlainText);
    setText(text);
    QObject::connect(&Platform::ViewKit::ColorScheme::shared(), &Platform::ViewKit::ColorScheme::changed, this,
                     [this] { refreshColor(); });
    refreshColor();
}

void ChromeLabel::setColor(ChromeColor color)
{
    color_ = std::move(color);
    refreshColor();
}

void ChromeLabel::setSelectable(bool selectable)
{
    setTextInteractionFlags(selectable ? Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard : Qt::NoTextInteraction);
    if (selectable)
        setCursor(Qt::IBeamCursor);
}

void ChromeLabel::setMaximumLines(int lines)
{
    // 0 means no limit, as refit only cuts above 0. With 1 the wrapping is turned off and refit
    // alone makes the cut.
    maximumLines_ = lines;
    setWordWrap(lines != 1);
    refit();
}

void ChromeLabel::setElided(Qt::TextElideMode mode)
{
    // Once set, this mode wins over maximumLines_ in refit, and no setter clears it.
    elide_ = mode;
    setWordWrap(false);
    // Its own width when there is room, down to nothing when there is not.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    refit();
}

void ChromeLabel::setFullText(const QString& text)
{
    // A shortened label's text() rightly differs from full_, so there an equal full_ is enough to
    // stop. A label that shortens nothing must also show that text; if setText was called on it
    // directly, refit puts full_ back.
    if (full_ == text && (elide_ || maximumLines_ > 0 || this->text() == text))
        return;
    full_ = text;
    refit();
    updateGeometry();
}

QSize ChromeLabel::sizeHint() const
{
    if (elide_) {
        // Measured from full_, not from the text on show: a label once cut would otherwise ask
        // only for its cut width and never grow back. Rounding up, 80.2 to 81, keeps the last
        // letter from being elided for a fraction of a point.
        const QFontMetricsF metrics(font());
        return {int(std::ceil(metrics.horizontalAdvance(full_))), int(std::ceil(metrics.height()))};
    }
    return QLabel::sizeHint();
}

QSize ChromeLabel::minimumSizeHint() const
{
    if (elide_)
        return {0, sizeHint().height()};
    return QLabel::minimumSizeHint();
}

bool ChromeLabel::event(QEvent* event)
{
    if (event->type() == Platform::ViewKit::Environment::changeEventType() || event->type() == QEvent::Show
        || event->type() == QEvent::ParentChange)
        refreshColor();
    return QLabel::event(event);
}

void ChromeLabel::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    refit();
}

void ChromeLabel::refreshColor()
{
    const QColor color = color_.resolve(this);
    QPalette palette = this->palette();
    if (palette.color(QPalette::WindowText) == color && palette.color(QPalette::Text) == color)
        return;
    palette.setColor(QPalette::WindowText, color);
    palette.setColor(QPalette::Text, color);
    setPalette(palette);
}

// Derives the shown text from full_ and the current width, and runs after each change to either.
// It never writes to full_, so a wider label gets its words back.
void ChromeLabel::refit()
{
    QString shown = full_;
    if (elide_) {
        shown = QFontMetricsF(font()).elidedText(full_, *elide_, width());
    } else if (maximumLines_ > 0 && width() > 0) {
        // Lays the text out at this width and keeps the first lines, the last of them cut with "…".
        QTextLayout layout(full_, font());
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        int lines = 0;
        qsizetype end = full_.size();
        bool cut = false;
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width());
            if (++lines > maximumLines_) {
                cut = true;
                break;
            }
            end = line.textStart() + line.textLength();
        }
        layout.endLayout();
        if (cut) {
            const QFontMetricsF metrics(font());
            QString last = full_.left(end);
            const qsizetype lastStart = layout.lineAt(maximumLines_ - 1).textStart();
            // The last line is elided from all the text that remains, not from its own words,
            // which fit and would get no "…". If the lines start at 0, 20 and 40 and the limit is
            // 2, characters 0 to 19 stay and everything from 20 on is elided to one width.
            const QString tail = metrics.elidedText(full_.mid(lastStart) , Qt::ElideRight, width());
            shown = last.left(lastStart) + tail;
        }
    }
    // Setting an equal text would ask for a new layout, and as resizeEvent calls refit, that could
    // go round again.
    if (text() != shown)
        setText(shown);
    // A cut text is read whole.
    const bool cut = shown != full_;
    if (cut)
        setAccessibleName(full_);
    else if (namedInFull_)
        setAccessibleName(QString());
    // Remembers that the accessible name was set here, so a label that was never cut keeps a name
    // given by its owner.
    namedInFull_ = cut;
}

ChipButton::ChipButton(const QString& text, Look look, QWidget* parent) : QAbstractButton(parent), look_(std::move(look))
{
    setText(text);
    setCursor(Qt::PointingHandCursor);
    // Tab reaches a chip; a click leaves the keyboard where it was (in the composer, say).
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void ChipButton::setLook(Look look)
{
    look_ = std::move(look);
    // The size policy is Fixed, so the layout gives a new look its room only after this call;
    // update() repaints even when the size stays the same.
    updateGeometry();
    update();
}

QSize ChipButton::sizeHint() const
{
    // A symbol of 12, spacing 4, a text 40.3 wide and padding 6 give 12 + 4 + 40.3 + 12 = 68.3,
    // rounded up to 69. A height or width set in the look replaces the computed one, padding
    // included.
    const QFontMetricsF metrics(look_.font);
    double width = 0;
    if (!look_.symbol.isEmpty())
        width += look_.symbolSize;
    if (!text().isEmpty())
        width += (width > 0 ? look_.spacing : 0) + metrics.horizontalAdvance(text());
    width += 2 * look_.padding;
    double height = std::max<double>(look_.symbolSize, text().isEmpty() ? 0 : metrics.height());
    if (look_.height > 0)
        height = look_.height;
    if (look_.width > 0)
        width = look_.width;
    return {int(std::ceil(width)), int(std::ceil(height))};
}

void ChipButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (!isEnabled())
        painter.setOpacity(0.4);
    const QRectF bounds = rect();
    if (look_.fill) {
        const double radius = look_.capsule ? bounds.height() / 2 : look_.radius;
        painter.setPen(Qt::NoPen);
        painter.setBrush(look_.fill->resolve(this));
        painter.drawRoundedRect(bounds, radius, radius);
    }
    const QColor color = look_.foreground.resolve(this);
    const QFontMetricsF metrics(look_.font);
    const double textWidth = text().isEmpty() ? 0 : metrics.horizontalAdvance(text());
    const double symbolWidth = look_.symbol.isEmpty() ? 0 : look_.symbolSize;
    const double content = symbolWidth + textWidth + (symbolWidth > 0 && textWidth > 0 ? look_.spacing : 0);
    // Symbol and text are centred as one group, so padding plays no part here: it only widened the
    // size hint.
    double x = (bounds.width() - content) / 2;
    if (symbolWidth > 0) {
        const QRectF box(x, (bounds.height() - look_.symbolSize) / 2, look_.symbolSize, look_.symbolSize);
        Symbols::draw(painter, box, look_.symbol, color);
        x += symbolWidth + (textWidth > 0 ? look_.spacing : 0);
    }
    if (textWidth > 0) {
        painter.setFont(look_.font);
        painter.setPen(color);
        // The extra point of width keeps rounding from clipping the last letter.
        painter.drawText(QRectF(x, 0, textWidth + 1, bounds.height()), Qt::AlignLeft | Qt::AlignVCenter, text());
    }
}

CardGround::CardGround(ChromeColor fill, std::optional<ChromeColor> stroke, double radius, QWidget* parent)
    : QWidget(parent), fill_(std::move(fill)), stroke_(std::move(stroke)), radius_(radius)
{
}

void CardGround::setStroke(std::optional<ChromeColor> stroke)
{
    stroke_ = std::move(stroke);
    update();
}

void CardGround::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill_.resolve(this));
    painter.drawRoundedRect(QRectF(rect()), radius_, radius_);
    if (stroke_) {
        // Inside the shape: half a point in from the edge.
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(stroke_->resolve(this), 1));
        // The pen is 1 wide and centred on its path, so on a card 100 wide the path runs from 0.5
        // to 99.5 and the ink from 0 to 100. The smaller radius keeps the stroke's corners
        // parallel to the fill's.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius_ - 0.5, radius_ - 0.5);
    }
}

void copyPlainText(const QString& text)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setText(text);
}

void after(QObject* owner, double seconds, std::function<void()> job)
{
    // Rounds to whole milliseconds: 0.25 gives 250. With owner as the timer's context, its
    // destruction cancels the job, so the job may use owner freely.
    QTimer::singleShot(int(std::lround(seconds * 1000)), Qt::PreciseTimer, owner, std::move(job));
}

} // namespace OxbaneStudio
