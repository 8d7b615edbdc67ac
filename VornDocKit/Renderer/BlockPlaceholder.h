#pragma once
// The card drawn where a block has no view yet (naming its kind), and where nesting went too deep.
#include <QWidget>

namespace VornDocKit {

class BlockPlaceholder : public QWidget {
    // A meta-object of its own: the dispatcher tells a placeholder from a view at every re-parse.
    Q_OBJECT
public:
    BlockPlaceholder(const QString& text, QWidget* parent);
    const QString& text() const { return text_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QString text_;
};

} // namespace VornDocKit
