#pragma once
// The provenance card of a generated passage: an "AI" badge, the model, the date and the review word over
// the passage as Markdown, outlined in the accent once a person reviewed it and in grey before. It records
// provenance only; with neither a model nor a body it draws the kit's placard.
#include "VornDocKit/Blocks/AiGenerated/VornAiGeneratedStyle.h"

#include <QWidget>

class QLabel;

namespace VornDocKit {

class MarkdownBlockView;
class VornDocChip;
class VornDocChromeEmptyState;

class VornAiGenerated : public QWidget {
    Q_OBJECT
public:
    struct Props {
        std::optional<QString> model;
        std::optional<QString> date;
        bool reviewed = false;
        QString content;
        friend bool operator==(const Props&, const Props&) = default;
    };

    explicit VornAiGenerated(Props props, QWidget* parent = nullptr);
    // The empty card: the placard.
    explicit VornAiGenerated(QWidget* parent = nullptr);

    void setProps(Props props);
    const Props& props() const { return props_; }
    VornAiGeneratedStyle style() const { return VornAiGeneratedStyle::resolve(props_.model, props_.date, props_.reviewed, props_.content); }
    // The outline's colour in force here.
    QColor outlineColor() const;

    QWidget* head() const { return head_; }
    VornDocChip* badge() const { return badge_; }
    QLabel* reviewLabel() const { return review_; }
    MarkdownBlockView* passage() const { return passage_; }
    VornDocChromeEmptyState* placard() const { return placard_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void refresh();

    Props props_;
    QWidget* head_ = nullptr;
    VornDocChip* badge_ = nullptr;
    QLabel* review_ = nullptr;
    MarkdownBlockView* passage_ = nullptr;
    VornDocChromeEmptyState* placard_ = nullptr;
};

} // namespace VornDocKit
