#include "OxbaneStudio/Views/Theme/ThemeRoot.h"

#include "OxbaneStudio/Views/Theme/AppearanceSetting.h"
#include "Platform/ViewKit/ColorScheme.h"
#include "Platform/ViewKit/Environment.h"
#include "Platform/ViewKit/FocusMark.h"
#include "Platform/ViewKit/SettingValue.h"

#include <QApplication>
#include <QEvent>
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

void paintMenus() { QApplication::setPalette(menuPalette(effectivePalette()), "QMenu"); }

// The application's menus and the keyboard's focus mark, set up with the first themed root.
void themeTheApplication() {
    static const bool done = [] {
        paintMenus();
        QObject::connect(&ColorScheme::shared(), &ColorScheme::changed, qApp, &paintMenus);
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
