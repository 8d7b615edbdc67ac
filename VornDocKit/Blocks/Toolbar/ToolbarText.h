#pragma once
// A line (or a few) of toolbar text painted in a colour resolved where it is drawn, so it follows the
// scheme, the window chrome and the theme without being rebuilt. Single-line texts elide; a text with
// no line limit wraps and reports its height for a width.
#include "Platform/ViewKit/AccessibleControl.h"

#include <QFont>
#include <QWidget>

#include <functional>

namespace VornDocKit {

class ToolbarText : public QWidget, public Platform::ViewKit::AccessibleControl {
    Q_OBJECT
public:
    struct Props {
        QString text;
        QFont font;
        std::function<QColor(const QWidget*)> color;
        // 0: as many lines as the text needs.
        int maxLines = 1;
        // Read as a heading by assistive technologies.
        bool isHeader = false;
    };

    explicit ToolbarText(Props props, QWidget* parent = nullptr);
    const Props& props() const { return props_; }
    const QString& text() const { return props_.text; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return props_.maxLines != 1; }
    int heightForWidth(int width) const override;

    QAccessible::Role accessibleRole() const override { return props_.isHeader ? QAccessible::Heading : QAccessible::StaticText; }
    QString accessibleLabel() const override { return props_.text; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString shownText() const;
    Props props_;
    // Measured once: the props never change after construction, and layouts ask for the size often.
    QSize naturalSize_;
};

} // namespace VornDocKit
