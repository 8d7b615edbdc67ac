#pragma once
// The theme root of a window, sheet or popover: it publishes the palette of the effective colour scheme
// to every view below (the environment's "palette"), sets the default text colour and tint, paints the
// window ground in the palette's background, and applies the stored appearance when first shown and
// whenever the setting changes. Title bars stay the desktop's own. The first root also keeps the
// application's menus in the effective palette and starts the keyboard's focus mark on buttons.
#include "OxbaneStudio/Views/Theme/StudioPalette.h"

#include <QObject>

class QWidget;

namespace OxbaneStudio {

inline constexpr const char* paletteKey = "palette";

class ThemeRoot : public QObject {
    Q_OBJECT
public:
    explicit ThemeRoot(QWidget* root);
    const StudioPalette& current() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refresh();
    void settingChanged(const QString& key);

    QWidget* root_;
    bool shown_ = false;
};

// Wraps `root` in a theme root (once; a second call returns the same one).
ThemeRoot* themed(QWidget* root);

// The palette in a view's environment: the nearest one set above it, dark when there is none.
StudioPalette studioPalette(const QWidget* view);
// Sets the palette for a view and everything below it, stock Qt widgets included.
void setStudioPalette(QWidget* view, const StudioPalette& palette);

}  // namespace OxbaneStudio
