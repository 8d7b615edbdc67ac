/*
 * Shows a picture at the full width of its widget, with the height derived from its proportions
 * both for layout and for painting.
 */
#include "VornDocKit/Images/VornFittedPicture.h"

#include <QPainter>

#include <cmath>

namespace VornDocKit {

VornFittedPicture::VornFittedPicture(QImage image, ClipShape clip, QWidget* parent)
    : QWidget(parent), image_(std::move(image)), clip_(std::move(clip))
{
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // Layouts consult heightForWidth() through this flag of the policy.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

int VornFittedPicture::heightForWidth(int width) const
{
    // A 400 by 300 picture at width 200 asks for 150; an empty image gives 0 instead of dividing
    // by zero.
    return image_.width() > 0 ? static_cast<int>(std::round(double(width) * image_.height() / image_.width())) : 0;
}

void VornFittedPicture::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const double height = heightForWidth(width());
    // Centres the picture vertically when the layout grants another height than asked.
    const QRectF box(0, (this->height() - height) / 2, width(), height);
    painter.setClipPath(clip_(this).path(box));
    painter.drawImage(box, image_);
}

} // namespace VornDocKit
