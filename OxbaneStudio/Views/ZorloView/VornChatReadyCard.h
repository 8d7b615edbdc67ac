#pragma once
// The card that announces an app or a document the assistant made, with its address beneath and,
// for apps published on the web, "Open in Browser".
#include "OxbaneStudio/Model/Zorlo/VornChatRefs.h"

#include <QUrl>
#include <QWidget>

#include <optional>

namespace OxbaneStudio {

class ChipButton;
class ChromeLabel;

class VornChatReadyCard : public QWidget {
    Q_OBJECT
public:
    VornChatReadyCard(QString title, std::optional<QString> detail, std::optional<QUrl> url, QString identifier,
                      QWidget* parent = nullptr);
    ChipButton* browserButton() const { return browser_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<QUrl> url_;
    ChipButton* browser_ = nullptr;
};

VornChatReadyCard* appReadyCard(const VornChatAppRef& app, QWidget* parent = nullptr);
VornChatReadyCard* docReadyCard(const VornChatDocRef& doc, QWidget* parent = nullptr);

} // namespace OxbaneStudio
