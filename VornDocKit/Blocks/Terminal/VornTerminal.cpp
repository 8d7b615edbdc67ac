/*
 * Draws the terminal card either as a hand-painted window or as a placard child widget, and
 * refresh picks the arm from the resolved style. In the window arm, windowAt computes the geometry
 * for one width and caches it, and the height, the size hints, the part rectangles and the
 * painting all draw on that one result. The prompt's text layout is shared, mutable state whose
 * line positions belong to the cached width, so it is drawn only after windowAt has been asked for
 * the width being painted.
 */
#include "VornDocKit/Blocks/Terminal/VornTerminal.h"

#include "Platform/ViewKit/Shapes.h"
#include "VornDocKit/Primitives/VornDocChromeEmptyState.h"
#include "VornDocKit/Primitives/VornDocColorWord.h"
#include "VornDocKit/Primitives/VornDocInk.h"
#include "VornDocKit/Primitives/VornDocWrappedLayout.h"
#include "VornDocKit/SystemChrome.h"
#include "VornDocKit/VornDocEnvironment.h"
#include "VornDocKit/VornDocTypography.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>
#include <QVBoxLayout>

#include <cmath>

namespace VornDocKit {

namespace TerminalM = VornTerminalMetrics;

namespace {

// The window is near-black in either appearance, so its texts take the dark appearance's colours.
constexpr auto terminalScheme = Platform::ViewKit::Scheme::dark;

QFont terminalShellFont() { return textStyleMonoFont(TextStyle::caption2); }
QFont terminalPromptFont() { return textStyleMonoFont(TextStyle::callout); }

// Three dots and the two gaps between them: 3 * 9 + 2 * 6 = 39.
qreal terminalDotsWidth() { return 3 * TerminalM::dotSize + 2 * TerminalM::dotSpacing; }

}  // namespace

VornTerminal::VornTerminal(Props props, QWidget* parent) : VornDocAccessibleGroup(Reading::combined, parent), props_(std::move(props))
{
    setObjectName(QStringLiteral("terminal"));
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Without this flag a parent layout would not ask for heightForWidth, and a wrapping prompt
    // could be cut off.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    refresh();
    followScheme(this);
}

VornTerminal::VornTerminal(QWidget* parent) : VornTerminal(Props{}, parent) {}

// Defined here because the header only forward-declares QTextLayout, and the unique_ptr needs the
// complete type to delete it.
VornTerminal::~VornTerminal() = default;

QList<QColor> VornTerminal::dotColors()
{
    return {VornDocColorWords::color(VornDocColorWord::red, terminalScheme), VornDocColorWords::color(VornDocColorWord::yellow, terminalScheme),
            VornDocColorWords::color(VornDocColorWord::green, terminalScheme)};
}

void VornTerminal::setProps(Props props)
{
    // Equal props keep the current placard, the prompt layout and the cached heights.
    if (props == props_) return;
    props_ = std::move(props);
    refresh();
    // Runs after refresh, so that a placard refresh has just created is already in place.
    applyScheme(this);
}

void VornTerminal::refresh()
{
    // Comes first, since the label, the choice of arm and the prompt text below are all read from
    // it.
    resolved_ = style();
    setAccessibleLabel(resolved_.accessibilityLabel);
    delete placard_;
    // A widget holds one layout at a time, so the old one has to go before a new column can be
    // installed. Switching to the window arm leaves the card with none.
    delete layout();
    placard_ = nullptr;
    window_ = {};
    promptLayout_.reset();
    // The cached window and heights were measured from the old props. A width of -1 marks an
    // unused slot, just as it does in a fresh Window.
    heights_.fill({-1, 0});
    if (resolved_.isPlacard) {
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        placard_ = new VornDocChromeEmptyState(VornTerminalStyle::glyph(), VornTerminalStyle::heading(), VornTerminalStyle::placardDetail(), this);
        column->addWidget(placard_);
    } else {
        // Only the text and font are set here. Lines are broken later, in windowAt, once a width
        // is known.
        promptLayout_ = std::make_unique<QTextLayout>(withLineSeparators(resolved_.promptText), terminalPromptFont());
    }
    updateGeometry();
    update();
}

std::optional<QString> VornTerminal::shownShell() const
{
    if (placard_ || !resolved_.showsShellChip) return std::nullopt;
    return resolved_.shell;
}

QString VornTerminal::shownPrompt() const { return placard_ ? QString() : resolved_.promptText; }

const VornTerminal::Window& VornTerminal::windowAt(qreal width) const
{
    // Serves a repeated width from the cache, and the placard arm, which has no prompt layout,
    // gets the empty window. The reference returned is to the single cached window, so a later
    // call with another width overwrites what it refers to.
    if (window_.width == width || !promptLayout_) return window_;
    const qreal padding = TerminalM::padding;
    Window window;
    window.width = width;
    // The title row is as high as its tallest part, the dots and the name centred on it.
    qreal row = TerminalM::dotSize;
    // Text boxes take whole points, their lines centred in them.
    if (const auto shell = shownShell()) {
        const QFontMetricsF metrics(terminalShellFont());
        const QSizeF size(std::ceil(metrics.horizontalAdvance(*shell)), std::ceil(metrics.height()));
        row = std::max(row, size.height());
        // Right-aligned against the padding: in a card 420 wide, a name 20 wide starts at 420 - 12
        // - 20 = 388.
        window.shell = QRectF(QPointF(width - padding - size.width(), padding + std::floor((row - size.height()) / 2)), size);
    }
    // With a name 14 high the row is 14 and the dots start at 12 + floor(5 / 2) = 14. Without a
    // name the row is the dots' own 9 and they start at 12.
    window.dots = QRectF(padding, padding + std::floor((row - TerminalM::dotSize) / 2), terminalDotsWidth(), TerminalM::dotSize);
    // Without a name this is 12 + 9 + 4 + 6 = 31.
    const qreal top = padding + row + TerminalM::contentSpacing + TerminalM::promptTopInset;
    layOutWrapped(*promptLayout_, width - 2 * padding);
    // The font's leading between lines, as a plain label spaces them.
    const qreal leading = QFontMetricsF(terminalPromptFont()).leading();
    qreal lines = 0;
    for (int i = 0; i < promptLayout_->lineCount(); ++i) {
        QTextLine line = promptLayout_->lineAt(i);
        // Leading goes between lines only, so a one-line prompt gets none.
        if (i > 0) lines += leading;
        line.setPosition(QPointF(0, lines));
        lines += line.height();
    }
    const qreal height = std::ceil(lines);
    // A card narrower than its two paddings, 24 together, would otherwise get a negative prompt
    // width.
    window.prompt = QRectF(padding, top, std::max<qreal>(0, width - 2 * padding), height);
    // The lines sit centred at the font's own height, as a plain label sets them.
    window.promptInset = (height - promptLayout_->lineCount() * QFontMetricsF(terminalPromptFont()).height()) / 2;
    window.height = top + height + padding;
    window_ = std::move(window);
    return window_;
}

QRectF VornTerminal::dotsRect() const { return placard_ ? QRectF() : windowAt(width()).dots; }
std::optional<QRectF> VornTerminal::shellRect() const { return placard_ ? std::nullopt : windowAt(width()).shell; }
QRectF VornTerminal::promptRect() const { return placard_ ? QRectF() : windowAt(width()).prompt; }

int VornTerminal::heightForWidth(int width) const
{
    if (placard_) return VornDocAccessibleGroup::heightForWidth(width);
    // A hit returns without calling windowAt, which leaves the window and the prompt's lines at
    // the width last laid out instead of breaking them again for each width a parent layout tries.
    for (const auto& [measured, height] : heights_)
        if (measured == width) return height;
    const int height = int(std::ceil(windowAt(width).height));
    heights_[nextHeight_] = {width, height};
    // The slots are refilled in turn: after slot 3 the index wraps to 0 and the oldest height is
    // replaced.
    nextHeight_ = (nextHeight_ + 1) % heights_.size();
    return height;
}

QSize VornTerminal::sizeHint() const
{
    if (placard_) return VornDocAccessibleGroup::sizeHint();
    // The preferred width fits the title row and the unwrapped prompt, whichever is wider. The
    // name needs at least one dot gap between it and the dots.
    qreal title = terminalDotsWidth();
    if (const auto shell = shownShell()) title += TerminalM::dotSpacing + QFontMetricsF(terminalShellFont()).horizontalAdvance(*shell);
    const qreal prompt = QFontMetricsF(terminalPromptFont()).horizontalAdvance(resolved_.promptText);
    const int width = int(std::ceil(std::max(title, prompt) + 2 * TerminalM::padding));
    return {width, heightForWidth(width)};
}

QSize VornTerminal::minimumSizeHint() const
{
    if (placard_) return VornDocAccessibleGroup::minimumSizeHint();
    qreal title = terminalDotsWidth();
    if (const auto shell = shownShell()) title += TerminalM::dotSpacing + QFontMetricsF(terminalShellFont()).horizontalAdvance(*shell);
    // The prompt is left out because it can wrap, so only the title row sets the minimum: with no
    // name, 39 + 24 = 63. The height is then that of the prompt wrapped to this width.
    const int width = int(std::ceil(title + 2 * TerminalM::padding));
    return {width, heightForWidth(width)};
}

void VornTerminal::paintEvent(QPaintEvent*)
{
    // The placard is a child widget and paints itself.
    if (placard_) return;
    // Also puts the prompt's lines back to the current width, in case a size query last broke them
    // for another one.
    const Window& window = windowAt(width());
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor ground(Qt::black);
    ground.setAlphaF(float(TerminalM::cardAlpha));
    Platform::ViewKit::Shape::rounded(TerminalM::cornerRadius).fill(painter, QRectF(rect()), ground);

    const QList<QColor> colors = dotColors();
    for (qsizetype i = 0; i < colors.size(); ++i) {
        QColor color = colors[i];
        // Scales the colour's own alpha rather than replacing it.
        color.setAlphaF(float(color.alphaF() * TerminalM::dotAlpha));
        // Each step is 9 + 6 = 15, so the dots start at 12, 27 and 42.
        const QRectF dot(window.dots.left() + double(i) * (TerminalM::dotSize + TerminalM::dotSpacing), window.dots.top(), TerminalM::dotSize,
                         TerminalM::dotSize);
        Platform::ViewKit::Shape::circle().fill(painter, dot, color);
    }
    if (window.shell) {
        painter.setFont(terminalShellFont());
        painter.setPen(SystemChrome::secondaryForeground(terminalScheme));
        const QFontMetricsF metrics(terminalShellFont());
        // Drawing text at a point places its baseline there, hence the ascent added to the top of
        // the centred line.
        const qreal baseline = window.shell->top() + (window.shell->height() - metrics.height()) / 2 + metrics.ascent();
        // The dereference holds because windowAt sets the rectangle only when shownShell has a
        // value, and refresh clears the window whenever the props change.
        painter.drawText(QPointF(window.shell->left(), baseline), *shownShell());
    }
    painter.setPen(VornDocColorWords::color(VornDocColorWord::green, terminalScheme));
    promptLayout_->draw(&painter, window.prompt.topLeft() + QPointF(0, window.promptInset));
}

}  // namespace VornDocKit
