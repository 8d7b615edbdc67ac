/*
 * Compares texts line by line and groups the changes into hunks with unified-diff headers. For
 * whole trees, the paths of both sides are merged and sorted, and each path's two texts are cut
 * into lines and turned into one flat list of kept, removed and added steps. The hunk builder then
 * walks that list, cutting ranges around the changes and counting line numbers as it goes. Steps
 * hold zero-based indexes into the original lists, so both lists must outlive the step list.
 */
#include "VornAPIKit/Models/CodeDiffer.h"

#include <QHash>
#include <QStringView>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

namespace VornAPIKit::CodeDiffer {

namespace {

using Kind = CodeDiffLine::Kind;

// One step of an edit script: a kept or removed line names its old line, an added line its new one.
struct Step {
    Kind kind;
    qsizetype line;
};

// Numbers every distinct line of both middles once, so the table compares integers rather than
// texts four million times over.
struct LineIds {
    std::vector<int32_t> before, after;

    // Ids are handed out in order of first appearance: an old middle of x, y and a new one of y, z
    // become 0, 1 and 1, 2. The hash holds views into the texts of a and b, which is fine because
    // it ends with the constructor and only the numbers stay.
    LineIds(const QStringList &a, qsizetype aFrom, qsizetype m, const QStringList &b, qsizetype bFrom, qsizetype n)
    {
        QHash<QStringView, int32_t> ids;
        ids.reserve(m + n);
        const auto idOf = [&ids](const QString &text) {
            auto found = ids.find(QStringView(text));
            if (found == ids.end())
                found = ids.insert(QStringView(text), int32_t(ids.size()));
            return *found;
        };
        before.reserve(size_t(m));
        after.reserve(size_t(n));
        for (qsizetype i = 0; i < m; ++i)
            before.push_back(idOf(a[aFrom + i]));
        for (qsizetype j = 0; j < n; ++j)
            after.push_back(idOf(b[bFrom + j]));
    }
};

// The middle's steps from the longest common subsequence table: cell (i, j) holds the length of
// the longest common subsequence of the old middle from i on and the new middle from j on.
void searchMiddle(const QStringList &a, const QStringList &b, qsizetype p, qsizetype m, qsizetype n,
                  std::vector<Step> &steps)
{
    const LineIds ids(a, p, m, b, p, n);
    const int32_t *x = ids.before.data(), *y = ids.after.data();
    // One extra row and column stand for the ends of the middles. At the bound, m = 4,000,000 and
    // n = 1 needs 4,000,001 * 2 = 8,000,002 cells.
    const size_t width = size_t(n) + 1;
    // Every cell of rows 0 to m − 1 and columns 0 to n − 1 is written before it is read, so only
    // the last row and the last column start at zero.
    const auto table = std::make_unique_for_overwrite<int32_t[]>((size_t(m) + 1) * width);
    std::fill_n(table.get() + size_t(m) * width, width, 0);
    for (qsizetype i = m - 1; i >= 0; --i) {
        int32_t *row = table.get() + size_t(i) * width;
        const int32_t *below = row + width;
        const int32_t xi = x[i];
        int32_t right = 0;
        row[n] = 0;
        for (qsizetype j = n - 1; j >= 0; --j) {
            // On a match the length grows from the diagonal cell; otherwise it is the better of
            // skipping an old line (below) or a new one (right). Before the assignment, right
            // still holds the cell at j + 1.
            right = xi == y[j] ? below[j + 1] + 1 : std::max(below[j], right);
            row[j] = right;
        }
    }
    const auto cell = [&](qsizetype i, qsizetype j) { return table[size_t(i) * width + size_t(j)]; };
    qsizetype i = 0, j = 0;
    while (i < m && j < n) {
        if (x[i] == y[j]) {
            steps.push_back({Kind::ctx, p + i});
            ++i;
            ++j;
        } else if (cell(i + 1, j) < cell(i, j + 1)) {
            steps.push_back({Kind::add, p + j++});
        } else {
            steps.push_back({Kind::del, p + i++});
        }
    }
    for (; i < m; ++i)
        steps.push_back({Kind::del, p + i});
    for (; j < n; ++j)
        steps.push_back({Kind::add, p + j});
}

std::vector<Step> script(const QStringList &a, const QStringList &b)
{
    const qsizetype M = a.size(), N = b.size();
    qsizetype p = 0;
    while (p < M && p < N && a[p] == b[p])
        ++p;
    qsizetype s = 0;
    // The limits M - p and N - p keep the tail from taking lines already counted in the head. For
    // old [a] and new [a, a], p is 1 and s stays 0, leaving one added line.
    while (s < M - p && s < N - p && a[M - 1 - s] == b[N - 1 - s])
        ++s;
    const qsizetype m = M - p - s, n = N - p - s;

    std::vector<Step> steps;
    steps.reserve(size_t(p + m + n + s));
    for (qsizetype i = 0; i < p; ++i)
        steps.push_back({Kind::ctx, i});
    // Widened before multiplying so the product is taken in 64 bits. 2000 by 2000 lines is exactly
    // the bound and is searched; 2001 by 2000 is not. The other branch also serves a middle that
    // is empty on one side.
    if (m > 0 && n > 0 && static_cast<long long>(m) * n <= tableBound) {
        searchMiddle(a, b, p, m, n, steps);
    } else {
        for (qsizetype i = 0; i < m; ++i)
            steps.push_back({Kind::del, p + i});
        for (qsizetype j = 0; j < n; ++j)
            steps.push_back({Kind::add, p + j});
    }
    for (qsizetype i = M - s; i < M; ++i)
        steps.push_back({Kind::ctx, i});
    return steps;
}

// Unicode scalar order of the composed forms, then exact text, so two paths that differ only in
// how a letter is composed are both listed, next to each other.
bool pathBefore(const QString &left, const QString &right)
{
    const QList<uint> a = left.normalized(QString::NormalizationForm_C).toUcs4();
    const QList<uint> b = right.normalized(QString::NormalizationForm_C).toUcs4();
    if (a != b)
        return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end());
    const QList<uint> exactA = left.toUcs4(), exactB = right.toUcs4();
    return std::lexicographical_compare(exactA.begin(), exactA.end(), exactB.begin(), exactB.end());
}

} // namespace

// "a\nb\n" gives a and b, and "\n" gives one empty line. A carriage return stays part of its line,
// so a change of line ending shows as a change.
QStringList lines(const QString &text)
{
    if (text.isEmpty())
        return {};
    QStringList result = text.split(u'\n');
    if (result.last().isEmpty())
        result.removeLast();
    return result;
}

QList<CodeDiffHunk> hunks(const QStringList &before, const QStringList &after)
{
    const std::vector<Step> steps = script(before, after);
    const qsizetype count = qsizetype(steps.size());

    struct Range {
        qsizetype lo, hi;
    };
    std::vector<Range> ranges;
    for (qsizetype x = 0; x < count; ++x) {
        if (steps[size_t(x)].kind == Kind::ctx)
            continue;
        // Half-open range of steps around the change, clamped to the list: with a context of 3, a
        // change at step 10 covers steps 7 to 13.
        const qsizetype lo = std::max<qsizetype>(x - context, 0), hi = std::min<qsizetype>(x + context + 1, count);
        // Ranges that touch are joined too. Changes at steps 0 and 7, with six kept lines between
        // them, give hi 4 and lo 4 and share a hunk; at 0 and 8 they are separate.
        if (!ranges.empty() && ranges.back().hi >= lo)
            ranges.back().hi = std::max(ranges.back().hi, hi);
        else
            ranges.push_back({lo, hi});
    }

    QList<CodeDiffHunk> result;
    result.reserve(qsizetype(ranges.size()));
    qsizetype at = 0, oldNumber = 1, newNumber = 1;
    for (const Range &range : ranges) {
        // The loop over a hunk's lines leaves at and both line numbers alone, so for the next
        // range this walk passes through the previous hunk's steps as well and counts them here
        // once.
        for (; at < range.lo; ++at) {
            const Kind kind = steps[size_t(at)].kind;
            oldNumber += kind != Kind::add;
            newNumber += kind != Kind::del;
        }
        CodeDiffHunk hunk;
        hunk.lines.reserve(range.hi - range.lo);
        qsizetype oldCount = 0, newCount = 0;
        for (qsizetype x = range.lo; x < range.hi; ++x) {
            const Step &step = steps[size_t(x)];
            oldCount += step.kind != Kind::add;
            newCount += step.kind != Kind::del;
            hunk.lines.append({step.kind, step.kind == Kind::add ? after[step.line] : before[step.line]});
        }
        // A side without lines names the line before the hunk. Adding a two-line file gives "@@
        // -0,0 +1,2 @@".
        const qsizetype oldStart = oldCount == 0 ? oldNumber - 1 : oldNumber;
        const qsizetype newStart = newCount == 0 ? newNumber - 1 : newNumber;
        hunk.header = QStringLiteral("@@ -%1,%2 +%3,%4 @@").arg(oldStart).arg(oldCount).arg(newStart).arg(newCount);
        result.append(std::move(hunk));
    }
    return result;
}

std::optional<CodeFileDiff> diff(const QString &path, const std::optional<QString> &before,
                                 const std::optional<QString> &after)
{
    if (!before && !after)
        return std::nullopt;
    if (before && after && *before == *after)
        return std::nullopt;
    // An absent side is compared as an empty list. Adding an empty file therefore still gives a
    // record, with status "added" and no hunks.
    CodeFileDiff file;
    if (before)
        file.oldPath = path;
    if (after)
        file.newPath = path;
    file.status = !before ? QStringLiteral("added") : !after ? QStringLiteral("deleted") : QStringLiteral("modified");
    file.hunks = hunks(before ? lines(*before) : QStringList(), after ? lines(*after) : QStringList());
    return file;
}

QList<CodeFileDiff> diff(const std::map<QString, QString> &base, const std::map<QString, QString> &head)
{
    QStringList paths;
    paths.reserve(qsizetype(base.size() + head.size()));
    for (const auto &entry : base)
        paths.append(entry.first);
    for (const auto &entry : head)
        if (!base.contains(entry.first))
            paths.append(entry.first);
    // The maps iterate in QString's own order and the paths found only in head come last, so the
    // joined list needs this sort to reach the documented order.
    std::sort(paths.begin(), paths.end(), pathBefore);

    const auto textIn = [](const std::map<QString, QString> &tree, const QString &path) -> std::optional<QString> {
        const auto found = tree.find(path);
        return found == tree.end() ? std::nullopt : std::optional<QString>(found->second);
    };
    QList<CodeFileDiff> result;
    for (const QString &path : paths)
        if (std::optional<CodeFileDiff> file = diff(path, textIn(base, path), textIn(head, path)))
            result.append(std::move(*file));
    return result;
}

} // namespace VornAPIKit::CodeDiffer
