#pragma once
// The launcher an overlay block leaves in the document: a symbol beside a few words (subheadline,
// medium) in a pill of the card colour whose shape follows the theme's button radius. Pressing it is
// the owner's to handle.
#include <QAbstractButton>

namespace VornDocKit {

class VornDocLauncherPill : public QAbstractButton {
    Q_OBJECT
public:
    explicit VornDocLauncherPill(QWidget* parent = nullptr);

    // `label` may be empty: the pill then shows the symbol alone.
    void setLook(QString glyph, QString label, QString accessibilityLabel);
    const QString& glyph() const { return glyph_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    static constexpr double paddingHorizontal = 12;
    static constexpr double paddingVertical = 7;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString glyph_;
};

} // namespace VornDocKit
