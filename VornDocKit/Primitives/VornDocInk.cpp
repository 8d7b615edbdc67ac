#include "VornDocKit/Primitives/VornDocInk.h"

#include "Platform/ViewKit/ColorScheme.h"
#include "Platform/ViewKit/Environment.h"
#include "VornDocKit/Primitives/VornDocColorWord.h"
#include "VornDocKit/SystemChrome.h"
#include "VornDocKit/VornDocEnvironment.h"

#include <QEvent>
#include <QPointer>
#include <QSet>
#include <QWidget>

namespace VornDocKit {

using Platform::ViewKit::Scheme;

namespace {

constexpr const char* inkProperty = "vornDocInk";

// The one follower of every root: an event filter on each (shown, moved to another parent, given a new
// environment) and the scheme's change applied to them all. One object for all of them rather than one
// child per root: a document's cards are roots, and every object under a widget is walked again each
// time the widget is drawn.
class SchemeFollowers final : public QObject {
public:
    static SchemeFollowers& shared()
    {
        // Lives as long as the application: a root may outlive any other owner.
        static auto* followers = new SchemeFollowers;
        return *followers;
    }

    void follow(QWidget* root)
    {
        if (roots_.contains(root)) return;
        roots_.insert(root);
        root->installEventFilter(this);
        connect(root, &QObject::destroyed, this, [this](QObject* gone) { roots_.remove(gone); });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show || event->type() == QEvent::ParentChange ||
            event->type() == Platform::ViewKit::Environment::changeEventType())
            if (roots_.contains(watched)) applyScheme(static_cast<QWidget*>(watched));
        return false;
    }

private:
    SchemeFollowers()
    {
        // A root whose environment names its scheme follows that, and hears of its change with the
        // environment's: a document's rows far from the screen hear of it later (VornDocRowChunks.h).
        connect(&Platform::ViewKit::ColorScheme::shared(), &Platform::ViewKit::ColorScheme::changed, this, [this] {
            for (QObject* root : QSet<QObject*>(roots_)) {
                auto* widget = static_cast<QWidget*>(root);
                if (!VornDocEnvironment::namedSchemeOf(widget)) applyScheme(widget);
            }
        });
    }

    QSet<QObject*> roots_;
};

void setTextColor(QWidget* widget, const QColor& color)
{
    QPalette palette = widget->palette();
    if (palette.color(QPalette::WindowText) == color && palette.color(QPalette::Text) == color) return;
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setColor(group, QPalette::WindowText, color);
        palette.setColor(group, QPalette::Text, color);
    }
    widget->setPalette(palette);
}

} // namespace

QColor inkColor(Ink ink, const VornDocEnvironment& environment)
{
    const Scheme scheme = environment.scheme();
    const QColor primary = SystemChrome::palette(scheme).color(SystemChrome::primary);
    switch (ink) {
    case Ink::primary: return primary;
    case Ink::secondary: return SystemChrome::secondaryForeground(scheme);
    case Ink::tertiary: return SystemChrome::tertiaryForeground(scheme);
    case Ink::red: return VornDocColorWords::color(VornDocColorWord::red, scheme);
    case Ink::orange: return VornDocColorWords::color(VornDocColorWord::orange, scheme);
    case Ink::accent: return environment.vornTheme.accent;
    case Ink::onAccent: return environment.vornTheme.onAccent;
    }
    return primary;
}

void setInk(QWidget* widget, Ink ink) { widget->setProperty(inkProperty, static_cast<int>(ink)); }

void followScheme(QWidget* root)
{
    SchemeFollowers::shared().follow(root);
    applyScheme(root);
}

void applyScheme(QWidget* root)
{
    const VornDocEnvironment environment = VornDocEnvironment::of(root);
    QPalette palette = SystemChrome::palette(environment.scheme());
    // A field's hint is in the host's colour, as the fields around the document give theirs: the
    // placeholder colour of the palette the root stands in, where that palette is of the same scheme.
    if (const QWidget* host = root->parentWidget()) {
        const QPalette around = host->palette();
        const bool hostIsDark = around.color(QPalette::Window).lightness() < 128;
        if (hostIsDark == (environment.scheme() == Scheme::dark))
            for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
                palette.setColor(group, QPalette::PlaceholderText, around.color(group, QPalette::PlaceholderText));
    }
    if (root->palette() != palette) root->setPalette(palette);
    const auto paint = [&environment](QWidget* widget) {
        const QVariant ink = widget->property(inkProperty);
        if (ink.isValid()) setTextColor(widget, inkColor(static_cast<Ink>(ink.toInt()), environment));
    };
    paint(root);
    for (QWidget* child : root->findChildren<QWidget*>()) paint(child);
}

} // namespace VornDocKit
