#pragma once
// The component gallery's records: one entry per component of the kit, with its live examples, named
// states, documented parameters, layout metrics and live knobs. Every kind writes its entry once, as
// static data beside its own code (built on first use behind a once-guard); the gallery page draws any
// entry and the index searches them all. Only the knob values change, and only the page changes them.
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QWidget;

namespace VornDocKit {

// What an entry stands for: a block kind of the markup, or a document profile (a front matter type).
enum class VornComponentKind { block, profile };
QString rawValue(VornComponentKind kind);
std::optional<VornComponentKind> componentKindFromRaw(QStringView raw);
const QList<VornComponentKind>& allComponentKinds();

// The gallery section an entry is listed under; the order of the cases is the order of the sections.
enum class VornBlockTier { content, site, chrome };
QString rawValue(VornBlockTier tier);
QString title(VornBlockTier tier);
std::optional<VornBlockTier> blockTierFromRaw(QStringView raw);
const QList<VornBlockTier>& allBlockTiers();

// Builds one live view for the page, owned by `parent`. Called on the main thread only.
using VornBlockViewBuilder = std::function<QWidget*(QWidget* parent)>;

struct VornBlockExample {
    QString title;
    // The width the page lays the example out at; none leaves the view its own width.
    std::optional<double> width;
    // The host-code call that builds exactly this example.
    QString code;
    VornBlockViewBuilder view;

    const QString& id() const { return title; }
};

struct VornBlockState {
    // One line listed beside a state: a field of the style the kind resolved for it.
    struct Value {
        QString name;
        QString value;
        friend bool operator==(const Value&, const Value&) = default;
    };

    QString name;
    QList<Value> values;
    VornBlockViewBuilder view;

    const QString& id() const { return name; }
};
size_t qHash(const VornBlockState::Value& value, size_t seed = 0);

struct VornBlockProp {
    // Where a parameter's value comes from, drawn as a chip beside it.
    class Provenance {
    public:
        enum class Case { attribute, itemField, body, appOnly, wiring };

        // Read from the directive's attribute of that name.
        static Provenance attribute(QString name) { return {Case::attribute, std::move(name), {}}; }
        // Read from that field of every item line of the body.
        static Provenance itemField(QString name) { return {Case::itemField, std::move(name), {}}; }
        // Read from the part of the body these words name.
        static Provenance body(QString words) { return {Case::body, std::move(words), {}}; }
        // Only a host sets it: why, and what has to change first (a parser release, say).
        static Provenance appOnly(QString reason, QString target)
        {
            return {Case::appOnly, std::move(reason), std::move(target)};
        }
        // Bound or resolved by the adapter or the host, never written in markup.
        static Provenance wiring() { return {Case::wiring, {}, {}}; }

        Case kind() const { return case_; }
        // The attribute's or field's name, the body words, or an app-only parameter's reason.
        const QString& payload() const { return payload_; }
        const QString& target() const { return target_; }
        bool isAppOnly() const { return case_ == Case::appOnly; }
        // "spec · type=", "spec item · name=", "body · …", "app-only → target" or "wiring".
        QString chip() const;

        friend bool operator==(const Provenance&, const Provenance&) = default;

    private:
        Provenance(Case kind, QString payload, QString target)
            : case_(kind), payload_(std::move(payload)), target_(std::move(target))
        {
        }
        Case case_;
        QString payload_;
        QString target_;
    };

    QString name;
    QString type;
    Provenance provenance;
    QString note;

    const QString& id() const { return name; }
    friend bool operator==(const VornBlockProp&, const VornBlockProp&) = default;
};
size_t qHash(const VornBlockProp::Provenance& provenance, size_t seed = 0);
size_t qHash(const VornBlockProp& prop, size_t seed = 0);

struct VornBlockMetric {
    QString name;
    double value = 0;
    // "pt" for lengths, "alpha" for opacities, a count's noun; may be empty.
    QString unit;

    const QString& id() const { return name; }
    friend bool operator==(const VornBlockMetric&, const VornBlockMetric&) = default;
};
size_t qHash(const VornBlockMetric& metric, size_t seed = 0);

struct VornBlockKnob {
    struct Kind {
        enum class Case { toggle, pick };
        Case kind = Case::toggle;
        bool on = false;         // a toggle's default
        QStringList options;     // a pick's choices, in menu order
        QString defaultChoice;   // a pick's default
        friend bool operator==(const Kind&, const Kind&) = default;
    };

    QString name;
    Kind kind;

    static VornBlockKnob toggle(QString name, bool on) { return {std::move(name), {Kind::Case::toggle, on, {}, {}}}; }
    static VornBlockKnob pick(QString name, QStringList options, QString defaultChoice)
    {
        return {std::move(name), {Kind::Case::pick, false, std::move(options), std::move(defaultChoice)}};
    }

    bool isToggle() const { return kind.kind == Kind::Case::toggle; }
    const QString& id() const { return name; }
    friend bool operator==(const VornBlockKnob&, const VornBlockKnob&) = default;
};
size_t qHash(const VornBlockKnob& knob, size_t seed = 0);

// The current setting of every knob of one page.
struct VornBlockKnobValues {
    QMap<QString, bool> toggles;
    QMap<QString, QString> picks;

    // A toggle nobody stored reads off; a pick nobody stored reads as the empty text.
    bool isOn(const QString& name) const { return toggles.value(name, false); }
    QString pick(const QString& name) const { return picks.value(name); }

    // What a page starts from: each knob's default, a later knob of the same name and kind winning.
    static VornBlockKnobValues defaults(const QList<VornBlockKnob>& knobs);

    friend bool operator==(const VornBlockKnobValues&, const VornBlockKnobValues&) = default;
};

struct VornBlockKnobs {
    QList<VornBlockKnob> knobs;
    // The component drawn with these knob values, owned by the parent.
    std::function<QWidget*(const VornBlockKnobValues& values, QWidget* parent)> view;
    // The host-code call that draws the same thing.
    std::function<QString(const VornBlockKnobValues& values)> code;
};

// Counts the entries made from their fields (a copy is not a build), so a test can see that a first
// read of a catalogue from many threads at once builds each entry exactly once.
class VornBlockEntryBuilds {
public:
    VornBlockEntryBuilds() noexcept;
    VornBlockEntryBuilds(const VornBlockEntryBuilds&) noexcept {}
    VornBlockEntryBuilds& operator=(const VornBlockEntryBuilds&) noexcept { return *this; }
    // Entries built so far in this process.
    static int total() noexcept;
};

struct VornBlockEntry {
    QString block;       // the markup name after the two colons, or a profile's type word
    QString component;   // the view's type name
    QString adapter;     // the adapter's type name
    QString style;       // the style's type name
    QString folder;      // "Blocks/<Kind>" or "Profiles/<Kind>"
    VornBlockTier tier = VornBlockTier::content;
    QString summary;
    QString glyph;       // an icon word
    QList<VornBlockExample> examples;
    QList<VornBlockState> states;
    QList<VornBlockProp> props;
    QList<VornBlockMetric> metrics;
    QString codeUsage;   // one host-code call of the view
    QString vornUsage;   // the same sample as markup
    std::optional<VornBlockKnobs> knobs;
    VornComponentKind kind = VornComponentKind::block;
    // Not a field of the record: left to its default, it counts the build.
    [[no_unique_address]] VornBlockEntryBuilds builds{};

    const QString& id() const { return block; }
    // "::callout" for a block, "type: spreadsheet" for a profile.
    QString kindLabel() const;
    // The gallery search: the trimmed, lower-cased query inside the component's name, the markup name,
    // its label forms, the folder or a parameter's name. A blank query matches every entry.
    bool matches(QStringView query) const;
};

} // namespace VornDocKit
