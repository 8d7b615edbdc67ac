#pragma once
// Text wrapped at spaces over the lines it needs, in a font and a palette role. With a line limit it
// is always as tall as that many lines and cuts the last one short with "…"; without one it is as
// tall as its width needs (its height is never truncated), wherever it stands: its height for its
// width, its hints too, so a layout that reads only the hints (a box aligned to its top, a window of a
// fixed size) gives it all its lines.
#include "OxbaneStudio/Views/Controls/StudioText.h"

namespace OxbaneStudio {

class WrappedText : public QWidget {
public:
    // `lines` 0: as many lines as the text needs.
    WrappedText(const QFont& font, int lines, StudioText::Role role = &StudioPalette::muted, QWidget* parent = nullptr);
    void setText(const QString& text);
    QString text() const { return text_; }
    void setRole(StudioText::Role role);
    // With a line limit, draws fewer lines than the limit in the middle of the box rather than at
    // its top, so a short text in a row lines up with its neighbours.
    void setCentredInItsLines(bool centred);
    // A free text in a row of controls: asks for its width on one line, and wraps over more lines
    // where the row gives it less, instead of taking whatever room the row has left.
    void setAsksForItsWidth();
    bool hasHeightForWidth() const override { return lines_ == 0; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QString text_;
    int lines_;
    StudioText::Role role_;
    bool centred_ = false;
    bool asksForItsWidth_ = false;
    // The height the hints last told the layouts: a new width that changes it tells them again.
    int hinted_ = -1;
    bool retelling_ = false;
};

}  // namespace OxbaneStudio
