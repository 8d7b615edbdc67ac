/*
 * Keeps a whole VornDocEnvironment as one QVariant in the view kit's widget environment, under a
 * single key shared by the readers and the writer. The setters read what the widget sees, change
 * one field in a copy and store that copy on the widget. Views that cache a value call the
 * takesNew functions from their event handling to learn whether it changed.
 */
#include "VornDocKit/VornDocEnvironment.h"

#include "Platform/ViewKit/Environment.h"
#include "Platform/ViewKit/WindowRepaint.h"

#include <QEvent>

#include <QWidget>

namespace VornDocKit {

namespace {
constexpr const char* key = "vornDoc";
}

Platform::ViewKit::Scheme VornDocEnvironment::scheme() const
{
    return colorScheme ? *colorScheme : Platform::ViewKit::ColorScheme::shared().effective();
}

VornDocEnvironment VornDocEnvironment::withTheme(VornTheme theme) const
{
    VornDocEnvironment copy = *this;
    copy.vornTheme = std::move(theme);
    return copy;
}

VornDocEnvironment VornDocEnvironment::withChrome(VornChrome chrome) const
{
    VornDocEnvironment copy = *this;
    copy.vornChrome = std::move(chrome);
    return copy;
}

VornDocEnvironment VornDocEnvironment::withColorScheme(std::optional<Platform::ViewKit::Scheme> scheme) const
{
    VornDocEnvironment copy = *this;
    copy.colorScheme = scheme;
    return copy;
}

VornDocEnvironment VornDocEnvironment::of(const QWidget* widget)
{
    const QVariant value = Platform::ViewKit::Environment::lookup(widget, key);
    // The type is checked first because an invalid variant or one of another type must lead to the
    // defaults.
    if (value.metaType() == QMetaType::fromType<VornDocEnvironment>()) return value.value<VornDocEnvironment>();
    return {};
}

std::optional<Platform::ViewKit::Scheme> VornDocEnvironment::namedSchemeOf(const QWidget* widget)
{
    const QVariant value = Platform::ViewKit::Environment::lookup(widget, key);
    if (value.metaType() != QMetaType::fromType<VornDocEnvironment>()) return std::nullopt;
    // Reads through the variant's own storage, which lives until this function returns; the scheme
    // is copied out before that.
    return static_cast<const VornDocEnvironment*>(value.constData())->colorScheme;
}

void VornDocEnvironment::set(QWidget* widget, const VornDocEnvironment& environment)
{
    Platform::ViewKit::Environment::set(widget, key, QVariant::fromValue(environment));
}

void setVornTheme(QWidget* widget, const VornTheme& theme)
{
    VornDocEnvironment::set(widget, VornDocEnvironment::of(widget).withTheme(theme));
}

void setVornChrome(QWidget* widget, const VornChrome& chrome)
{
    VornDocEnvironment::set(widget, VornDocEnvironment::of(widget).withChrome(chrome));
}

void setVornDocReadingStyle(QWidget* widget, VornDocReadingStyle style)
{
    VornDocEnvironment environment = VornDocEnvironment::of(widget);
    environment.readingStyle = style;
    VornDocEnvironment::set(widget, environment);
}

bool takesNewReadingStyle(const QEvent* event, const QWidget* widget, VornDocReadingStyle& held)
{
    // Other events are turned away before the environment is looked up and copied. Since held is
    // updated on a change, a second event with the same style returns false.
    if (event->type() != Platform::ViewKit::Environment::changeEventType()) return false;
    const VornDocReadingStyle now = VornDocEnvironment::of(widget).readingStyle;
    if (now == held) return false;
    held = now;
    return true;
}

bool takesNewSiteBase(const QEvent* event, const QWidget* widget, std::optional<QUrl>& held)
{
    if (event->type() != Platform::ViewKit::Environment::changeEventType() && event->type() != QEvent::ParentChange) return false;
    std::optional<QUrl> now = VornDocEnvironment::of(widget).vornDocSiteBase;
    // Losing the base counts as a change too: if held has a URL and now is empty, held is cleared
    // and the result is true.
    if (now == held) return false;
    held = std::move(now);
    return true;
}

void repaintOnSchemeChange(QWidget* widget)
{
    // The widget is the connection's context, so Qt drops the connection when the widget is
    // destroyed and the lambda never sees a dangling pointer. Each call adds another connection,
    // so call it once per widget.
    QObject::connect(&Platform::ViewKit::ColorScheme::shared(), &Platform::ViewKit::ColorScheme::changed, widget,
                     [widget] { Platform::ViewKit::repaintWhereShown(widget); });
}

} // namespace VornDocKit
