#include "VornDocKit/Blocks/Terminal/VornTerminal.h"

#include "Platform/ViewKit/Shapes.h"
#include "VornDocKit/Primitives/VornDocChromeEmptyState.h"
#include "VornDocKit/Primitives/VornDocColorWord.h"
#include "VornDocKit/Primitives/VornDocInk.h"
#include "VornDocKit/SystemChrome.h"
#include "VornDocKit/VornDocEnvironment.h"
#include "VornDocKit/VornDocTypography.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

namespace VornDocKit {

namespace TerminalM = VornTerminalMetrics;

namespace {

// The three window dots, painted at their fixed size and opacity.
class TerminalDots final : public QWidget {
public:
    explicit TerminalDots(QWidget* parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("terminal.dots"));
        setFixedSize(int(std::ceil(3 * TerminalM::dotSize + 2 * TerminalM::dotSpacing)), int(TerminalM::dotSize));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QList<QColor> colors = VornTerminal::dotColors();
        for (qsizetype i = 0; i < colors.size(); ++i) {
            QColor color = colors[i];
            color.setAlphaF(float(color.alphaF() * TerminalM::dotAlpha));
            Platform::ViewKit::Shape::circle().fill(
                painter, QRectF(double(i) * (TerminalM::dotSize + TerminalM::dotSpacing), 0, TerminalM::dotSize, TerminalM::dotSize), color);
        }
    }
};

// The window is near-black in either appearance, so its texts take the dark appearance's colours.
constexpr auto terminalScheme = Platform::ViewKit::Scheme::dark;

QLabel* terminalText(const QString& text, const QFont& font, const QColor& color, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    QPalette palette = label->palette();
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) palette.setColor(group, QPalette::WindowText, color);
    label->setPalette(palette);
    return label;
}

}  // namespace

VornTerminal::VornTerminal(Props props, QWidget* parent) : VornDocAccessibleGroup(Reading::combined, parent), props_(std::move(props))
{
    setObjectName(QStringLiteral("terminal"));
    refresh();
    followScheme(this);
}

VornTerminal::VornTerminal(QWidget* parent) : VornTerminal(Props{}, parent) {}

QList<QColor> VornTerminal::dotColors()
{
    return {VornDocColorWords::color(VornDocColorWord::red, terminalScheme), VornDocColorWords::color(VornDocColorWord::yellow, terminalScheme),
            VornDocColorWords::color(VornDocColorWord::green, terminalScheme)};
}

void VornTerminal::setProps(Props props)
{
    if (props == props_) return;
    props_ = std::move(props);
    refresh();
    applyScheme(this);
}

void VornTerminal::refresh()
{
    const VornTerminalStyle resolved = style();
    setAccessibleLabel(resolved.accessibilityLabel);
    for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) delete child;
    delete layout();
    placard_ = nullptr;
    dots_ = nullptr;
    shell_ = nullptr;
    prompt_ = nullptr;

    auto* column = new QVBoxLayout(this);
    if (resolved.isPlacard) {
        column->setContentsMargins(0, 0, 0, 0);
        placard_ = new VornDocChromeEmptyState(VornTerminalStyle::glyph(), VornTerminalStyle::heading(), VornTerminalStyle::placardDetail(), this);
        column->addWidget(placard_);
        update();
        return;
    }
    const int padding = int(TerminalM::padding);
    column->setContentsMargins(padding, padding, padding, padding);
    column->setSpacing(int(TerminalM::contentSpacing));
    auto* title = new QHBoxLayout;
    title->setSpacing(int(TerminalM::dotSpacing));
    dots_ = new TerminalDots(this);
    title->addWidget(dots_, 0, Qt::AlignVCenter);
    title->addStretch(1);
    if (resolved.showsShellChip && resolved.shell) {
        shell_ = terminalText(*resolved.shell, textStyleMonoFont(TextStyle::caption2), SystemChrome::secondaryForeground(terminalScheme), this);
        shell_->setObjectName(QStringLiteral("terminal.shell"));
        title->addWidget(shell_, 0, Qt::AlignVCenter);
    }
    column->addLayout(title);
    prompt_ = terminalText(resolved.promptText, textStyleMonoFont(TextStyle::callout),
                           VornDocColorWords::color(VornDocColorWord::green, terminalScheme), this);
    prompt_->setObjectName(QStringLiteral("terminal.prompt"));
    prompt_->setWordWrap(true);
    prompt_->setContentsMargins(0, int(TerminalM::promptTopInset), 0, 0);
    column->addWidget(prompt_);
    update();
}

void VornTerminal::paintEvent(QPaintEvent*)
{
    if (placard_) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor ground(Qt::black);
    ground.setAlphaF(float(TerminalM::cardAlpha));
    Platform::ViewKit::Shape::rounded(TerminalM::cornerRadius).fill(painter, QRectF(rect()), ground);
}

}  // namespace VornDocKit
