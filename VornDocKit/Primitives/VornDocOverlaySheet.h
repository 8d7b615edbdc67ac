#pragma once
// The sheet an overlay block presents over its window: made on first presentation with the content its
// owner builds, given the owner's surroundings, shown again on later presentations, and dismissed by
// Escape, by the owner, or by the platform closing it. Whether it is presented is tracked here.
#include "Platform/ViewKit/Layout.h"

#include <QObject>
#include <QPointer>

#include <functional>

namespace VornDocKit {

class VornDocOverlaySheet : public QObject {
public:
    // `owner` is the launcher: the sheet stands over its window and goes with it.
    explicit VornDocOverlaySheet(QWidget* owner);
    ~VornDocOverlaySheet() override;

    // Builds the content the first time (owned by the sheet) and shows the sheet.
    void present(const std::function<QWidget*(QWidget* parent)>& makeContent);
    void dismiss();
    bool isPresented() const { return presented_; }
    Platform::ViewKit::Sheet* window() const { return window_; }
    QWidget* content() const { return content_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* owner_;
    QPointer<Platform::ViewKit::Sheet> window_;
    // The same window as an object, for the filter: its events come in while it is destroyed too,
    // when it is a Sheet no more and a pointer to it may not be taken as one.
    QPointer<QObject> filtered_;
    QWidget* content_ = nullptr;
    bool presented_ = false;
};

} // namespace VornDocKit
