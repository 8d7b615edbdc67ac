#pragma once
// The pull quote other kinds' gallery samples hold: the quoted words in italics beside an accent bar,
// with the attribution under them when there is one.
#include <QWidget>

#include <optional>

class QLabel;

namespace VornDocKit {

class VornQuote : public QWidget {
    Q_OBJECT
public:
    struct Props {
        QString content;
        std::optional<QString> attribution;
        friend bool operator==(const Props&, const Props&) = default;
    };

    explicit VornQuote(Props props, QWidget* parent = nullptr);
    const Props& props() const { return props_; }
    QLabel* contentLabel() const { return content_; }

    static constexpr double barWidth = 3;
    static constexpr double barGap = 11;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Props props_;
    QLabel* content_;
};

} // namespace VornDocKit
