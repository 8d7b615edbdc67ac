#pragma once
// The action form: a head band naming the mutation (the verb's pill and the target in monospaced type),
// the confirm prompt recorded as a sentence under it, then the fields through the kit's form. Nothing is
// sent from here: the form hands its values to the callback, and without one it is the read-only preview.
// The prompt is shown and never asked; it gates nothing.
#include "VornDocKit/Blocks/Action/VornActionStyle.h"
#include "VornDocKit/Blocks/Form/VornForm.h"

#include <QWidget>

class QHBoxLayout;
class QVBoxLayout;

namespace VornDocKit {

class VornDocAccessibleGroup;
class VornDocMethodPill;
class VornDocProseText;

class VornAction : public QWidget {
    Q_OBJECT
public:
    struct Props {
        QString method;
        QString target;
        QString label;
        QList<VornFormField> fields;
        std::optional<QString> confirm;
        // Its presence makes the form editable.
        VornForm::SubmitCallback onSubmit;
    };

    explicit VornAction(Props props, QWidget* parent = nullptr);

    // New inputs; the form keeps what was typed while its field names stay the same.
    void setProps(Props props);
    const Props& props() const { return props_; }
    VornActionStyle style() const;

    VornDocAccessibleGroup* head() const { return head_; }
    VornDocMethodPill* pill() const { return pill_; }
    VornDocProseText* targetText() const { return target_; }
    // None while no prompt shows.
    VornDocAccessibleGroup* confirmRow() const { return confirmRow_; }
    VornForm* form() const { return form_; }
    QColor fillColor() const;
    QColor strokeColor() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void rebuildHead();
    VornForm::Props formProps() const;

    Props props_;
    QVBoxLayout* layout_;
    VornDocAccessibleGroup* head_ = nullptr;
    VornDocMethodPill* pill_ = nullptr;
    VornDocProseText* target_ = nullptr;
    VornDocAccessibleGroup* confirmRow_ = nullptr;
    VornForm* form_;
    QWidget* outline_;
};

} // namespace VornDocKit
