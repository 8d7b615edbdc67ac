/*
 * Writes the small strings that gallery pages are assembled from, and wraps sample views for
 * display. The code words nest: codeCall and codeList join finished fragments without quoting
 * them, so a text has to pass through codeString before it reaches them. The view helpers either
 * set a reading style once a view is built or place the view in a frame of a given height.
 */
#include "VornDocKit/Catalog/CatalogWords.h"

#include "VornDocKit/Catalog/VornBlockPage.h"
#include "VornDocKit/VornDocEnvironment.h"

#include <QVBoxLayout>
#include <QWidget>

namespace VornDocKit::VornBlockCatalog {

// Only an absent text gives the dash; a text that is present but empty comes back empty.
QString textWord(const std::optional<QString>& text) { return text ? *text : QStringLiteral("—"); }

QString listWord(const QStringList& items)
{
    return items.isEmpty() ? QStringLiteral("—") : items.join(QStringLiteral(", "));
}

QString flagWord(bool flag) { return flag ? QStringLiteral("true") : QStringLiteral("false"); }

QString numberWord(double number) { return VornBlockPage::format(number); }

QString codeCall(const QString& callee, const QList<CodeArgument>& arguments)
{
    if (arguments.isEmpty()) return callee + QStringLiteral("()");
    QStringList written;
    written.reserve(arguments.size());
    // C++ wants designated initialisers in declaration order, so the arguments are written in the
    // order given, unsorted.
    for (const CodeArgument& argument : arguments) written << u'.' + argument.label + QStringLiteral(" = ") + argument.value;
    return callee + QStringLiteral("({") + written.join(QStringLiteral(", ")) + QStringLiteral("})");
}

QString sizeWord(const std::optional<double>& size, const QString& textStyle)
{
    return size ? numberWord(*size) : textStyle;
}

QString codeString(QStringView text)
{
    QString literal;
    // Room for the two enclosing quotes; escapes come on top, as a text of one quote mark becomes
    // four characters.
    literal.reserve(text.size() + 2);
    literal += u'"';
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'"': literal += QStringLiteral("\\\""); break;
        case u'\\': literal += QStringLiteral("\\\\"); break;
        case u'\n': literal += QStringLiteral("\\n"); break;
        case u'\r': literal += QStringLiteral("\\r"); break;
        case u'\t': literal += QStringLiteral("\\t"); break;
        default:
            if (c.unicode() < 0x20)
                literal += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
            else
                literal += c;
        }
    }
    literal += u'"';
    return literal;
}

QString codeOptional(const std::optional<QString>& text) { return text ? codeString(*text) : QStringLiteral("std::nullopt"); }

QString codeNumber(double number) { return VornBlockPage::format(number); }

QString codeFlag(bool flag) { return flagWord(flag); }

QString codeList(const QStringList& items) { return u'{' + items.join(QStringLiteral(", ")) + u'}'; }

QString codeStrings(const QStringList& items)
{
    QStringList literals;
    literals.reserve(items.size());
    for (const QString& item : items) literals << codeString(item);
    return codeList(literals);
}

QString codeMember(const QString& name) { return QStringLiteral("VornBlockCatalog::") + name + QStringLiteral("()"); }

QString codeCase(const QString& type, const QString& caseName) { return type + QStringLiteral("::") + caseName; }

const QStringList& readingOptions()
{
    static const QStringList options{QStringLiteral("standard"), QStringLiteral("dorIdu")};
    return options;
}

// The match is case-sensitive, so "doridu" or an empty pick gives false.
bool readsDorIdu(const QString& pick) { return pick == u"dorIdu"; }

QString codeWithReading(const QString& call, bool dorIdu)
{
    if (!dorIdu) return call;
    return call + QStringLiteral("\n    setVornDocReadingStyle(view, VornDocReadingStyle::dorIdu);");
}

std::function<QWidget*(QWidget*)> withReading(std::function<QWidget*(QWidget*)> view, bool dorIdu)
{
    if (!dorIdu) return view;
    // The builder is moved into the closure, so the result can be called after this function
    // returns; the style is set on each view it builds, once that view exists.
    return [view = std::move(view)](QWidget* parent) {
        QWidget* built = view(parent);
        setVornDocReadingStyle(built, VornDocReadingStyle::dorIdu);
        return built;
    };
}

QString codeIgnoringCallback() { return QStringLiteral("[](const auto&) {}"); }

QWidget* topFramed(QWidget* view, double height, QWidget* parent)
{
    auto* frame = new QWidget(parent);
    auto* column = new QVBoxLayout(frame);
    column->setContentsMargins(0, 0, 0, 0);
    // Stretch 0 with top alignment keeps the view at its preferred height, and the stretch item
    // below takes what is left of the fixed height.
    column->addWidget(view, 0, Qt::AlignTop);
    column->addStretch(1);
    frame->setFixedHeight(int(height));
    return frame;
}

QWidget* framedAtTop(QWidget* view, double height, QWidget* parent)
{
    auto* frame = new QWidget(parent);
    auto* column = new QVBoxLayout(frame);
    column->setContentsMargins(0, 0, 0, 0);
    view->setParent(frame);
    // Expanding and MinimumExpanding carry this flag, Preferred does not. An expanding view gets
    // the stretch factor and no alignment, since an alignment would hold it at its size hint;
    // other views get a stretch item below them.
    if (view->sizePolicy().verticalPolicy() & QSizePolicy::ExpandFlag) {
        column->addWidget(view, 1);
    } else {
        column->addWidget(view, 0, Qt::AlignTop);
        column->addStretch(1);
    }
    // At least that high: a sample taller than its frame grows it rather than being cut.
    frame->setMinimumHeight(static_cast<int>(height));
    return frame;
}

} // namespace VornDocKit::VornBlockCatalog
