#pragma once
// One brand or product mark centred in the column: a square of the authored edge (clamped), the picture
// fitted inside it, a quiet square while it loads and the missing card when it cannot load. A source
// that resolves to no address draws the missing card at once and starts no load. No link, no action.
#include "Platform/ViewKit/AccessibleControl.h"
#include "VornDocKit/Blocks/Logo/VornLogoStyle.h"

#include <QWidget>

#include <optional>

namespace VornDocKit {

class VornRemoteImage;

class VornLogo : public QWidget, public Platform::ViewKit::AccessibleControl {
    Q_OBJECT
public:
    struct Props {
        QString src;
        std::optional<QString> alt;
        std::optional<std::uint32_t> size;
        friend bool operator==(const Props&, const Props&) = default;
    };

    explicit VornLogo(Props props, QWidget* parent = nullptr);
    void setProps(Props props);
    const Props& props() const { return props_; }

    VornLogoStyle style(VornLogoStyle::Phase phase) const { return VornLogoStyle::resolve(phase, props_.alt, props_.size); }
    // What the square shows now: loading, the picture, or the missing card.
    VornLogoStyle::Phase shownPhase() const;
    // The square the mark is drawn in.
    QWidget* mark() const { return mark_; }
    VornRemoteImage* remoteImage() const { return image_; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    QAccessible::Role accessibleRole() const override { return QAccessible::Graphic; }
    QString accessibleLabel() const override { return style(VornLogoStyle::Phase::loaded).accessibilityLabel; }
    bool accessibleChildrenHidden() const override { return true; }

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent*) override;

private:
    void rebuild();

    Props props_;
    std::optional<QUrl> siteBase_;
    QWidget* mark_ = nullptr;
    VornRemoteImage* image_ = nullptr;
};

} // namespace VornDocKit
