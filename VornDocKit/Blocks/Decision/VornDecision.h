#pragma once
// The decision record: a card opening with the status chip tinted by its verdict and the date beside it,
// the people who decided, and the decision as inline Markdown. Draws authored text only.
#include "VornDocKit/Blocks/Decision/VornDecisionStyle.h"
#include "VornDocKit/Renderer/VornDocReadingStyle.h"

#include <QStringList>
#include <QWidget>

class QLabel;
class QVBoxLayout;

namespace VornDocKit {

class VornDocChip;
class VornDocProseText;
class VornDocSymbolMark;

class VornDecision : public QWidget {
    Q_OBJECT
public:
    struct Props {
        QString status;
        std::optional<QString> date;
        QStringList deciders;
        QString text;
        friend bool operator==(const Props&, const Props&) = default;
    };

    explicit VornDecision(Props props, QWidget* parent = nullptr);

    void setProps(Props props);
    const Props& props() const { return props_; }
    VornDecisionStyle style() const;
    static VornDocAttributedText attributed(const QString& text);

    VornDocChip* chip() const { return chip_; }
    QLabel* dateLabel() const { return date_; }
    QWidget* decidersRow() const { return deciders_; }
    QWidget* namesView() const { return names_; }
    VornDocProseText* body() const { return body_; }

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void refresh();

    Props props_;
    VornDocReadingStyle drawnReading_ = VornDocReadingStyle::standard;
    VornDocChip* chip_;
    QLabel* date_;
    QWidget* deciders_;
    VornDocSymbolMark* people_;
    QWidget* names_;
    VornDocProseText* body_ = nullptr;
    QVBoxLayout* layout_;
};

} // namespace VornDocKit
