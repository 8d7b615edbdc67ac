#pragma once
// The code editor well: a card whose head names it (the code glyph, the language chip, "read-only") over
// the code listed read-only by the kit's code listing, with a column of line numbers beside it when asked
// for, and the bound document as a footnote under the card. With no code, the placard. Nothing is edited.
#include "VornDocKit/Blocks/CodeEditor/VornCodeEditorStyle.h"

#include <QWidget>

class QVBoxLayout;

namespace VornDocKit {

class VornCode;
class VornDocChip;
class VornDocLineLimitedText;

// The line numbers, right-aligned in one painted column, each level with its line of the listing.
class VornCodeEditorGutter final : public QWidget {
public:
    explicit VornCodeEditorGutter(QStringList numbers, QWidget* parent = nullptr);
    const QStringList& numbers() const { return numbers_; }
    // The baseline of number `index` (from 0) below the column's top.
    double baseline(int index) const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QStringList numbers_;
};

class VornCodeEditor : public QWidget {
    Q_OBJECT
public:
    struct Props {
        QString content;
        std::optional<QString> lang;
        std::optional<QString> source;
        bool lineNumbers = false;
        friend bool operator==(const Props&, const Props&) = default;
    };

    explicit VornCodeEditor(QWidget* parent = nullptr) : VornCodeEditor(Props{}, parent) {}
    explicit VornCodeEditor(Props props, QWidget* parent = nullptr);

    void setProps(Props props);
    const Props& props() const { return props_; }
    VornCodeEditorStyle style() const
    {
        return VornCodeEditorStyle::resolve(props_.content, props_.lang, props_.source, props_.lineNumbers);
    }

    // The parts drawn now; none where the arm draws no such part.
    QWidget* placard() const { return placard_; }
    QWidget* card() const { return card_; }
    QWidget* head() const { return head_; }
    VornDocChip* languageChip() const { return langChip_; }
    VornDocChip* readOnlyChip() const { return readOnlyChip_; }
    VornCodeEditorGutter* gutter() const { return gutter_; }
    VornCode* listing() const { return listing_; }
    VornDocLineLimitedText* footnote() const { return footnote_; }

private:
    void rebuild();

    Props props_;
    QVBoxLayout* layout_;
    QWidget* placard_ = nullptr;
    QWidget* card_ = nullptr;
    QWidget* head_ = nullptr;
    VornDocChip* langChip_ = nullptr;
    VornDocChip* readOnlyChip_ = nullptr;
    VornCodeEditorGutter* gutter_ = nullptr;
    VornCode* listing_ = nullptr;
    VornDocLineLimitedText* footnote_ = nullptr;
};

} // namespace VornDocKit
