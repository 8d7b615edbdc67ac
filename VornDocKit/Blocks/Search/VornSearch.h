#pragma once
// A search well: a magnifier, the well's words and the source it would search. With a host's submit
// callback it is a real one-line field whose Return hands the typed text up (a blank field hands
// nothing); without one it is a read-only look-alike showing the placeholder and, at its trailing edge,
// the source. The well itself searches nothing.
#include "Platform/ViewKit/AccessibleControl.h"

#include <QWidget>

#include <functional>
#include <optional>

class QLineEdit;

namespace VornDocKit {

namespace VornSearchMetrics {
inline constexpr qreal spacing = 8;
inline constexpr qreal paddingHorizontal = 12;
inline constexpr qreal paddingVertical = 9;
inline constexpr qreal sourceSpacing = 8;
inline constexpr qreal fallbackCornerRadius = 10;
inline constexpr qreal capsuleRadius = 999;
} // namespace VornSearchMetrics

struct VornSearchStyle {
    QString placeholder;
    bool usesFallbackPlaceholder = false;
    std::optional<QString> sourceLabel;
    bool isBound = false;
    bool isInteractive = false;
    qreal cornerRadius = 0;
    QString accessibilityLabel;
    bool hidesChildren = false;

    static inline const QString glyph = QStringLiteral("magnifyingglass");
    static inline const QString fallbackPlaceholder = QStringLiteral("Search");

    static VornSearchStyle resolve(const QString& source, const std::optional<QString>& placeholder, bool isInteractive,
                                   qreal radiusChip);
    // At least one character that is not a space, tab or line break.
    static bool shouldSubmit(const QString& text);
    friend bool operator==(const VornSearchStyle&, const VornSearchStyle&) = default;
};

class VornSearch : public QWidget, public Platform::ViewKit::AccessibleControl {
    Q_OBJECT
public:
    struct Props {
        QString source;
        std::optional<QString> placeholder;
        // None: the read-only look.
        std::function<void(const QString& query)> onSubmit;
    };

    explicit VornSearch(Props props = {}, QWidget* parent = nullptr);
    // The typed text stays across new inputs while the well stays interactive.
    void setProps(Props props);
    const Props& props() const { return props_; }
    VornSearchStyle style() const;

    // The field of the interactive look; null in the read-only look.
    QLineEdit* field() const { return field_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    QAccessible::Role accessibleRole() const override { return QAccessible::StaticText; }
    QString accessibleLabel() const override { return style().accessibilityLabel; }
    // The interactive well adds no grouping: its field speaks for itself.
    bool accessibleHidden() const override { return field_ != nullptr; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void refresh();
    void submit();
    QRectF textBox() const;

    Props props_;
    QLineEdit* field_ = nullptr;
};

} // namespace VornDocKit
