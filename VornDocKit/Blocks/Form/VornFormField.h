#pragma once
// The plain values a form is drawn from: its fields with their kind words, the layout runs that say where
// a named group of fields begins, and every display decision for one field. Nothing here draws; the
// `::form` adapter fills these from the parser's records and the gallery builds them directly.
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace VornDocKit {

struct VornFormField {
    // The kind words of the markup; every unrecognised word is `text`.
    enum class Kind { text, email, url, tel, number, textarea, select, radio, checkbox, date, password, toggle, file, hidden };

    QString label;
    QString name;
    Kind kind = Kind::text;
    bool isRequired = false;
    // Also the caption of a checkbox and the text of an empty options strip.
    std::optional<QString> placeholder;
    QStringList options;
    std::optional<QString> group;

    // Fields of one name are one field of the form: they share one value.
    const QString& id() const { return name; }

    // Spaces and tabs trimmed (line breaks stay, so a word followed by one is no kind word), lower-cased,
    // then one of the fourteen words; anything else `text`. No aliases.
    static Kind kindFrom(QStringView word);
    static bool isOptions(Kind kind) { return kind == Kind::select || kind == Kind::radio; }
    static bool isBoolean(Kind kind) { return kind == Kind::checkbox || kind == Kind::toggle; }

    friend bool operator==(const VornFormField&, const VornFormField&) = default;
};

QString rawValue(VornFormField::Kind kind);
const QList<VornFormField::Kind>& allFormFieldKinds();

// One field of the form's layout; `opensGroup` holds the trimmed group name on the field that starts it.
struct VornFormRun {
    VornFormField field;
    std::optional<QString> opensGroup;

    friend bool operator==(const VornFormRun&, const VornFormRun&) = default;
};

struct VornFormStyle {
    enum class Control { text, textarea, options, checkbox, number, secure, hidden };

    Control control = Control::text;
    double minHeight = 0;
    bool showsRequiredMark = false;
    bool isEditable = false;

    static VornFormStyle resolve(VornFormField::Kind kind, bool isRequired, bool isEditable);

    friend bool operator==(const VornFormStyle&, const VornFormStyle&) = default;
};

QString rawValue(VornFormStyle::Control control);

// The form's geometry in points, and the two opacities of its submit face.
namespace VornFormMetrics {
inline constexpr double padding = 16;
inline constexpr double cornerRadius = 10;
inline constexpr double fieldSpacing = 14;
inline constexpr double labelSpacing = 6;
inline constexpr double requiredSpacing = 4;
inline constexpr double controlRadius = 6;
inline constexpr double controlPaddingHorizontal = 10;
inline constexpr double controlPaddingVertical = 6;
inline constexpr double textMinHeight = 36;
inline constexpr double textareaMinHeight = 80;
inline constexpr double optionSpacing = 6;
inline constexpr double optionPaddingHorizontal = 10;
inline constexpr double optionPaddingVertical = 5;
inline constexpr double optionStripPaddingVertical = 2;
inline constexpr double checkboxSpacing = 8;
inline constexpr double textareaInset = 4;
inline constexpr double controlBorderWidth = 1;
inline constexpr double textareaHintPaddingHorizontal = 9;
inline constexpr double textareaHintPaddingVertical = 8;
inline constexpr double groupTopPadding = 6;
inline constexpr double submitPaddingVertical = 10;
inline constexpr double submitRadius = 8;
inline constexpr double submitBlockedAlpha = 0.4;
inline constexpr double submitPreviewAlpha = 0.6;
} // namespace VornFormMetrics

} // namespace VornDocKit
