#include "VornDocKit/Primitives/VornDocInk.h"

#include "Platform/ViewKit/ColorScheme.h"
#include "Platform/ViewKit/Environment.h"
#include "VornDocKit/Primitives/VornDocColorWord.h"
#include "VornDocKit/SystemChrome.h"
#include "VornDocKit/VornDocEnvironment.h"

#include <QEvent>
#include <QPointer>
#include <QWidget>

namespace VornDocKit {

using Platform::ViewKit::Scheme;

namespace {

constexpr const char* inkProperty = "vornDocInk";

class SchemeFollower final : public QObject {
public:
    explicit SchemeFollower(QWidget* root) : QObject(root), root_(root)
    {
        connect(&Platform::ViewKit::ColorScheme::shared(), &Platform::ViewKit::ColorScheme::changed, this,
                [this] { applyScheme(root_); });
        root->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == root_ && (event->type() == QEvent::Show || event->type() == QEvent::ParentChange ||
                                 event->type() == Platform::ViewKit::Environment::changeEventType()))
            applyScheme(root_);
        return false;
    }

private:
    QWidget* root_;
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
    new SchemeFollower(root);
    applyScheme(root);
}

void applyScheme(QWidget* root)
{
    const VornDocEnvironment environment = VornDocEnvironment::of(root);
    const QPalette palette = SystemChrome::palette(environment.scheme());
    if (root->palette() != palette) root->setPalette(palette);
    const auto paint = [&environment](QWidget* widget) {
        const QVariant ink = widget->property(inkProperty);
        if (ink.isValid()) setTextColor(widget, inkColor(static_cast<Ink>(ink.toInt()), environment));
    };
    paint(root);
    for (QWidget* child : root->findChildren<QWidget*>()) paint(child);
}

} // namespace VornDocKit
