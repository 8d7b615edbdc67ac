#pragma once
// The words every gallery entry writes with, so that all kinds print alike: the values listed beside a
// named state, and the host-code calls of examples, usage samples and knob panels.
//
// Host code is C++. A call of one of the kit's views or records takes one aggregate of labelled
// arguments, so a call is the type's name with its arguments as designated initialisers, in the
// parameters' order: VornGate({.title = "Members only", .action = "/verify"}). A call without arguments
// is the bare call, VornCicd(). Sample data of the catalogue is a call of its member function,
// VornBlockCatalog::corpusFormFields().
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QWidget;

namespace VornDocKit::VornBlockCatalog {

// State values: an absent text "—", a text as it stands.
QString textWord(const std::optional<QString>& text);
// An empty list "—", else its items joined by ", ".
QString listWord(const QStringList& items);
QString flagWord(bool flag);
// Through the gallery's number format.
QString numberWord(double number);
// A type size through the number format, or the name of the text style drawn when there is none.
QString sizeWord(const std::optional<double>& size, const QString& textStyle);

struct CodeArgument {
    QString label;
    // Already written as host code (codeString, codeNumber, a call…).
    QString value;
};

// `callee` with its arguments: "VornX({.a = v, .b = w})", or "VornX()" without any. The knob panels
// print their call through it with the arguments of the knobs that are on.
QString codeCall(const QString& callee, const QList<CodeArgument>& arguments);
// A string literal: in double quotes, with backslashes, quotes and control characters escaped.
QString codeString(QStringView text);
// An optional text: its literal, or std::nullopt without one.
QString codeOptional(const std::optional<QString>& text);
QString codeNumber(double number);
QString codeFlag(bool flag);
// A braced list of values already written as code: "{a, b}".
QString codeList(const QStringList& items);
// A braced list of string literals.
QString codeStrings(const QStringList& items);
// Sample data of the catalogue: "VornBlockCatalog::name()".
QString codeMember(const QString& name);
// A case of one of the kit's enumerations: "VornFormField::Kind::email".
QString codeCase(const QString& type, const QString& caseName);
// The reading knob's two words, "standard" and "dorIdu", in that order.
const QStringList& readingOptions();
// Whether a reading pick asks for the dorIdu look: exactly the word "dorIdu".
bool readsDorIdu(const QString& pick);
// `call` as printed, with a second line, indented four spaces, that sets the dorIdu reading style
// on the view when `dorIdu`.
QString codeWithReading(const QString& call, bool dorIdu);
// A builder of `view` that, for the dorIdu look, sets that reading style on the built view.
std::function<QWidget*(QWidget*)> withReading(std::function<QWidget*(QWidget*)> view, bool dorIdu);
// A callback that ignores what it is given.
QString codeIgnoringCallback();
// `view` at the top of a frame `height` points high, its width left to the page: the examples of kinds
// whose views grow or scroll all show at one height.
QWidget* topFramed(QWidget* view, double height, QWidget* parent);
// Unlike topFramed, a frame that grows: `view` in a frame at least `height` points high, at the top at its
// own height, or filling the frame when it grows vertically (a panel around a host's surface, a filling
// split pane). A view that needs more than `height` makes the frame taller rather than being cut.
QWidget* framedAtTop(QWidget* view, double height, QWidget* parent);

} // namespace VornDocKit::VornBlockCatalog
