#include "OxbaneStudio/Views/Theme/ThemeRoot.h"

#include "OxbaneStudio/Views/Theme/AppearanceSetting.h"
#include "Platform/ViewKit/ColorScheme.h"
#include "Platform/ViewKit/Environment.h"
#include "Platform/ViewKit/FocusMark.h"
#include "Platform/ViewKit/SettingValue.h"

#include <QApplication>
#include <QEvent>
#include <QList>
#include <QMenu>
#include <QPointer>
#include <QPalette>
#include <QWidget>

namespace OxbaneStudio {

using Platform::ViewKit::ColorScheme;
using Platform::ViewKit::Environment;
using Platform::ViewKit::Scheme;
using Platform::ViewKit::SettingValue;

namespace {
// Stock widgets inside a themed root (text fields, scroll bars, dialogs) take the same colours.
QPalette qtPalette(const StudioPalette& p) {
    QPalette q;
    q.setColor(QPalette::Window, p.background);
    q.setColor(QPalette::WindowText, p.text);
    q.setColor(QPalette::Base, p.surfaceAlt);
    q.setColor(QPalette::AlternateBase, p.surface);
    q.setColor(QPalette::Text, p.text);
    q.setColor(QPalette::Button, p.surface);
    q.setColor(QPalette::ButtonText, p.text);
    q.setColor(QPalette::BrightText, p.record);
    q.setColor(QPalette::Highlight, p.accent);
    q.setColor(QPalette::HighlightedText, p.onAccent);
    q.setColor(QPalette::Link, p.accent);
    q.setColor(QPalette::PlaceholderText, p.muted);
    q.setColor(QPalette::ToolTipBase, p.surface);
    q.setColor(QPalette::ToolTipText, p.text);
    q.setColor(QPalette::Mid, p.border);
    q.setColor(QPalette::Dark, p.border);
    q.setColor(QPalette::Light, p.hover);
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        q.setColor(QPalette::Disabled, role, p.muted);
    return q;
}

const StudioPalette& effectivePalette() {
    return ColorScheme::shared().effective() == Scheme::dark ? StudioPalette::dark() : StudioPalette::light();
}

// A menu is a window of its own and takes no colours from the window that opens it, so every menu of the
// application (the menu bar's, a button's, a field's context menu, the document kit's) is given the
// palette Qt keeps for menus. Fusion lightens a menu's base by 8 % for its ground and darkens its window
// by 60 % for its edge: they get the surface and the border undone by as much, so that the menu shows
// the palette's own surface (and, where the border is dark enough to allow it, its border).
QPalette menuPalette(const StudioPalette& p) {
    QPalette q = qtPalette(p);
    q.setColor(QPalette::Base, p.surface.darker(108));
    q.setColor(QPalette::Window, p.border.lighter(160));
    // A disabled item's text is drawn without the etched light line under it.
    q.setColor(QPalette::Disabled, QPalette::Light, p.surface);
    return q;
}

// Each menu without colours of its own takes the palette as it shows (and the menus open when the
// scheme changes take the new one). The palette Qt keeps for a class of widgets would do the same, but
// setting it walks every widget of the application twice, some 37,000 with a megabyte's answer shown,
// in the turn of the switch.
class MenuPainter final : public QObject {
public:
    static void install() {
        static MenuPainter* const painter = [] {
            auto* one = new MenuPainter(qApp);
            qApp->installEventFilter(one);
            QObject::connect(&ColorScheme::shared(), &ColorScheme::changed, one, [one] {
                for (const QPointer<QMenu>& menu : std::as_const(one->open_))
                    if (menu) paint(*menu);
            });
            return one;
        }();
        (void)painter;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show) {
            if (auto* menu = qobject_cast<QMenu*>(watched)) {
                paint(*menu);
                open_.removeAll(nullptr);
                if (!open_.contains(menu)) open_.append(menu);
            }
        } else if (event->type() == QEvent::Hide) {
            if (auto* menu = qobject_cast<QMenu*>(watched)) open_.removeAll(menu);
        }
        return false;
    }

private:
    using QObject::QObject;

    static void paint(QMenu& menu) {
        // A menu given colours of its own (a themed root of its own) keeps them.
        static const char* const painted = "_oxb_menuPainted";
        if (menu.testAttribute(Qt::WA_SetPalette) && !menu.property(painted).toBool()) return;
        menu.setProperty(painted, true);
        const QPalette palette = menuPalette(effectivePalette());
        if (menu.palette() != palette) menu.setPalette(palette);
    }

    QList<QPointer<QMenu>> open_;
};

// The application's menus and the keyboard's focus mark, set up with the first themed root.
void themeTheApplication() {
    static const bool done = [] {
        MenuPainter::install();
        Platform::ViewKit::FocusMark::install();
        return true;
    }();
    (void)done;
}
}  // namespace

ThemeRoot::ThemeRoot(QWidget* root) : QObject(root), root_(root) {
    setObjectName(QStringLiteral("themeRoot"));
    themeTheApplication();
    root->installEventFilter(this);
    connect(&ColorScheme::shared(), &ColorScheme::changed, this, &ThemeRoot::refresh);
    connect(&SettingValue::notifier(), &SettingValue::changed, this, &ThemeRoot::settingChanged);
    if (root->isVisible()) {
        shown_ = true;
        Appearance::apply(Appearance::stored());
    }
    refresh();
}

const StudioPalette& ThemeRoot::current() const { return effectivePalette(); }

bool ThemeRoot::eventFilter(QObject* watched, QEvent* event) {
    if (watched == root_ && event->type() == QEvent::Show && !shown_) {
        shown_ = true;
        Appearance::apply(Appearance::stored());
    }
    return QObject::eventFilter(watched, event);
}

void ThemeRoot::settingChanged(const QString& key) {
    if (key == QLatin1String(Appearance::settingsKey)) Appearance::apply(Appearance::stored());
}

void ThemeRoot::refresh() {
    const StudioPalette& p = current();
    // The window ground: only the window's own background, the title bar stays the desktop's.
    root_->setAutoFillBackground(true);
    setStudioPalette(root_, p);
}

ThemeRoot* themed(QWidget* root) {
    if (auto* existing = root->findChild<ThemeRoot*>(QStringLiteral("themeRoot"), Qt::FindDirectChildrenOnly))
        return existing;
    return new ThemeRoot(root);
}

StudioPalette studioPalette(const QWidget* view) {
    return Environment::value(view, paletteKey, StudioPalette::dark());
}

void setStudioPalette(QWidget* view, const StudioPalette& palette) {
    // Stock widgets below (text fields, menus) read the same colours from Qt's palette.
    view->setPalette(qtPalette(palette));
    Environment::set(view, paletteKey, QVariant::fromValue(palette));
}

}  // namespace OxbaneStudio
