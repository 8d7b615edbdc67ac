#pragma once
// The gallery's live editor: VornDoc markup in an editor above its rendering through the document
// renderer's own dispatcher and adapters. It parses the seed at once when first shown, then the text
// standing after 200 ms of quiet (the view model's debounce); a failed parse keeps the last good render
// under an error line. It reports nothing and writes nothing anywhere.
#include "VornDocKit/Renderer/BlockChildList.h"
#include "VornDocKit/Renderer/VornDocViewModel.h"

#include <QWidget>

#include <memory>
#include <optional>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QVBoxLayout;

namespace VornDocKit {

class VornBlockSourcePreview : public QWidget {
    Q_OBJECT
public:
    // `parser` and `registry` are the defaults in the gallery; tests hand in their own.
    VornBlockSourcePreview(QString seed, std::optional<QString> identifier, QWidget* parent = nullptr,
                           std::shared_ptr<VornDocParsing> parser = nullptr, const BlockRegistry* registry = nullptr);
    ~VornBlockSourcePreview() override;

    static constexpr int editorHeight = 140;

    // "The last good render stays while this does not parse: " and the error; none for none or "".
    static std::optional<QString> errorSentence(const std::optional<QString>& error);

    const QString& seed() const { return seed_; }
    QString source() const;
    const VornDocViewModel& model() const { return *model_; }
    // The identifier of one part: "source", "render", "error" or "reset".
    QString partIdentifier(const QString& part) const;
    // The parse in progress indicator, which carries no identifier.
    QWidget* busyIndicator() const { return busy_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void sourceEdited();
    void modelChanged();

    QString seed_;
    std::optional<QString> identifier_;
    std::unique_ptr<VornDocViewModel> model_;
    QPlainTextEdit* editor_;
    QWidget* busy_;
    QPushButton* reset_;
    QWidget* render_;
    QVBoxLayout* renderLayout_;
    QLabel* nothing_;
    QLabel* error_;
    std::unique_ptr<BlockChildList> blocks_;
    bool parsedSeed_ = false;
};

} // namespace VornDocKit
