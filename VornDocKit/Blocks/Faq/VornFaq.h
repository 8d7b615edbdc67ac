#pragma once
// The FAQ accordion: one card of question rows, each opening onto its answer, a rule between rows and
// never after the last. Rows start closed and open and close independently; several may be open. The
// open rows are kept by position and question, so a new payload keeps every row it still has open.
// An answer's text is laid out only once its row first opens.
#include "Platform/ViewKit/AccessibleControl.h"
#include "VornDocKit/Blocks/Faq/VornFaqStyle.h"
#include "VornDocKit/Primitives/VornDocCollapsingView.h"
#include "VornDocKit/Renderer/VornDocReadingStyle.h"

#include <QList>
#include <QSet>

#include <optional>

class QLabel;
class QVBoxLayout;

namespace VornDocKit {

class VornDocProseText;
class VornDocSymbolMark;
class VornFaq;
class VornPointingHand;

// The question line: the disclosure indicator and the question, pressed to open or close the row.
class VornFaqQuestion final : public QWidget, public Platform::ViewKit::AccessibleControl {
public:
    VornFaqQuestion(VornFaq* faq, QString key, const QString& question, QWidget* parent);
    const QString& key() const { return key_; }
    QLabel* label() const { return label_; }
    VornDocSymbolMark* indicator() const { return indicator_; }
    void setExpanded(bool expanded);
    void setHand(bool wanted);
    bool handPushed() const;

    QAccessible::Role accessibleRole() const override { return QAccessible::Button; }
    QString accessibleLabel() const override;

protected:
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    VornFaq* faq_;
    QString key_;
    VornDocSymbolMark* indicator_;
    QLabel* label_;
    VornPointingHand* hand_;
};

class VornFaqRow final : public QWidget {
public:
    VornFaqRow(VornFaq* faq, QString key, VornFaqItem item, QWidget* parent);
    VornFaqQuestion* question() const { return question_; }
    // Present once the row has been opened.
    VornDocProseText* answer() const { return answer_; }
    void setExpanded(bool expanded);

private:
    VornFaqItem item_;
    VornFaqQuestion* question_;
    QWidget* content_ = nullptr;
    VornDocProseText* answer_ = nullptr;
};

class VornFaq : public VornDocCollapsingView {
    Q_OBJECT
public:
    struct Props {
        QList<VornFaqItem> items;
        friend bool operator==(const Props&, const Props&) = default;
    };

    explicit VornFaq(Props props = {}, QWidget* parent = nullptr);

    // New rows; every row key that is still there stays open.
    void setProps(Props props);
    const Props& props() const { return props_; }
    VornFaqStyle style() const { return VornFaqStyle::resolve(props_.items.size()); }
    // An answer as drawn: hard-wrapped lines joined, read as inline Markdown; plain when it will not read.
    static VornDocAttributedText attributedAnswer(const QString& answer);

    const QSet<QString>& expanded() const { return expanded_; }
    bool isExpanded(const QString& key) const { return expanded_.contains(key); }
    void setExpanded(const QString& key, bool expanded);
    void toggle(const QString& key) { setExpanded(key, !isExpanded(key)); }
    const std::optional<QString>& hovered() const { return hovered_; }
    // The pointer entered or left a row's question: leaving clears only the row it names.
    void hoverEntered(const QString& key);
    void hoverLeft(const QString& key);

    QList<VornFaqRow*> rows() const { return rows_; }
    QList<QWidget*> rules() const { return rules_; }

signals:
    void expandedChanged(const QString& key, bool expanded);

protected:
    bool drawsNothing() const override { return props_.items.isEmpty(); }
    void paintEvent(QPaintEvent* event) override;

private:
    void rebuild();
    void refreshHands();

    Props props_;
    QSet<QString> expanded_;
    std::optional<QString> hovered_;
    QVBoxLayout* column_;
    QList<VornFaqRow*> rows_;
    QList<QWidget*> rules_;
};

} // namespace VornDocKit
