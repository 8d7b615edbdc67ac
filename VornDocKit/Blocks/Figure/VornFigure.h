#pragma once
// The figure: one picture from an authored source, as wide as its column, with an optional caption line
// under it. While it loads a placeholder of fixed height pulses; when it cannot be loaded a missing card
// shows the alt text in its place. Loading, decoding and caching are the remote image's.
#include "Platform/ViewKit/AccessibleControl.h"
#include "VornDocKit/Blocks/Figure/VornFigureStyle.h"
#include "VornDocKit/Images/VornRemoteImage.h"
#include "VornDocKit/Primitives/VornDocPictureStandIns.h"

#include <QImage>
#include <QTimer>
#include <QWidget>

namespace VornDocKit {

class VornDocProseText;

// The placeholder while the picture loads: the card colour, pulsing between full and half opacity.
class VornFigurePlaceholder final : public VornDocPulsingBand {
public:
    explicit VornFigurePlaceholder(QWidget* parent = nullptr);

protected:
    void fillBand(QPainter& painter, const QRectF& rect) override;
};

// The picture, scaled to the width it gets at its own aspect, in rounded corners.
class VornFigureImage final : public QWidget {
public:
    explicit VornFigureImage(QImage image, QWidget* parent = nullptr);
    const QImage& image() const { return image_; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QImage image_;
};

// In place of a picture that will not load: the photo symbol over the alt text.
class VornFigureMissingCard final : public VornDocMissingPicture {
public:
    VornFigureMissingCard(std::optional<QString> alt, QWidget* parent = nullptr);
    QWidget* altLine() const { return caption(); }

protected:
    void fillCard(QPainter& painter, const QRectF& rect, const VornDocEnvironment& environment) override;
};

// The picture's place: what is read aloud for the figure, whatever the phase.
class VornFigureArea final : public QWidget, public Platform::ViewKit::AccessibleControl {
public:
    VornFigureArea(QString label, QWidget* parent = nullptr);
    void setLabel(QString label) { label_ = std::move(label); }
    QAccessible::Role accessibleRole() const override { return QAccessible::Graphic; }
    QString accessibleLabel() const override { return label_; }
    bool accessibleChildrenHidden() const override { return true; }

private:
    QString label_;
};

class VornFigure : public QWidget {
    Q_OBJECT
public:
    struct Props {
        QString src;
        std::optional<QString> caption;
        std::optional<QString> alt;
        friend bool operator==(const Props&, const Props&) = default;
    };

    explicit VornFigure(Props props, QWidget* parent = nullptr);

    void setProps(Props props);
    const Props& props() const { return props_; }
    VornFigureStyle style(VornFigureStyle::Phase phase) const;
    static VornFigureStyle::Phase phase(AsyncImagePhase::Kind kind);
    // The phase drawn now.
    VornFigureStyle::Phase currentPhase() const;

    VornFigureArea* area() const { return area_; }
    VornRemoteImage* image() const { return image_; }
    VornDocProseText* caption() const { return caption_; }

protected:
    bool event(QEvent* event) override;

private:
    void rebuild();

    Props props_;
    std::optional<QUrl> siteBase_;
    VornFigureArea* area_;
    VornRemoteImage* image_ = nullptr;
    VornDocProseText* caption_ = nullptr;
};

} // namespace VornDocKit
