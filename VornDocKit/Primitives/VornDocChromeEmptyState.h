#pragma once
// The placard a block draws in place of its content when nothing was authored: a symbol, a line and an
// optional quieter detail (often the block's source path), on a soft card of the document chrome.
#include "VornDocKit/Primitives/VornDocColorWord.h"

#include <QRectF>
#include <QWidget>

#include <optional>

class QPainter;

namespace VornDocKit {

namespace VornDocChromeEmptyStateMetrics {
inline constexpr qreal spacing = 10;
inline constexpr qreal textSpacing = 2;
inline constexpr qreal padding = 14;
inline constexpr qreal cornerRadius = 10;
inline constexpr qreal backgroundOpacity = 0.6;
}  // namespace VornDocChromeEmptyStateMetrics

struct VornDocEnvironment;

// The placard's drawing, for the widget below and for a view that draws a placard as its whole face.
struct VornDocPlacard {
    QString icon, label;
    std::optional<QString> detail;

    bool showsDetail() const { return detail && !detail->isEmpty(); }
    // The size it asks for (it is as tall at any width) and its drawing in `box`.
    QSize size() const;
    void paint(QPainter& painter, const QRect& box, const VornDocEnvironment& environment) const;
};

class VornDocChromeEmptyState final : public QWidget {
public:
    VornDocChromeEmptyState(QString icon, QString label, std::optional<QString> detail = std::nullopt,
                            QWidget* parent = nullptr);

    // "source: <path>" for an authored source path or command trimmed of spaces and tabs; none when blank.
    static std::optional<QString> sourceDetail(const std::optional<QString>& source);

    const QString& icon() const { return placard_.icon; }
    const QString& label() const { return placard_.label; }
    const std::optional<QString>& detail() const { return placard_.detail; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    VornDocPlacard placard_;
};

// The verb of an action, route or smoke check as a small coloured pill ("GET" in green on a green wash).
class VornDocMethodPill final : public QWidget {
public:
    explicit VornDocMethodPill(VornDocHttpVerb verb, QWidget* parent = nullptr);
    VornDocHttpVerb verb() const { return verb_; }
    QSize sizeHint() const override;

    // The pill as a view that paints it among other parts draws it: its size, and the pill in `box`.
    static QSize size(VornDocHttpVerb verb);
    static void paint(QPainter& painter, const QRectF& box, VornDocHttpVerb verb, Platform::ViewKit::Scheme scheme);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    VornDocHttpVerb verb_;
};

}  // namespace VornDocKit
