#pragma once
// The font families the kit ships in its bundle, registered with Qt's font database once per process,
// and CSS-style font stacks (a theme's display and body stacks) turned into fonts: the first shipped
// family a stack names, else the system font. Sizes are points, one point per device-independent pixel,
// and do not follow any text-size setting.
#include <QFont>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

namespace VornDocKit::VornDocFonts {

struct BundledFamily {
    QString family;                 // as a stack writes it
    QStringList files;              // in the bundle's Fonts/ folder
    QString regularPostScriptName;  // the face that proves the family usable
    friend bool operator==(const BundledFamily&, const BundledFamily&) = default;
};

inline constexpr const char* displayFamily = "Vorn Display";
inline constexpr const char* displayBlackPostScriptName = "VornDisplay-Black";
// Inter (regular, medium, semibold, bold and extra bold) whose default digits are its tabular figures.
inline constexpr const char* figuresFamily = "Vorn Figures";

const QList<BundledFamily>& bundledFamilies();
QStringList bundledDisplayFiles();
// Every family's files, in family order and file order.
QStringList bundledFontFiles();
// Lower-case names a stack may hold that name no family.
const QSet<QString>& genericFamilies();

// The family names of a stack, unquoted, in order.
QStringList families(QStringView stack);
// The shipped family (in its own spelling) that the stack names first, skipping generic names.
std::optional<QString> resolve(const std::optional<QString>& stack);

// Registers every shipped file once per process (a missing or refused file is skipped) and returns
// whether the display face is usable.
bool registerBundledFonts();
// Whether a shipped family, named exactly as in the table, is usable.
bool isRegistered(const QString& family);
bool isDisplayRegistered();

// The system font: the application's family at `size` and `weight`.
QFont systemFont(qreal size, QFont::Weight weight = QFont::Normal);
// The shipped family a stack names at `size` (the display face takes no weight), when it is usable
// (`registered`, or asked when absent); otherwise the system font at that size and weight.
QFont font(const std::optional<QString>& stack, qreal size, QFont::Weight weight,
           std::optional<bool> registered = std::nullopt);
// The display face at `size`; the system font in black weight when it is not usable.
QFont display(qreal size, std::optional<bool> registered = std::nullopt);
// `font` with digits of one width, for counts, clocks and row numbers that must not jitter as they
// change: Inter becomes the figures face at the same size and weight (this Qt cannot ask a face for its
// tabular figures). Any other family is returned as it is, its digits its own.
QFont tabularDigits(QFont font);

}  // namespace VornDocKit::VornDocFonts
