#pragma once
// The column down the left edge of the main window: one square per section, the shown section's
// highlighted, the ones that need a song dimmed and inert while none is open, a name floating beside
// the square under the pointer; the settings square at the bottom.
#include "OxbaneStudio/Model/Controller/StudioSection.h"
#include "OxbaneStudio/Views/Controls/StudioButton.h"

#include <QPointer>
#include <QWidget>

#include <functional>

namespace OxbaneStudio {

class AppModel;

// The look of one square: its ground by state, its icon colour and its opacity.
struct NavSquareStyle {
    bool selected = false;
    QString label;

    QColor ground(const StudioPalette& palette, bool enabled, bool pressed, bool hovered) const;
    QColor iconColor(const StudioPalette& palette) const { return selected ? palette.accent : palette.muted; }
    static double opacity(bool enabled) { return enabled ? 1 : 0.35; }
};

// One 40-point square. It paints its own disabled look (and keeps hovering while disabled, so its name
// still shows); its hover label lives in the window so that it can reach over the screen beside the bar.
class NavSquare : public HoverButton {
public:
    // A section's square shows its section and stays on while it shows; a link opens a window of its
    // own (Settings) and is never on.
    enum class Kind { section, link };
    NavSquare(const QString& icon, QWidget* parent = nullptr, Kind kind = Kind::section);
    Kind kind() const { return kind_; }
    void setStyle(NavSquareStyle style);
    const NavSquareStyle& style() const { return style_; }
    void setActive(bool active);
    bool active() const { return active_; }
    QColor currentGround() const;
    // The floating name while the pointer is over the square, else null.
    QWidget* hoverLabel() const { return label_; }
    QSize sizeHint() const override { return {40, 40}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool hitButton(const QPoint& pos) const override;

private:
    void showLabel(bool shown);

    QString icon_;
    Kind kind_;
    NavSquareStyle style_;
    bool active_ = true;
    QPointer<QWidget> label_;
};

class SideNavbar : public QWidget {
public:
    static constexpr int width = 48;

    explicit SideNavbar(AppModel& model, QWidget* parent = nullptr);
    // Pressing the settings square.
    void setOnSettings(std::function<void()> action) { onSettings_ = std::move(action); }

    // "Tracks", and the icon name each section shows.
    static QString name(StudioSection section);
    static QString icon(StudioSection section);

    NavSquare* square(StudioSection section) const;
    NavSquare* settingsSquare() const { return settings_; }

private:
    void follow();

    AppModel& model_;
    std::vector<NavSquare*> squares_;
    NavSquare* settings_;
    std::function<void()> onSettings_;
};

}  // namespace OxbaneStudio
