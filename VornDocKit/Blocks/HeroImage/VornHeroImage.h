#pragma once
// The hero image: one full-width banner picture, scaled to fit and never cropped (a portrait source is
// simply tall). While it loads a band in the card colour breathes between full and half opacity; a source
// that will not resolve or load shows a missing card with the photo mark and the alt text.
#include "Platform/ViewKit/AccessibleControl.h"
#include "VornDocKit/Blocks/HeroImage/VornHeroImageStyle.h"
#include "VornDocKit/Images/VornRemoteImage.h"
#include "VornDocKit/Primitives/VornDocPictureStandIns.h"

#include <QImage>
#include <QTimer>
#include <QWidget>

namespace VornDocKit {

// The band while the picture loads: the card colour, pulsing from the moment it first shows.
class VornHeroImagePlaceholder final : public VornDocPulsingBand {
public:
    explicit VornHeroImagePlaceholder(QWidget* parent = nullptr);

protected:
    void fillBand(QPainter& painter, const QRectF& rect) override;
};

// In place of a picture: the photo mark, and under it the alt text when there is one.
class VornHeroImageMissingCard final : public VornDocMissingPicture {
public:
    explicit VornHeroImageMissingCard(const std::optional<QString>& alt, QWidget* parent = nullptr);

protected:
    void fillCard(QPainter& painter, const QRectF& rect, const VornDocEnvironment& environment) override;
};

class VornHeroImage : public QWidget, public Platform::ViewKit::AccessibleControl {
    Q_OBJECT
public:
    struct Props {
        QString src;
        std::optional<QString> alt;
        friend bool operator==(const Props&, const Props&) = default;
    };

    explicit VornHeroImage(Props props, QWidget* parent = nullptr);
    void setProps(Props props);
    const Props& props() const { return props_; }
    VornHeroImageStyle style(VornHeroImageStyle::Phase phase) const { return VornHeroImageStyle::resolve(phase, props_.alt); }
    // What shows now.
    VornHeroImageStyle::Phase currentPhase() const;
    // None when the source resolves to no address (then nothing is fetched).
    VornRemoteImage* image() const { return image_; }
    QWidget* shown() const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

    QAccessible::Role accessibleRole() const override { return QAccessible::Graphic; }
    QString accessibleLabel() const override { return VornHeroImageStyle::accessibilityLabelFor(props_.alt); }
    bool accessibleChildrenHidden() const override { return true; }

protected:
    bool event(QEvent* event) override;

private:
    void rebuild();

    Props props_;
    std::optional<QUrl> siteBase_;
    VornRemoteImage* image_ = nullptr;
    VornHeroImageMissingCard* missing_ = nullptr;
};

} // namespace VornDocKit
