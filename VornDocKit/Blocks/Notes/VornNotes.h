#pragma once
// The presenter-notes aside: a dashed, unfilled box headed "PRESENTER NOTES" over the notes' Markdown in
// the secondary colour, or the kit's placard when the notes are blank. It presents nothing and calls
// nobody.
#include "VornDocKit/Blocks/Notes/VornNotesStyle.h"

#include <QWidget>

class QLabel;
class QVBoxLayout;

namespace VornDocKit {

class MarkdownBlockView;
class VornDocChromeEmptyState;

class VornNotes : public QWidget {
    Q_OBJECT
public:
    struct Props {
        QString content;
        friend bool operator==(const Props&, const Props&) = default;
    };

    explicit VornNotes(Props props = {}, QWidget* parent = nullptr);

    void setContent(QString content);
    const QString& content() const { return content_; }
    VornNotesStyle style() const { return VornNotesStyle::resolve(content_); }

    // Present while the box is drawn, else null.
    QLabel* heading() const { return heading_; }
    MarkdownBlockView* body() const { return body_; }
    // Present while the notes are blank, else null.
    VornDocChromeEmptyState* placard() const { return placard_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void refresh();

    QString content_;
    QVBoxLayout* layout_;
    QLabel* heading_ = nullptr;
    MarkdownBlockView* body_ = nullptr;
    VornDocChromeEmptyState* placard_ = nullptr;
};

} // namespace VornDocKit
