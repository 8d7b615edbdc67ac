#pragma once
// The hover toolbar of the transcript's rows and the Branch they share.
#include "OxbaneStudio/Views/ZorloView/VornChatWidgets.h"

#include <QUuid>

#include <functional>
#include <memory>

namespace OxbaneStudio {

class VornChat;
class VornChatStore;

// One symbol button of a strip: a check mark and "Copied" while confirmed.
class VornChatActionButton : public ChipButton {
    Q_OBJECT
public:
    VornChatActionButton(QString symbol, QString title, std::function<void()> action, QWidget* parent = nullptr);
    void setConfirmed(bool confirmed);
    bool confirmed() const { return confirmed_; }
    const QString& title() const { return title_; }

private:
    QString symbol_;
    QString title_;
    bool confirmed_ = false;
};

// The strip over a row's top-trailing corner: fully transparent (still in its place) while hidden.
class VornChatActionStrip : public QWidget {
    Q_OBJECT
public:
    explicit VornChatActionStrip(QWidget* parent = nullptr);
    void add(VornChatActionButton* button);
    void setShown(bool visible);
    bool shown() const { return visible_; }
    QList<VornChatActionButton*> buttons() const { return buttons_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QList<VornChatActionButton*> buttons_;
    bool visible_ = false;
    QWidget* inner_;
};

// A new chat from the transcript up to the entry: made current, shown, its composer focused.
void branchFrom(VornChatStore& store, const QUuid& entryID, const std::shared_ptr<VornChat>& chat);

// Places `overlay` at its size in the top-trailing corner of `row`, and keeps it there.
void pinTopTrailing(QWidget* row, QWidget* overlay);

} // namespace OxbaneStudio
