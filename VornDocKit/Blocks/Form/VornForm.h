#pragma once
// One form: a card of labelled fields, a heading where a field group begins, and a full-width submit
// button. Without a submit callback it is the read-only preview (still pictures of the controls, the
// button disabled and faded); with one it is editable: live controls bound to values the view holds,
// and a button enabled exactly while the value rules allow, which hands the payload to the callback.
#include "VornDocKit/Blocks/Form/VornFormField.h"

#include <QMap>
#include <QWidget>

#include <functional>

class QAbstractButton;
class QVBoxLayout;

namespace VornDocKit {

class VornDocSubmitFace;

class VornForm : public QWidget {
    Q_OBJECT
public:
    using Values = QMap<QString, QString>;
    using SubmitCallback = std::function<void(const Values& payload)>;

    struct Props {
        QList<VornFormField> fields;
        // Empty reads "Submit".
        QString submitLabel;
        // Its presence makes the form editable.
        SubmitCallback onSubmit;
    };

    explicit VornForm(Props props, QWidget* parent = nullptr);

    // New inputs. The typed values stay unless the ordered list of field names changed, which returns
    // the form to its starting values.
    void setProps(Props props);
    const Props& props() const { return props_; }

    bool isEditable() const { return static_cast<bool>(props_.onSubmit); }
    VornFormStyle style(const VornFormField& field) const;
    const Values& values() const { return values_; }
    // The button's title, its state and the opacity of its face's fill.
    QString submitTitle() const;
    bool canSubmit() const;
    double submitFillOpacity() const;
    QAbstractButton* submitButton() const;

    // The value rules, shared with the adapter.
    static Values initialValues(const QList<VornFormField>& fields);
    static bool isSubmittable(const Values& values, const QList<VornFormField>& fields);
    static Values payload(const Values& values, const QList<VornFormField>& fields);
    static QList<VornFormRun> runs(const QList<VornFormField>& fields);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    struct Binding {
        QString name;
        const void* control;
        std::function<void()> refresh;
    };

    void rebuild();
    QWidget* fieldRow(const VornFormField& field);
    QWidget* editable(const VornFormField& field, const VornFormStyle& style);
    QWidget* preview(const VornFormField& field, const VornFormStyle& style);
    // Stores an edit and brings every other control of that name and the button in line.
    void write(const QString& name, const QString& value, const void* from);
    QString valueOf(const QString& name) const { return values_.value(name); }
    void refreshSubmit();

    Props props_;
    Values values_;
    bool seeded_ = false;
    QVBoxLayout* layout_;
    QWidget* content_ = nullptr;
    VornDocSubmitFace* submit_ = nullptr;
    QList<Binding> bindings_;
};

} // namespace VornDocKit
