#pragma once
// The small shared pieces of the assistant panel: the width of the assistant's slot that the screen
// hands down, the view of a panel icon (a system symbol or the studio's emblem) and one symbol mark.
#include "OxbaneStudio/Model/Zorlo/VornChatList.h"

#include "VornDocKit/VornChrome.h"

#include <QColor>
#include <QFont>
#include <QWidget>

#include <optional>

namespace OxbaneStudio {

class BrandMark;

// The assistant screen's width in points for everything inside it; 0 outside the screen.
double panelSlotWidth(const QWidget* widget);
void setPanelSlotWidth(QWidget* widget, double width);

// Hands the studio's appearance (the palette in `root`'s environment) to the document environment of
// `root` and everything below it, now and whenever the palette changes, so the chrome colours and the
// document blocks below draw in the studio's scheme.
void followStudioScheme(QWidget* root);

// A colour that is either one of the assistant's chrome colours (resolved where it is drawn) or fixed.
struct ChromeColor {
    std::optional<VornDocKit::VornChromeColorStyle> style;
    QColor fixed;
    ChromeColor(const VornDocKit::VornChromeColorStyle& chrome) : style(chrome) {}
    ChromeColor(QColor color) : fixed(std::move(color)) {}
    QColor resolve(const QWidget* widget) const;
};

// One system symbol at `size` points, drawn in its colour; no frame of its own beyond the symbol's.
class MarkSymbol : public QWidget {
    Q_OBJECT
public:
    MarkSymbol(QString name, double size, QFont::Weight weight, ChromeColor color, QWidget* parent = nullptr);
    const QString& name() const { return name_; }
    void setName(const QString& name);
    void setColor(ChromeColor color);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString name_;
    double size_;
    QFont::Weight weight_;
    ChromeColor color_;
};

// A panel icon in a square of `size`: its symbol at 0.86 of the side, or the brand emblem (small up to
// 32 points) for the emblem and the mascot pictures.
class PanelIconView : public QWidget {
    Q_OBJECT
public:
    PanelIconView(PanelIcon icon, double size, QFont::Weight weight, ChromeColor color, QWidget* parent = nullptr);
    const PanelIcon& icon() const { return icon_; }
    // The symbol drawn and its point size; none when the emblem is drawn.
    std::optional<QString> drawnSymbol() const { return icon_.symbolName(); }
    double symbolSize() const { return size_ * 0.86; }
    BrandMark* emblem() const { return emblem_; }
    // The icon laid down at `opacity`, without the walk of the window's widgets an opacity effect's
    // every paint costs (a long answer's hundred thousand).
    void setOpacity(double opacity);
    double opacity() const { return opacity_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    PanelIcon icon_;
    double size_;
    ChromeColor color_;
    BrandMark* emblem_ = nullptr;
    double opacity_ = 1;
};

} // namespace OxbaneStudio
