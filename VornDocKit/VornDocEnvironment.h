#pragma once
// The one value handed down a document's widget tree: the style pack, the window chrome and the colour
// scheme, with the keys later parts add. Containers copy it with their overrides; the nearest widget
// that set one wins, and a change reaches the subtree as an environment-change event.
#include "Platform/ViewKit/ColorScheme.h"
#include "VornDocKit/Renderer/HostValues.h"
#include "VornDocKit/Renderer/SizeClass.h"
#include "VornDocKit/VornChrome.h"
#include "VornDocKit/VornTheme.h"

#include <QMetaType>
#include <QUrl>

#include <optional>

class QEvent;
class QWidget;

namespace VornDocKit {

struct VornDocEnvironment {
    VornTheme vornTheme = VornTheme::vornSimple();
    VornChrome vornChrome = VornChrome::system();
    // None follows the application's scheme in force (Platform::ViewKit::ColorScheme), read when drawn.
    std::optional<Platform::ViewKit::Scheme> colorScheme;
    // What a host lends to the blocks (callbacks, host views, looks, per-row data).
    VornDocHostValues host;
    // The nesting level of container blocks, 0 at the top; each container sets its own as it says.
    int depth = 0;
    VornDocSizeClass sizeClass = VornDocSizeClass::mobile;
    QString shellLayout;
    VornDocGateDecision classGate = VornDocGateDecision::unconstrained();
    VornDocReadingStyle readingStyle = VornDocReadingStyle::standard;
    // The site a host shows: relative picture sources of every block below resolve under it.
    std::optional<QUrl> vornDocSiteBase;
    // How many containers the dispatcher went through to reach a block, whatever `depth` says; the
    // dispatcher stops at maxDispatchLevel so that no tree, however deep, recurses without bound.
    int dispatchLevel = 0;

    friend bool operator==(const VornDocEnvironment&, const VornDocEnvironment&) = default;

    Platform::ViewKit::Scheme scheme() const;

    VornDocEnvironment withTheme(VornTheme theme) const;
    VornDocEnvironment withChrome(VornChrome chrome) const;
    VornDocEnvironment withColorScheme(std::optional<Platform::ViewKit::Scheme> scheme) const;

    // What `widget` sees: the nearest value set at or above it, else the defaults.
    static VornDocEnvironment of(const QWidget* widget);
    // The scheme `widget`'s environment names, without copying the rest of it: asked of every
    // document root when the application's scheme changes.
    static std::optional<Platform::ViewKit::Scheme> namedSchemeOf(const QWidget* widget);
    // Sets the value for `widget` and everything below it; an equal value changes nothing.
    static void set(QWidget* widget, const VornDocEnvironment& environment);
};

// Put one key into a subtree's environment, keeping the others as the widget sees them now. The value is
// one whole copy: what an ancestor changes later for another key does not reach below this widget until
// it sets its value again (the renderer hands every container its new value when a document changes).
void setVornTheme(QWidget* widget, const VornTheme& theme);
void setVornChrome(QWidget* widget, const VornChrome& chrome);
// How a host (or a gallery sample) asks for a reading look; blocks read it and never set it.
void setVornDocReadingStyle(QWidget* widget, VornDocReadingStyle style);

// For a view that follows the reading style: true when `event` is an environment change that brings
// `widget` a reading style other than `held`, which then takes the new one.
bool takesNewReadingStyle(const QEvent* event, const QWidget* widget, VornDocReadingStyle& held);
// For a view that resolves pictures under the site base: true when `event` is an environment change or a
// move to another parent that brings `widget` a site base other than `held`, which then takes the new one
// (a view built before it was placed has read no host's base yet).
bool takesNewSiteBase(const QEvent* event, const QWidget* widget, std::optional<QUrl>& held);

// Repaints `widget` (and what it covers) whenever the application's colour scheme changes, so colours
// resolved at paint time follow it without the view being rebuilt.
void repaintOnSchemeChange(QWidget* widget);

} // namespace VornDocKit

Q_DECLARE_METATYPE(VornDocKit::VornDocEnvironment)
