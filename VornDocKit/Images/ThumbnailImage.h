#pragma once
// A small picture of a card or grid cell, decoded only at the pixels it is drawn with and kept in the
// thumbnail cache. It fills whatever frame it gets (the caller clips), and shows a placeholder while
// there is no address, a spinner while loading and a warning when the picture failed. It draws all of
// them itself: a page of cards holds many thumbnails, all loading at its first draw, and a child
// indicator per picture cost more than the picture. While loading it reads as a "Loading" progress bar.
#include "Platform/ViewKit/AccessibleControl.h"

#include <QImage>
#include <QPointer>
#include <QUrl>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <optional>

namespace VornDocKit {

class ThumbnailImage final : public QWidget, public Platform::ViewKit::AccessibleControl {
public:
    ThumbnailImage(std::optional<QUrl> url, qreal pointSize, QWidget* parent = nullptr);
    ~ThumbnailImage() override;

    const std::optional<QUrl>& url() const { return url_; }
    // A new address keeps the shown picture until the new one is stored.
    void setUrl(std::optional<QUrl> url);
    qreal pointSize() const { return pointSize_; }
    const std::optional<QImage>& image() const { return image_; }
    bool failed() const { return failed_; }
    bool loading() const { return url_ && !image_ && !failed_; }
    // Where the spinner turns while loading: centred, at most 16 points.
    QRectF spinnerBox() const;

    QAccessible::Role accessibleRole() const override;
    QString accessibleLabel() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    struct Answer {
        std::optional<QImage> image;
        bool failed = false;
    };
    void start();
    // Turns the spinner while loading and shown, and tells a reader when loading ends.
    void updateSpinner();
    static QCoro::Task<Answer> fetchAndDecode(QUrl url, double pixelLimit);
    static QCoro::Task<> run(QPointer<ThumbnailImage> view, quint64 generation, QUrl url, double pixelLimit);

    std::optional<QUrl> url_;
    qreal pointSize_;
    std::optional<QImage> image_;
    bool failed_ = false;
    quint64 generation_ = 0;
    // Whether the load of the current address was started (and not dropped by a hide since).
    bool started_ = false;
    int spinTimer_ = 0;
    bool readAsLoading_ = false;
};

}  // namespace VornDocKit
