#pragma once
// The head of the open chat: a mark in a circle over a capsule naming who answers, with the chevron
// of its menu. `PanelHeadPill` draws any mark and title; `VornyModelPill` is it for the store's model.
#include <QWidget>

namespace OxbaneStudio {

class ChromeLabel;
class VornChatStore;

class PanelHeadPill : public QWidget {
    Q_OBJECT
public:
    PanelHeadPill(QWidget* mark, QString title, bool showsChevron, bool ringsMark, QWidget* parent = nullptr);
    void setTitle(const QString& title);
    QString title() const;
    // The title as drawn, cut in the middle past 150 points.
    QString shownTitle() const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QRectF capsule() const;
    QWidget* mark_;
    QString title_;
    bool showsChevron_;
    bool ringsMark_;
};

class VornyModelPill : public PanelHeadPill {
    Q_OBJECT
public:
    explicit VornyModelPill(VornChatStore& store, QWidget* parent = nullptr);
    // "Zorlo" for the platform's own router, else the store's head label.
    static QString titleFor(const QString& headerLabel);
};

} // namespace OxbaneStudio
