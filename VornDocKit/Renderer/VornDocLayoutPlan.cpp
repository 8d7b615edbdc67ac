/*
 * Turns parsed blocks and a size class into layout decisions, and prints those decisions as
 * indented text. The public functions settle one question each, falling back to a default when an
 * input is absent or unusable. describe writes the heading line, then describeList and
 * describeBlock call each other down the block tree, appending to one shared string. The printed
 * lines take their values from the same public functions, so they show the outcome after fallbacks
 * rather than the raw input. The functions here keep no state between calls.
 */
#include "VornDocKit/Renderer/VornDocLayoutPlan.h"

#include <QLocale>
#include <QStringList>

#include <cmath>

namespace VornDocKit {

using VorndocRender::NativeBlock;
namespace block = VorndocRender::block;

QString VornDocContentColumn::descriptor() const
{
    if (!maxWidth) return QStringLiteral("released");
    // The cast drops any fraction, so 720.9 prints as 720; widths made by contentColumn come from
    // 32-bit integers and lose nothing.
    const auto whole = static_cast<long long>(*maxWidth);
    return QString::number(whole) + u'/' + (centered ? QStringLiteral("center") : QStringLiteral("leading"));
}

bool VornDocTabItemPlan::isSearch() const
{
    // Case and outer spaces don't count, so " Search " matches. tabBarIconToken makes the same
    // test on its own; change both together.
    return role && role->trimmed().toLower() == QStringLiteral("search");
}

QString VornDocTabItemPlan::descriptor() const
{
    QString text = id;
    // The role is printed exactly as given, without the trimming and lower-casing isSearch
    // applies; a role that is present but empty gives "[role=]".
    if (role) text += QStringLiteral("[role=") + *role + u']';
    if (unread) text += QStringLiteral("[unread]");
    return text;
}

namespace VornDocLayoutPlan {

namespace {

// White space other than line breaks, as the ratio's pieces are trimmed.
bool isBlankNotBreak(QChar c)
{
    return c.isSpace() && c != u'\n' && c != u'\r' && c != QChar(0x2028) && c != QChar(0x2029) && c != QChar(0x0B) &&
           c != QChar(0x0C) && c != QChar(0x85);
}

QString trimmedKeepingBreaks(const QString& text)
{
    // Unlike QString::trimmed, this leaves a break at the ends for splitPaneWeights to see: " 2\n
    // " becomes "2\n". In all-blank text the first loop runs up to the end and the result is
    // empty.
    qsizetype from = 0;
    qsizetype to = text.size();
    while (from < to && isBlankNotBreak(text[from])) ++from;
    while (to > from && isBlankNotBreak(text[to - 1])) --to;
    return text.mid(from, to - from);
}

// The shortest text that reads back as the same double, always with a fractional part (1 prints 1.0).
QString weightText(double weight)
{
    QString text = QString::number(weight, 'g', QLocale::FloatingPointShortest);
    // The letters catch the forms that must not get ".0": e for an exponent such as 1e+20, n and i
    // for nan and inf.
    const bool plain = !text.contains(u'.') && !text.contains(u'e') && !text.contains(u'n') && !text.contains(u'i');
    if (plain) text += QStringLiteral(".0");
    return text;
}

QString perClassOrAuto(const std::optional<VorndocRender::NativePerClassU32>& values, VornDocSizeClass sizeClass)
{
    // Only an absent value reads "auto"; a stored 0 prints as 0 here, while contentColumn takes 0
    // as released.
    const std::optional<std::uint32_t> value = SizeClass::value(values, sizeClass);
    return value ? QString::number(*value) : QStringLiteral("auto");
}

QString gateText(const VorndocRender::NativeClassGate& gate, VornDocSizeClass sizeClass)
{
    // The gate's decision is only printed: describeBlock visits a gated block's children whatever
    // it says.
    return decide(gate, sizeClass).descriptor();
}

// Declared ahead because describeBlock and describeList call each other.
void describeList(const std::vector<NativeBlock>& blocks, int depth, VornDocSizeClass sizeClass, QString& out);

// The block's line (empty when its kind is not planned) and whether its children are visited.
void describeBlock(const NativeBlock& b, int depth, VornDocSizeClass sizeClass, QString& out)
{
    QString line;
    const std::vector<NativeBlock>* children = nullptr;
    const std::vector<NativeBlock>* moreChildren = nullptr;
    if (const auto* p = b.get_if<block::Features>()) {
        line = QStringLiteral("features cols=") + perClassOrAuto(p->cols, sizeClass);
    } else if (const auto* p = b.get_if<block::ProductGrid>()) {
        line = QStringLiteral("product-grid cols=") + perClassOrAuto(p->cols, sizeClass);
    } else if (const auto* p = b.get_if<block::Gallery>()) {
        line = QStringLiteral("gallery columns=") + QString::number(SizeClass::value(p->columns, sizeClass));
    } else if (const auto* p = b.get_if<block::TabBar>()) {
        QStringList items;
        for (const VornDocTabItemPlan& plan : tabBar(p->items)) items << plan.descriptor();
        line = QStringLiteral("tab-bar active=") + p->active.value_or(QStringLiteral("-")) + QStringLiteral(" items=") +
               items.join(u',');
    } else if (const auto* p = b.get_if<block::Toolbar>()) {
        // A literal title wins over a source. The "$" marks text that names a source, so a source
        // "name" prints "$name"; "-" means neither is set.
        line = QStringLiteral("toolbar title=") +
               (p->title ? *p->title : p->titleSource ? u'$' + *p->titleSource : QStringLiteral("-"));
    } else if (const auto* p = b.get_if<block::Row>()) {
        line = QStringLiteral("row ") + p->title;
        if (p->avatar && !p->avatar->isEmpty()) line += QStringLiteral(" avatar=") + *p->avatar;
        if (p->rtime && !p->rtime->isEmpty()) line += QStringLiteral(" rtime=") + *p->rtime;
        // Zero is left out like an absent count; 99 prints as 99, and 100 or more as "99+".
        if (p->unreadCount && *p->unreadCount != 0)
            line += QStringLiteral(" unread=") +
                    (*p->unreadCount < 100 ? QString::number(*p->unreadCount) : QStringLiteral("99+"));
        if (!p->actions.empty()) line += QStringLiteral(" actions=") + QString::number(p->actions.size());
    } else if (const auto* p = b.get_if<block::SectionContainer>()) {
        line = QStringLiteral("section");
        children = &p->children;
    } else if (const auto* p = b.get_if<block::Page>()) {
        line = QStringLiteral("page ") + p->route;
        children = &p->children;
    } else if (const auto* p = b.get_if<block::AppShell>()) {
        line = QStringLiteral("app-shell layout=") + shellLayout(p->layout, p->adaptive, sizeClass);
        children = &p->children;
    } else if (const auto* p = b.get_if<block::Sidebar>()) {
        line = QStringLiteral("sidebar ") + p->position + QStringLiteral(" width=") +
               perClassOrAuto(p->width, sizeClass) + QStringLiteral(" gate=") + gateText(p->gate, sizeClass);
        children = &p->children;
    } else if (const auto* p = b.get_if<block::Drawer>()) {
        line = QStringLiteral("drawer ") + p->name + QStringLiteral(" width=") + perClassOrAuto(p->width, sizeClass) +
               QStringLiteral(" gate=") + gateText(p->gate, sizeClass);
        children = &p->children;
    } else if (const auto* p = b.get_if<block::Panel>()) {
        line = QStringLiteral("panel ") + p->position + QStringLiteral(" gate=") + gateText(p->gate, sizeClass) +
               QStringLiteral(" legacy-desktop-only=") + (p->desktopOnly ? QStringLiteral("true") : QStringLiteral("false"));
        children = &p->children;
    } else if (const auto* p = b.get_if<block::TabContent>()) {
        line = QStringLiteral("tab-content ") + p->tab + QStringLiteral(" column=") +
               contentColumn(p->width, p->align, sizeClass).descriptor() + QStringLiteral(" gate=") +
               gateText(p->gate, sizeClass);
        children = &p->children;
    } else if (const auto* p = b.get_if<block::SplitPane>()) {
        // These are the weights after fallback, so an unusable ratio shows as 1.0:1.0 and "0.25"
        // as 0.25:0.75.
        const auto [left, right] = splitPaneWeights(p->ratio);
        line = QStringLiteral("split-pane ratio=") + weightText(left) + u':' + weightText(right);
        children = &p->left;
        moreChildren = &p->right;
    } else {
        // Leaving here skips the whole subtree: a planned block nested in a kind not listed above
        // gets no line either.
        return;
    }
    // The parent's line must be appended before the recursion, so that children follow it, two
    // spaces deeper.
    out += QString(depth * 2, u' ') + line + u'\n';
    if (children) describeList(*children, depth + 1, sizeClass, out);
    // The right pane's blocks come straight after the left's at the same depth, with no line
    // between the two.
    if (moreChildren) describeList(*moreChildren, depth + 1, sizeClass, out);
}

void describeList(const std::vector<NativeBlock>& blocks, int depth, VornDocSizeClass sizeClass, QString& out)
{
    for (const NativeBlock& b : blocks) describeBlock(b, depth, sizeClass, out);
}

} // namespace

QString shellLayout(const QString& layout, const std::optional<VorndocRender::NativeAdaptiveLayout>& adaptive,
                    VornDocSizeClass sizeClass)
{
    if (adaptive) {
        const QString word = SizeClass::layout(*adaptive, sizeClass);
        // A blank adaptive word counts as none and falls back to the plain layout. Trimming serves
        // the test only; the word is returned with its spaces.
        if (!word.trimmed().isEmpty()) return word;
    }
    return layout;
}

// An explicit icon wins and is returned trimmed. A blank one counts as absent, so icon " " with
// role "Search" still gives "search"; without that role there is no token.
std::optional<QString> tabBarIconToken(const std::optional<QString>& icon, const std::optional<QString>& role)
{
    if (icon) {
        const QString trimmed = icon->trimmed();
        if (!trimmed.isEmpty()) return trimmed;
    }
    if (role && role->trimmed().toLower() == QStringLiteral("search")) return QStringLiteral("search");
    return std::nullopt;
}

VornDocTabItemPlan tabItem(const VorndocRender::NativeTabBarItem& item)
{
    // The values fill the plan by position, so their order must follow the struct's fields: icon
    // and role have the same type in the plan, and swapping them would still compile. The icon is
    // copied raw, without tabBarIconToken's fallback.
    return {item.id, item.label, item.icon, item.role, item.unread};
}

std::vector<VornDocTabItemPlan> tabBar(const std::vector<VorndocRender::NativeTabBarItem>& items)
{
    std::vector<VornDocTabItemPlan> plans;
    plans.reserve(items.size());
    for (const auto& item : items) plans.push_back(tabItem(item));
    return plans;
}

VornDocContentColumn contentColumn(const std::optional<VorndocRender::NativePerClassU32>& width,
                                   const std::optional<QString>& align, VornDocSizeClass sizeClass)
{
    const std::optional<std::uint32_t> value = SizeClass::value(width, sizeClass);
    // With no width or a width of 0 the alignment is dropped too. Otherwise 720 with " Center "
    // gives 720/center, and an absent or different alignment gives leading.
    if (!value || *value == 0) return VornDocContentColumn::released();
    return {static_cast<double>(*value), align && align->trimmed().toLower() == QStringLiteral("center")};
}

std::pair<double, double> splitPaneWeights(const std::optional<QString>& ratio)
{
    std::vector<double> numbers;
    const QString text = ratio.value_or(QString());
    qsizetype start = 0;
    // Running one step past the last character lets the end of the text close the final piece; the
    // size test must come first, as text[i] is out of range there.
    for (qsizetype i = 0; i <= text.size(); ++i) {
        // A hyphen is always a separator, never a sign or part of an exponent: "-2:1" gives 2 and
        // 1, and "1e-3" splits into "1e", which is no number, and "3".
        if (i < text.size() && text[i] != u':' && text[i] != u'/' && text[i] != u'-') continue;
        const QString piece = text.mid(start, i - start);
        start = i + 1;
        if (piece.isEmpty()) continue;
        // A line break left at either end makes no number (Qt's reader would skip it).
        const QString trimmed = trimmedKeepingBreaks(piece);
        if (trimmed.isEmpty() || trimmed.front().isSpace() || trimmed.back().isSpace()) continue;
        bool ok = false;
        const double number = trimmed.toDouble(&ok);
        if (ok) numbers.push_back(number);
    }
    if (numbers.empty()) return {1, 1};
    if (numbers.size() == 1) {
        const double f = numbers[0];
        // A lone number is the left share of a whole, so it must lie strictly between 0 and 1:
        // "0.25" gives 0.25 and 0.75, while "3" gives equal weights.
        return f > 0 && f < 1 ? std::pair{f, 1 - f} : std::pair{1.0, 1.0};
    }
    // Only the first two numbers count, and both must be positive: "1:2:3" gives 1 and 2, "0:2"
    // gives equal weights. They are not scaled to a sum of 1.
    if (numbers[0] > 0 && numbers[1] > 0) return {numbers[0], numbers[1]};
    return {1, 1};
}

QString describe(const std::vector<NativeBlock>& blocks, VornDocSizeClass sizeClass)
{
    // This line is written even for an empty block list, which then yields it alone, without a
    // trailing line break.
    QString out = QStringLiteral("size-class ") + SizeClass::token(sizeClass) + u'\n';
    describeList(blocks, 0, sizeClass, out);
    while (out.endsWith(u'\n')) out.chop(1);
    return out;
}

} // namespace VornDocLayoutPlan

} // namespace VornDocKit
