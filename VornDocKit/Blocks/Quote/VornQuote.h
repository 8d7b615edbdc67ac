#pragma once
// A pull quote: the quoted words verbatim in italics, selectable and wrapped, with the attribution under
// them after an em dash. No accent bar and no inset: the quote sits at the column's leading edge. It
// follows the document's reading style.
#include "VornDocKit/Blocks/Quote/VornQuoteStyle.h"

#include <QWidget>

#include <optional>

class QLabel;
class QVBoxLayout;

namespace VornDocKit {

class VornDocProseText;

class VornQuote : public QWidget {
    Q_OBJECT
public:
    struct Props {
        QString content;
        std::optional<QString> attribution;
        friend bool operator==(const Props&, const Props&) = default;
    };

    explicit VornQuote(Props props, QWidget* parent = nullptr);
    void setProps(Props props);
    const Props& props() const { return props_; }

    // Evaluated afresh from the props and the reading style in force.
    VornQuoteStyle style() const;
    VornDocProseText* contentText() const { return content_; }
    QLabel* attributionLabel() const { return attribution_; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    bool event(QEvent* event) override;

private:
    void rebuild();

    Props props_;
    VornDocReadingStyle reading_ = VornDocReadingStyle::standard;
    QVBoxLayout* column_;
    VornDocProseText* content_ = nullptr;
    QLabel* attribution_ = nullptr;
};

} // namespace VornDocKit
