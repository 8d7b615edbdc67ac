#include "OxbaneStudio/Views/CreatePedal/Window/CapturePanelKit.h"

#include "OxbaneStudio/Views/Controls/StudioMenu.h"
#include "OxbaneStudio/Views/Controls/StudioText.h"
#include "OxbaneStudio/Views/Controls/WrappedText.h"
#include "OxbaneStudio/Views/Theme/Fonts.h"
#include "OxbaneStudio/Views/Theme/Symbols.h"
#include "OxbaneStudio/Views/Theme/ThemeRoot.h"
#include "Platform/ViewKit/AccessibleControl.h"
#include "Platform/ViewKit/Environment.h"
#include "Platform/ViewKit/Shapes.h"

#include <QAccessibleWidget>
#include <QEvent>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <cmath>

using Platform::ViewKit::Shape;

namespace OxbaneStudio {

// --- CaptureSymbol

CaptureSymbol::CaptureSymbol(const QString& symbol, Role role, int size, QWidget* parent)
    : QWidget(parent), symbol_(symbol), role_(role)
{
    setFixedSize(size, size);
}

void CaptureSymbol::set(const QString& symbol, Role role)
{
    if (symbol == symbol_ && role == role_)
        return;
    symbol_ = symbol;
    role_ = role;
    update();
}

void CaptureSymbol::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    Symbols::draw(painter, QRectF(rect()), symbol_, studioPalette(this).*role_);
}

// --- CapturePanel

namespace {

// The panel's box: surfaceAlt in a rounded rectangle of radius 10, edged in border.
class PanelBox : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        const StudioPalette palette = studioPalette(this);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        Shape::rounded(10).fill(painter, QRectF(rect()), palette.surfaceAlt);
        Shape::rounded(10).strokeInside(painter, QRectF(rect()), palette.border, 1);
    }
};

} // namespace

CapturePanel::CapturePanel(const QString& title, QWidget* parent)
    : QWidget(parent), title_(new StudioText(title.toUpper(), Fonts::system(10, QFont::DemiBold), &StudioPalette::muted))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    layout->addWidget(title_);
    auto* box = new PanelBox;
    box->setObjectName("box");
    body_ = new QVBoxLayout(box);
    body_->setContentsMargins(14, 12, 14, 12);
    body_->setSpacing(8);
    layout->addWidget(box);
}

QString CapturePanel::title() const { return title_->text(); }
void CapturePanel::setTitle(const QString& title) { title_->setText(title.toUpper()); }

// --- CaptureRow

CaptureRow::CaptureRow(const QString& label, QWidget* content, QWidget* parent) : QWidget(parent)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    auto* text = new StudioText(label, Fonts::system(12), &StudioPalette::muted);
    text->setObjectName("label");
    text->setFixedWidth(labelWidth);
    layout->addWidget(text, 0, Qt::AlignVCenter);
    layout->addWidget(content, 0, Qt::AlignVCenter);
    layout->addStretch(1);
    // A picker's face shows only its value ("Fuzz"): a reader hears the row's label first.
    if (auto* picker = dynamic_cast<StudioMenu*>(content)) picker->setAccessibleLabel(label);
}

// --- CaptureNote

CaptureNote::CaptureNote(const QString& text, QWidget* parent)
    : QWidget(parent), text_(new WrappedText(Fonts::system(10), 0, &StudioPalette::muted))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 4, 0, 0);
    layout->addWidget(text_);
    text_->setText(text);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
}

void CaptureNote::setText(const QString& text) { text_->setText(text); }
QString CaptureNote::text() const { return text_->text(); }

// --- CaptureChoice

namespace {

constexpr qreal choiceMark = 14;
constexpr qreal choiceGap = 8;

QFont choiceTitleFont() { return Fonts::system(12, QFont::DemiBold); }
QFont choiceDetailFont() { return Fonts::system(11); }

// A radio button as Qt's own reads: checkable, and checked while it is the choice. A screen reader
// reads a radio button's checked state alone: a choice told only as selected was heard as not chosen,
// whichever it was.
class CaptureChoiceAccessible : public QAccessibleWidget {
public:
    explicit CaptureChoiceAccessible(CaptureChoice* choice) : QAccessibleWidget(choice, QAccessible::RadioButton), choice_(choice) {}
    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.checkable = true;
        state.checked = choice_->isOn();
        return state;
    }
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name && choice_->accessibleName().isEmpty())
            return choice_->text();
        if (t == QAccessible::Description && choice_->accessibleDescription().isEmpty())
            return choice_->detail();
        return QAccessibleWidget::text(t);
    }

private:
    CaptureChoice* choice_;
};

QAccessibleInterface* choiceFactory(const QString&, QObject* object)
{
    if (auto* choice = dynamic_cast<CaptureChoice*>(object))
        return new CaptureChoiceAccessible(choice);
    return nullptr;
}

QRectF detailBox(const QFont& font, const QString& detail, qreal width)
{
    return QFontMetricsF(font).boundingRect(QRectF(0, 0, std::max<qreal>(width, 1), 1e6), Qt::TextWordWrap, detail);
}

} // namespace

CaptureChoice::CaptureChoice(const QString& title, const QString& detail, std::function<void()> pick, QWidget* parent)
    : HoverButton(parent), detail_(detail)
{
    static const bool installed = [] {
        QAccessible::installFactory(choiceFactory);
        return true;
    }();
    (void)installed;
    setText(title);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    connect(this, &QAbstractButton::clicked, this, [pick = std::move(pick)] {
        if (pick)
            pick();
    });
}

void CaptureChoice::setOn(bool on)
{
    if (on == on_)
        return;
    on_ = on;
    update();
    // A reader keeps the state it last heard: the choice picked and the one it replaced are each told.
    Platform::ViewKit::AccessibleControl::toggled(this);
}

int CaptureChoice::heightForWidth(int width) const
{
    const qreal textWidth = width - choiceMark - choiceGap;
    const qreal title = QFontMetricsF(choiceTitleFont()).height();
    return int(std::ceil(title + 2 + detailBox(choiceDetailFont(), detail_, textWidth).height()));
}

QSize CaptureChoice::sizeHint() const
{
    const int width = 360;
    return {width, heightForWidth(width)};
}

void CaptureChoice::paintEvent(QPaintEvent*)
{
    const StudioPalette palette = studioPalette(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QFontMetricsF titleMetrics(choiceTitleFont());
    // The mark sits on the title's line.
    const qreal markTop = (titleMetrics.height() - choiceMark) / 2;
    Symbols::draw(painter, QRectF(0, markTop, choiceMark, choiceMark), on_ ? "largecircle.fill.circle" : "circle",
                  on_ ? palette.accent : palette.muted);
    const qreal left = choiceMark + choiceGap;
    const qreal textWidth = width() - left;
    painter.setFont(choiceTitleFont());
    painter.setPen(palette.text);
    painter.drawText(QRectF(left, 0, textWidth, titleMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter, text());
    painter.setFont(choiceDetailFont());
    painter.setPen(palette.muted);
    painter.drawText(QRectF(left, titleMetrics.height() + 2, textWidth, height()), Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop,
                     detail_);
}

// --- CaptureCheck

CaptureCheck::CaptureCheck(const QString& label, QWidget* parent)
    : QWidget(parent), label_(label), mark_(new CaptureSymbol("circle", &StudioPalette::faint)), value_(new QLabel)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->addWidget(mark_, 0, Qt::AlignTop);
    auto* text = new StudioText(label, Fonts::system(12), &StudioPalette::muted);
    text->setObjectName("label");
    text->setFixedWidth(labelWidth);
    layout->addWidget(text, 0, Qt::AlignTop);
    value_->setObjectName("value");
    value_->setFont(Fonts::system(12));
    value_->setWordWrap(true);
    value_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    layout->addWidget(value_, 1, Qt::AlignTop);
    set(std::nullopt, std::nullopt);
}

void CaptureCheck::set(const std::optional<QString>& value, std::optional<bool> ok)
{
    if (!ok)
        mark_->set("circle", &StudioPalette::faint);
    else if (*ok)
        mark_->set("checkmark.circle.fill", &StudioPalette::accent);
    else
        mark_->set("exclamationmark.triangle.fill", &StudioPalette::warn);
    measured_ = value.has_value();
    value_->setText(value.value_or("not measured yet"));
    setAccessibleName(label_ + ", " + value_->text());
    recolour();
}

bool CaptureCheck::event(QEvent* event)
{
    // The studio's palette is stored after Qt's: only the environment's notice sees the new colours.
    if (event->type() == QEvent::PaletteChange || event->type() == Platform::ViewKit::Environment::changeEventType())
        recolour();
    return QWidget::event(event);
}

void CaptureCheck::recolour()
{
    const StudioPalette palette = studioPalette(this);
    QPalette colours = value_->palette();
    colours.setColor(QPalette::WindowText, measured_ ? palette.text : palette.muted);
    value_->setPalette(colours);
}

void clearCaptureRows(QBoxLayout* rows)
{
    while (QLayoutItem* item = rows->takeAt(0)) {
        if (QWidget* widget = item->widget())
            widget->deleteLater();
        delete item;
    }
}

// --- CaptureProgressBar

double clampedProgress(double value)
{
    if (!(value >= 0))  // negative or not a number
        return 0;
    return std::min(value, 1.0);
}

QString progressWords(double value)
{
    return QString::number(int(clampedProgress(value) * 100)) + " percent";
}

CaptureProgressBar::CaptureProgressBar(QWidget* parent) : QWidget(parent)
{
    setFixedHeight(4);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAccessibleName("Progress");
    setAccessibleDescription(progressWords(0));
}

void CaptureProgressBar::setValue(double value)
{
    if (value == value_ || (std::isnan(value) && std::isnan(value_)))
        return;
    value_ = value;
    setAccessibleDescription(progressWords(value));
    update();
}

void CaptureProgressBar::paintEvent(QPaintEvent*)
{
    const StudioPalette palette = studioPalette(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF track(0, 0, width(), 4);
    Shape::capsule().fill(painter, track, palette.border);
    const qreal fill = width() * clampedProgress(value_);
    if (fill > 0)
        Shape::capsule().fill(painter, QRectF(0, 0, fill, 4), palette.accent);
}

}  // namespace OxbaneStudio
