#pragma once
// The gallery's own full-size viewer: one picture at a time on black, a counter and a close button over
// it, previous and next buttons on its edges (drawn only where there is a picture to go to) and its
// caption under it. The shown position is its own; it changes nothing outside itself and closes through
// the dismiss action its presenter gives it.
#include "VornDocKit/Blocks/Gallery/VornGalleryStyle.h"

#include <QPixmap>
#include <QPointer>
#include <QWidget>

#include <functional>

class QAbstractButton;
class QLabel;

namespace VornDocKit {

class VornRemoteImage;

// One picture of the viewer, fitted inside its area; a spinner until it loads (for ever when the source
// resolves to no address), the "photo" symbol over the alt text when it fails.
class LightboxPage final : public QWidget {
public:
    explicit LightboxPage(VornGalleryItem item, QWidget* parent = nullptr);
    const VornGalleryItem& item() const { return item_; }
    VornRemoteImage* image() const { return image_; }
    // The alt when present, else the caption when present, else "Image": presence only, so an empty alt
    // reads as an empty label.
    static QString accessibleLabelFor(const VornGalleryItem& item);

private:
    VornGalleryItem item_;
    VornRemoteImage* image_;
};

class VornGalleryLightbox final : public QWidget {
public:
    VornGalleryLightbox(QList<VornGalleryItem> items, int startIndex, std::function<void()> dismiss,
                        QWidget* parent = nullptr);

    const QList<VornGalleryItem>& items() const { return items_; }
    int index() const { return index_; }
    // Moves by one picture, animated; a step past either end does nothing.
    void navigate(int step);
    // How far the change of picture has gone, eased, from 0 to 1 (1 when none is running).
    double transitionProgress() const;
    VornGalleryCaption currentCaption() const;

    QLabel* counter() const { return counter_; }
    QAbstractButton* closeButton() const { return close_; }
    QAbstractButton* previousButton() const { return previous_; }
    QAbstractButton* nextButton() const { return next_; }
    LightboxPage* page() const { return page_; }

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    void showIndex();
    void placeChevrons();

    QList<VornGalleryItem> items_;
    int startIndex_;
    std::function<void()> dismiss_;
    int index_ = 0;
    QLabel* counter_;
    QAbstractButton* close_;
    QWidget* pictureArea_;
    QPointer<LightboxPage> page_;
    QAbstractButton* previous_;
    QAbstractButton* next_;
    QWidget* captionPanel_;
    QLabel* captionTitle_;
    QLabel* captionDescription_;
    QWidget* scrubber_;
    // The cross-fade: the picture that was shown, fading out over the new one.
    QWidget* fade_;
    QPixmap leaving_;
    double transitionStart_ = -1;
    int timer_ = 0;
};

} // namespace VornDocKit
