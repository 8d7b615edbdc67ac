#pragma once
// The card a section and a slide draw: a rounded fill behind a padded column of head lines over the
// children, or, when the nesting cap stopped the block, the lone "…" placard without card or children.
// The children column is the container's: its adapter keeps the dispatcher's views in it.
#include "VornDocKit/Blocks/Section/VornSectionStyle.h"
#include "VornDocKit/Renderer/VornDocReadingStyle.h"

#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QLabel;
class QVBoxLayout;

namespace VornDocKit {

class VornDocProseText;

class VornSectionCard : public QWidget {
    Q_OBJECT
public:
    struct Face {
        VornSectionBackground background = VornSectionBackground::defaultTint;
        // Title 3 semibold, primary.
        std::optional<VornDocAttributedText> headline;
        // Subheadline, secondary.
        std::optional<QString> subtitle;
        bool isCapped = false;
    };

    explicit VornSectionCard(QWidget* parent = nullptr);

    void setFace(Face face);
    const Face& face() const { return face_; }
    // Builds children into the column (gallery samples hand drawn views this way).
    void addChildren(const std::vector<std::function<QWidget*(QWidget*)>>& children);

    QWidget* childrenColumn() const { return children_; }
    QVBoxLayout* childrenLayout() const { return childrenLayout_; }
    int childCount() const;
    // After the adapter brought its children in line: an empty column takes no room (nor a gap).
    void childrenChanged();
    VornDocProseText* headlineView() const { return headline_; }
    VornDocProseText* subtitleView() const { return subtitle_; }
    QLabel* capPlacard() const { return placard_; }
    // The fill behind the card in the scheme and chrome in force here.
    QColor fill() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Face face_;
    QVBoxLayout* column_;
    VornDocProseText* headline_ = nullptr;
    VornDocProseText* subtitle_ = nullptr;
    QWidget* children_;
    QVBoxLayout* childrenLayout_;
    QLabel* placard_ = nullptr;
};

} // namespace VornDocKit
