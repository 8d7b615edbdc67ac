#pragma once
// The main window's menu bar, whose title under the keyboard stays highlighted while the bar holds the
// keyboard: after Alt, or after a menu opened from the keyboard closes with Escape, the bar keeps the
// keyboard (Left and Right move along the titles, Down opens one), and the style draws a title
// highlighted only while its menu is open. Left, the keyboard goes back where it was.
#include <QMenuBar>

namespace OxbaneStudio {

class StudioMenuBar : public QMenuBar {
public:
    explicit StudioMenuBar(QWidget* parent = nullptr) : QMenuBar(parent) {}

protected:
    void initStyleOption(QStyleOptionMenuItem* option, const QAction* action) const override;
};

} // namespace OxbaneStudio
