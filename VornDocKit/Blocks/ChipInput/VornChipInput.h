#pragma once
// The "To:" line of a compose form: an optional label, the well holding the committed chips (each a pill
// that removes itself when pressed), the field where the next entry is typed and the add button, and,
// while nothing is committed, the footnote naming the registry a host would look entries up in. Return or
// the add button commits the draft by the style's rule; the reader owns the list from then on, and a host
// hears the whole list after every change through `onChange`.
#include "VornDocKit/Blocks/ChipInput/VornChipInputStyle.h"

#include <QWidget>

#include <functional>

class QAbstractButton;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QScrollArea;

namespace VornDocKit {

class VornDocLineLimitedText;

class VornChipInput : public QWidget {
    Q_OBJECT
public:
    using OnChange = std::function<void(const QStringList& chips)>;
    struct Props {
        std::optional<QString> label;
        std::optional<QString> placeholder;
        std::optional<QString> source;
        QStringList chips;
        QString initialDraft;
        // Shown by the gallery, never followed by the view.
        std::optional<QString> onChangeAction;
        OnChange onChange;
    };

    explicit VornChipInput(Props props = {}, QWidget* parent = nullptr);

    // A different chips seed replaces the committed list and a different initial draft the field's text;
    // seeds equal to the last ones leave what the reader did alone.
    void setProps(Props props);
    const Props& props() const { return props_; }
    VornChipInputStyle style() const;

    const QStringList& committed() const { return committed_; }
    QString draft() const;
    void commitDraft();
    void remove(qsizetype at);

    QLabel* labelRow() const { return label_; }
    QWidget* well() const { return well_; }
    QScrollArea* chipStrip() const { return strip_; }
    QList<QAbstractButton*> chipPills() const { return pills_; }
    QLineEdit* field() const { return field_; }
    QAbstractButton* addButton() const { return add_; }
    VornDocLineLimitedText* footnote() const { return footnote_; }

private:
    void applyStyle();
    void syncPills();
    void changed();

    Props props_;
    QStringList committed_;
    QLabel* label_;
    QWidget* well_;
    QScrollArea* strip_;
    QWidget* stripRow_;
    QHBoxLayout* pillLayout_;
    QList<QAbstractButton*> pills_;
    QLineEdit* field_;
    QAbstractButton* add_;
    VornDocLineLimitedText* footnote_;
};

} // namespace VornDocKit
