/*
 * Shows one heading through a text view whose font follows the environment. refresh() works out
 * the font from level, theme and reading style, and replaces the text view only when that font
 * differs; it runs at construction and on each environment change event.
 */
#include "VornDocKit/Blocks/HeadingBlockView.h"

#include "Platform/ViewKit/Environment.h"
#include "VornDocKit/Blocks/Markdown/VornDocProseText.h"
#include "VornDocKit/VornDocEnvironment.h"
#include "VornDocKit/VornDocFonts.h"
#include "VornDocKit/VornDocTypography.h"

#include <QVBoxLayout>

namespace VornDocKit {

namespace {

// The dorIdu heading sizes: 27, 19, then 16 for every other level.
double dorIduHeadingSize(int level)
{
    if (level == 1) return 27;
    if (level == 2) return 19;
    return 16;
}

} // namespace

HeadingBlockView::HeadingBlockView(int level, QString text, QWidget* parent)
    : QWidget(parent), level_(level), text_(std::move(text))
{
    setObjectName(QStringLiteral("heading"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    refresh();
}

// The registered argument plays no part under the standard reading. Otherwise a level 2 heading is
// size 19, in the theme's display family with the level's weight if that family resolves, or in
// the kit's display face if not.
QFont HeadingBlockView::resolvedFont(int level, const VornTheme& theme, VornDocReadingStyle reading,
                                     std::optional<bool> registered)
{
    if (reading == VornDocReadingStyle::standard) return VornDocTypography::heading(level, theme.fontDisplay);
    const double size = dorIduHeadingSize(level);
    if (VornDocFonts::resolve(theme.fontDisplay))
        return VornDocFonts::font(theme.fontDisplay, size, VornDocTypography::headingWeight(level), registered);
    return VornDocFonts::display(size, registered);
}

void HeadingBlockView::refresh()
{
    const VornDocEnvironment environment = VornDocEnvironment::of(this);
    const QFont font = resolvedFont(level_, environment.vornTheme, environment.readingStyle);
    if (view_ && view_->style().font == font) return;
    // view_ is null on the first run, which delete accepts; later, deleting the old view also
    // takes it out of the layout.
    delete view_;
    view_ = new VornDocProseText({text_, {}}, {font, VornDocProseText::Ink::primary, 0, true}, this);
    view_->setObjectName(QStringLiteral("heading.text"));
    layout()->addWidget(view_);
}

bool HeadingBlockView::event(QEvent* event)
{
    if (event->type() == Platform::ViewKit::Environment::changeEventType()) refresh();
    return QWidget::event(event);
}

} // namespace VornDocKit
