#pragma once
// One view in a column of at most a given width, at the leading edge or centred in the width offered; no
// cap lets it take the full width. Caps of any size are taken (a cap past what a widget can be is no cap
// in practice), so an authored width never overflows Qt's sizes.
#include <QWidget>

#include <optional>

namespace VornDocKit {

class VornDocCappedColumn : public QWidget {
    Q_OBJECT
public:
    explicit VornDocCappedColumn(QWidget* parent = nullptr);

    // Takes `content` over (reparents it); the earlier content is deleted.
    void setContent(QWidget* content);
    QWidget* content() const { return content_; }
    void setCap(std::optional<double> maxWidth, bool centered);
    std::optional<double> cap() const { return cap_; }
    bool isCentered() const { return centered_; }
    // The content's width in `width`.
    int columnWidth(int width) const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void place();

    QWidget* content_ = nullptr;
    std::optional<double> cap_;
    bool centered_ = false;
};

} // namespace VornDocKit
