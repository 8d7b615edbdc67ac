/*
 * Checks CodeDiffer in two ways: against hunks written out by hand, and by turning its output into
 * unified diff text that GNU patch applies to real files. For the second way, TreePairs or a
 * literal list supplies base and head trees, unifiedDiff renders their difference, and
 * expectPatchGivesHead writes the bases to a temporary folder, patches them and compares the
 * result with the heads byte for byte. Those tests need a `patch` program on the search path.
 */
#include "VornAPIKit/Models/CodeDiffer.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <random>

using namespace VornAPIKit;

namespace {

// A hunk as a unified diff shows it, compared as exact text (the records' own equality is
// canonical, which would hide a composed letter turning into a decomposed one).
QStringList shown(const QList<CodeDiffHunk> &hunks)
{
    QStringList out;
    for (const CodeDiffHunk &hunk : hunks) {
        out.append(hunk.header);
        for (const CodeDiffLine &line : hunk.lines)
            out.append(QChar(line.kind == CodeDiffLine::Kind::add ? u'+' : line.kind == CodeDiffLine::Kind::del ? u'-' : u' ')
                       + line.content);
    }
    return out;
}

QStringList numbered(const QString &stem, int from, int to)
{
    QStringList out;
    for (int i = from; i <= to; ++i)
        out.append(stem + QString::number(i));
    return out;
}

// Ends every line with a line feed, the last one too. An empty list becomes an empty text, while a
// list of one empty line becomes "\n".
QString joined(const QStringList &lines)
{
    QString text;
    for (const QString &line : lines)
        text += line + u'\n';
    return text;
}

} // namespace

// A line feed ends a line and does not begin another, so "a\nb" and "a\nb\n" split alike and the
// empty text has no lines. Carriage returns and U+2028 stay in the content.
TEST(CodeDiffer, SplitsLinesAtLineFeedsOnly)
{
    const struct {
        QString text;
        QStringList lines;
    } cases[] = {
        {"", {}},
        {"\n", {""}},
        {"a\n\n", {"a", ""}},
        {"a\nb", {"a", "b"}},
        {"a\nb\n", {"a", "b"}},
        {"a\r\nb\r\n", {"a\r", "b\r"}},
        {QString::fromUtf8("a\rb\u2028c\n"), {QString::fromUtf8("a\rb\u2028c")}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(CodeDiffer::lines(c.text), c.lines) << c.text.toStdString();
}

TEST(CodeDiffer, WorkedExamplesAndHunkShapes)
{
    const struct {
        const char *name;
        QStringList before, after, shown;
    } cases[] = {
        {"one hunk, a replaced line and an added tail", {"a", "b", "c"}, {"a", "x", "c", "d"},
         {"@@ -1,3 +1,4 @@", " a", "-b", "+x", " c", "+d"}},
        {"lines 2 and 17 of 20 replaced: two hunks", numbered("l", 1, 20),
         [] { QStringList l = numbered("l", 1, 20); l[1] = "L2"; l[16] = "L17"; return l; }(),
         {"@@ -1,5 +1,5 @@", " l1", "-l2", "+L2", " l3", " l4", " l5",
          "@@ -14,7 +14,7 @@", " l14", " l15", " l16", "-l17", "+L17", " l18", " l19", " l20"}},
        {"a single replaced line: removal first, counts always written", {"a", "b", "c", "d", "e"},
         {"a", "b", "C", "d", "e"}, {"@@ -1,5 +1,5 @@", " a", " b", "-c", "+C", " d", " e"}},
        {"middle line of many, both counts 1 where one line each side", numbered("l", 1, 9),
         [] { QStringList l = numbered("l", 1, 9); l.removeAt(4); l.insert(4, "x"); return l; }(),
         {"@@ -2,7 +2,7 @@", " l2", " l3", " l4", "-l5", "+x", " l6", " l7", " l8"}},
        {"a change on line 2 has one line of context before it", numbered("l", 1, 8),
         [] { QStringList l = numbered("l", 1, 8); l[1] = "x"; return l; }(),
         {"@@ -1,5 +1,5 @@", " l1", "-l2", "+x", " l3", " l4", " l5"}},
        {"a change on the last line has no context after it", numbered("l", 1, 8),
         [] { QStringList l = numbered("l", 1, 8); l[7] = "x"; return l; }(),
         {"@@ -5,4 +5,4 @@", " l5", " l6", " l7", "-l8", "+x"}},
        {"everything removed", {"a", "b", "c"}, {}, {"@@ -1,3 +0,0 @@", "-a", "-b", "-c"}},
        {"everything added", {}, {"a", "b"}, {"@@ -0,0 +1,2 @@", "+a", "+b"}},
        {"an insertion after line 5 shows the line before it on the empty side", numbered("l", 1, 10),
         [] { QStringList l = numbered("l", 1, 10); l.insert(5, "x"); return l; }(),
         {"@@ -3,6 +3,7 @@", " l3", " l4", " l5", "+x", " l6", " l7", " l8"}},
        {"a removal at the top", {"a", "b", "c", "d", "e"}, {"b", "c", "d", "e"},
         {"@@ -1,4 +1,3 @@", "-a", " b", " c", " d"}},
        {"CR LF against LF: both lines change, the removed keep their CR", {"a\r", "b\r"}, {"a", "b"},
         {"@@ -1,2 +1,2 @@", "-a\r", "-b\r", "+a", "+b"}},
        {"a composed against a decomposed letter is a change",
         {"x", QString::fromUtf8("caf\u00e9"), "y"}, {"x", QString::fromUtf8("cafe\u0301"), "y"},
         {"@@ -1,3 +1,3 @@", " x", QString::fromUtf8("-caf\u00e9"), QString::fromUtf8("+cafe\u0301"), " y"}},
        {"equal lists", {"a", "b"}, {"a", "b"}, {}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(shown(CodeDiffer::hunks(c.before, c.after)), c.shown) << c.name;
}

// Indices 9 and 10 + gap leave exactly `gap` unchanged lines between them. Each change brings
// three lines of context, so at 6 the two contexts meet and make one hunk; at 7 one line belongs
// to neither and the hunks part.
TEST(CodeDiffer, ChangesSixUnchangedLinesApartShareAHunkAndSevenApartDoNot)
{
    for (const int gap : {5, 6, 7, 8}) {
        QStringList before = numbered("l", 1, 30), after = before;
        after[9] = "x";
        after[10 + gap] = "y";
        EXPECT_EQ(CodeDiffer::hunks(before, after).size(), gap <= 6 ? 1 : 2) << gap;
    }
}

TEST(CodeDiffer, TheTableCoversTwoThousandByTwoThousandAndNoMore)
{
    // Middles of 2000 × 2000 (exactly the bound) and 2001 × 2000 lines, between a kept first and
    // last line; every other old line comes back unchanged in the new middle.
    const auto middles = [](int oldCount) {
        QStringList before{"top"}, after{"top"};
        for (int i = 0; i < oldCount; ++i)
            before.append(i % 2 ? QStringLiteral("same %1").arg(i) : QStringLiteral("old %1").arg(i));
        for (int j = 0; j < 2000; ++j)
            after.append(j % 2 ? QStringLiteral("same %1").arg(j) : QStringLiteral("new %1").arg(j));
        before.append("end");
        after.append("end");
        return std::pair(before, after);
    };
    const auto count = [](const QList<CodeDiffHunk> &hunks, CodeDiffLine::Kind kind) {
        qsizetype n = 0;
        for (const CodeDiffHunk &hunk : hunks)
            for (const CodeDiffLine &line : hunk.lines)
                n += line.kind == kind;
        return n;
    };

    const auto [before, after] = middles(2000);
    const QList<CodeDiffHunk> searched = CodeDiffer::hunks(before, after);
    // The 1000 even lines differ and the 1000 odd ones match. Context is those 1000 plus "top" and
    // "end", all of it shown because each unchanged line lies next to a change.
    EXPECT_EQ(count(searched, CodeDiffLine::Kind::del), 1000);
    EXPECT_EQ(count(searched, CodeDiffLine::Kind::add), 1000);
    EXPECT_EQ(count(searched, CodeDiffLine::Kind::ctx), 1002);

    // One more old line makes 2001 × 2000 = 4,002,000 pairs against 4,000,000 at the bound. The
    // middle then comes back as one block of removals and one of additions, even for the "same"
    // lines found on both sides.
    const auto [longer, same] = middles(2001);
    const QList<CodeDiffHunk> fallback = CodeDiffer::hunks(longer, same);
    ASSERT_EQ(fallback.size(), 1);
    const QList<CodeDiffLine> &lines = fallback[0].lines;
    EXPECT_EQ(fallback[0].header, "@@ -1,2003 +1,2002 @@");
    ASSERT_EQ(lines.size(), 1 + 2001 + 2000 + 1);
    // Position 0 is the kept "top", so positions 1 to 2001 match the old list's own indices. The
    // additions start at 2002 with same[1], hence x - 2001, and stop before "end".
    for (qsizetype x = 1; x <= 2001; ++x)
        ASSERT_TRUE(lines[x].kind == CodeDiffLine::Kind::del && lines[x].content == longer[x]) << x;
    for (qsizetype x = 2002; x < lines.size() - 1; ++x)
        ASSERT_TRUE(lines[x].kind == CodeDiffLine::Kind::add && lines[x].content == same[x - 2001]) << x;
}

// Absent and empty are different inputs: std::nullopt gives "added" or "deleted" and leaves that
// side without a path, while "" is a file with no lines. Hunks compare lines only, so "a" against
// "a\n" is "modified" with no hunk.
TEST(CodeDiffer, FilesAndTrees)
{
    using Text = std::optional<QString>;
    const struct {
        const char *name;
        Text before, after;
        std::optional<QString> status;
        QStringList shown;
    } cases[] = {
        {"both absent", std::nullopt, std::nullopt, std::nullopt, {}},
        {"equal", "a\nb\n", "a\nb\n", std::nullopt, {}},
        {"only a final line feed differs", "a", "a\n", "modified", {}},
        {"emptied, not deleted", "a\nb\nc\n", "", "modified", {"@@ -1,3 +0,0 @@", "-a", "-b", "-c"}},
        {"added", std::nullopt, "a\nb\n", "added", {"@@ -0,0 +1,2 @@", "+a", "+b"}},
        {"deleted", "a\nb\n", std::nullopt, "deleted", {"@@ -1,2 +0,0 @@", "-a", "-b"}},
        {"added empty", std::nullopt, "", "added", {}},
        {"deleted empty", "", std::nullopt, "deleted", {}},
        {"é to e and a combining acute", QString::fromUtf8("\u00e9\n"), QString::fromUtf8("e\u0301\n"), "modified",
         {"@@ -1,1 +1,1 @@", QString::fromUtf8("-\u00e9"), QString::fromUtf8("+e\u0301")}},
    };
    for (const auto &c : cases) {
        const std::optional<CodeFileDiff> file = CodeDiffer::diff("f.txt", c.before, c.after);
        ASSERT_EQ(file.has_value(), c.status.has_value()) << c.name;
        if (!file)
            continue;
        EXPECT_EQ(file->status, *c.status) << c.name;
        EXPECT_EQ(file->oldPath, c.before ? Text("f.txt") : std::nullopt) << c.name;
        EXPECT_EQ(file->newPath, c.after ? Text("f.txt") : std::nullopt) << c.name;
        EXPECT_EQ(shown(file->hunks), c.shown) << c.name;
    }
    const std::optional<CodeFileDiff> example = CodeDiffer::diff("f", "a\nb\nc\n", "a\nx\nc\nd\n");
    EXPECT_EQ(example->additions(), 2);
    EXPECT_EQ(example->deletions(), 1);

    EXPECT_TRUE(CodeDiffer::diff(std::map<QString, QString>{}, {}).isEmpty());
    const QString composed = QString::fromUtf8("\u00e9.txt"), decomposed = QString::fromUtf8("e\u0301.txt");
    // Map keys compare by exact code units, so both spellings of é.txt can be keys. "same" has
    // equal text on both sides and must drop out of the result.
    const std::map<QString, QString> base{{"b.txt", "1\n"}, {"same", "s\n"}, {decomposed, "d\n"}, {"\U0001F600", "x\n"}};
    const std::map<QString, QString> head{{"B.txt", "1\n"}, {"a/x", "2\n"}, {"b.txt", "3\n"}, {"same", "s\n"},
                                          {composed, "c\n"}, {QString::fromUtf8("\uFB01"), "y\n"}, {"\U0001F600", "x\n"}};
    QStringList paths;
    for (const CodeFileDiff &file : CodeDiffer::diff(base, head))
        paths.append(file.path());
    // Code point order of the composed forms (U+FB01 before U+1F600, unlike UTF-16 order); the
    // composed and decomposed names are two files, the decomposed one deleted.
    EXPECT_EQ(paths, (QStringList{"B.txt", "a/x", "b.txt", decomposed, composed, QString::fromUtf8("\uFB01")}));
}

// --- The diffs as unified diff text, applied by GNU patch ---

namespace {

using Tree = std::map<QString, QString>;

// Puts all paths under `folder`, so the diffs of several pairs can be joined and applied in one
// run. The full texts are needed as well as the hunks, to tell where a text ends without a line
// feed.
QByteArray unifiedDiff(const QString &folder, const Tree &base, const Tree &head)
{
    QByteArray out;
    const auto side = [&](const std::optional<QString> &path, const char *prefix) {
        return path ? QByteArray(prefix) + folder.toUtf8() + '/' + path->toUtf8() : QByteArray("/dev/null");
    };
    for (const CodeFileDiff &file : CodeDiffer::diff(base, head)) {
        // Unified diff text has no way to say that an empty file comes or goes.
        if (file.hunks.isEmpty())
            continue;
        out += "--- " + side(file.oldPath, "a/") + "\n+++ " + side(file.newPath, "b/") + '\n';
        const auto textOf = [](const Tree &tree, const std::optional<QString> &path) {
            return path ? tree.at(*path) : QString();
        };
        const QString oldText = textOf(base, file.oldPath), newText = textOf(head, file.newPath);
        const qsizetype oldLines = CodeDiffer::lines(oldText).size(), newLines = CodeDiffer::lines(newText).size();
        const bool oldOpen = !oldText.isEmpty() && !oldText.endsWith(u'\n');
        const bool newOpen = !newText.isEmpty() && !newText.endsWith(u'\n');
        for (const CodeDiffHunk &hunk : file.hunks) {
            out += hunk.header.toUtf8() + '\n';
            // Splitting at runs of these signs leaves four numbers: "@@ -3,6 +3,7 @@" gives 3, 6,
            // 3, 7. Reading numbers[3] relies on both counts being written even when they are 1.
            const QStringList numbers = hunk.header.split(QRegularExpression("[-+, @]+"), Qt::SkipEmptyParts);
            qsizetype oldAt = numbers[0].toLongLong() - (numbers[1] == "0" ? 0 : 1);
            qsizetype newAt = numbers[2].toLongLong() - (numbers[3] == "0" ? 0 : 1);
            for (const CodeDiffLine &line : hunk.lines) {
                const bool add = line.kind == CodeDiffLine::Kind::add, del = line.kind == CodeDiffLine::Kind::del;
                out += (add ? '+' : del ? '-' : ' ') + line.content.toUtf8() + '\n';
                // A removal advances the old side only, an addition the new side only, and context
                // both. In a hunk "-6,4" of a nine-line text, oldAt starts at 5 and reaches 9 on
                // the fourth old line, the last one.
                const bool oldLast = !add && ++oldAt == oldLines, newLast = !del && ++newAt == newLines;
                // The marker speaks of the line directly above it. After a context line it holds
                // for both texts, so a pair in which just one text is open must differ in its last
                // line.
                if ((oldLast && oldOpen) || (newLast && newOpen))
                    out += "\\ No newline at end of file\n";
            }
        }
    }
    return out;
}

// Files are opened without text mode, so line endings reach the disk unchanged. A tree without
// files creates nothing, not even `root`.
void writeTree(const QString &root, const Tree &tree)
{
    for (const auto &[path, text] : tree) {
        const QString name = root + u'/' + path;
        QDir().mkpath(QFileInfo(name).path());
        QFile file(name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << name.toStdString();
        file.write(text.toUtf8());
    }
}

std::map<QString, QByteArray> readTree(const QString &root)
{
    std::map<QString, QByteArray> tree;
    QDirIterator files(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString name = files.next();
        QFile file(name);
        file.open(QIODevice::ReadOnly);
        tree[QDir(root).relativeFilePath(name)] = file.readAll();
    }
    return tree;
}

// Runs GNU patch in `folder` on `diff`; its exit status and what it printed.
std::pair<int, QByteArray> runPatch(const QString &folder, const QString &diff, bool dryRun)
{
    // -p1 strips the a/ or b/ prefix, --binary keeps carriage returns, and --batch suppresses
    // questions. Without --no-backup-if-mismatch an inexact match could leave a .orig file, which
    // the search for leftovers would report.
    QStringList arguments{"-p1", "--binary", "--batch", "--no-backup-if-mismatch", "-i", diff};
    if (dryRun)
        arguments.prepend("--dry-run");
    QProcess patch;
    patch.setWorkingDirectory(folder);
    patch.setProcessChannelMode(QProcess::MergedChannels);
    patch.start(QStandardPaths::findExecutable("patch"), arguments);
    // Closing the channel gives patch an end of file should it read standard input. The -1 below
    // waits without a time limit.
    patch.closeWriteChannel();
    patch.waitForFinished(-1);
    return {patch.exitStatus() == QProcess::NormalExit ? patch.exitCode() : -1, patch.readAll()};
}

// Random trees of a few files whose lines come from a small stock, so lines repeat and the search
// has choices to make; the head edits, empties, deletes and adds files.
struct TreePairs {
    // The fixed seed repeats the same trees in each run. All draws share this generator, so adding
    // or reordering a below() call changes the trees that follow.
    std::mt19937 random{97};

    int below(int n) { return int(random() % unsigned(n)); }

    QString line()
    {
        // No entry may hold a line feed, or joined would make two lines of it. The signs and the
        // header look-alike try whether content is mistaken for diff syntax; the inner carriage
        // return and U+2028 try whether only line feeds split.
        static const QStringList stock{"int x = 0;", "}", "", "    return x;", "{", "// note",
                                       QString::fromUtf8("caf\u00e9"), QString::fromUtf8("cafe\u0301"),
                                       "a\tb", "x\ry", QString::fromUtf8("\u2028 sep"), "-", "+", " ", "@@ -1 +1 @@"};
        QString text = below(4) == 0 ? stock[below(int(stock.size()))] : QStringLiteral("line %1").arg(below(60));
        return below(8) == 0 ? text + u'\r' : text;
    }

    QStringList block(int count)
    {
        QStringList lines;
        for (int i = 0; i < count; ++i)
            lines.append(line());
        return lines;
    }

    QStringList edited(QStringList lines)
    {
        if (below(6) == 0 && lines.size() > 20) {
            // Two changes exactly 6 or 7 unchanged lines apart.
            const int at = below(int(lines.size()) - 10), gap = 6 + below(2);
            lines[at] += u'!';
            lines[at + gap + 1] += u'!';
            return lines;
        }
        for (int edits = 1 + below(5); edits > 0; --edits) {
            // `at` may equal the size: a valid place to insert, but no line to remove or replace,
            // so those two edits then do nothing.
            const int at = below(int(lines.size()) + 1);
            switch (below(3)) {
            case 0: lines.insert(at, line()); break;
            case 1: if (at < lines.size()) lines.removeAt(at); break;
            default: if (at < lines.size()) lines[at] = line(); break;
            }
        }
        return lines;
    }

    std::pair<Tree, Tree> next(int index)
    {
        static const QStringList names{"a.txt", "B.txt", "src/main.c", "src/deep/x.h", "README",
                                       QString::fromUtf8("notes/\u00e9t\u00e9.md"), "crlf.txt"};
        Tree base, head;
        for (const QString &name : names) {
            if (below(2))
                continue;
            // A batch of 250 indices asks for one 2100-line a.txt, provided the draw above lets
            // that name in. 2100 × 2100 is 4,410,000 pairs, past the bound of the search.
            const QStringList lines = block(index % 250 == 7 && name == "a.txt" ? 2100 : below(40));
            base[name] = joined(lines);
            switch (lines.isEmpty() ? 2 : below(8)) { // an empty file's removal shows in no hunk
            case 0: break; // deleted
            case 1: head[name] = QString(); break;
            case 2: head[name] = base[name]; break;
            default: {
                QStringList changed = edited(lines);
                if (lines.size() > 2000) {
                    // Past the bound: the first and last line change so the middle is the whole file.
                    changed.first() += u'~';
                    changed.last() += u'~';
                }
                head[name] = joined(changed);
            }
            }
        }
        // Added files get 1 to 20 lines and so never an empty text, which would have no hunk for
        // patch to create the file from. Deleted names are not picked again, as base still
        // contains them.
        for (const QString &name : names)
            if (!base.contains(name) && below(4) == 0)
                head[name] = joined(block(1 + below(20)));
        return {base, head};
    }
};

// Applies one combined diff for all pairs, each in its own folder pair-0, pair-1 and so on. A
// fatal assertion ends only this function, so a caller that loops must check HasFatalFailure()
// itself.
void expectPatchGivesHead(const std::vector<std::pair<Tree, Tree>> &pairs)
{
    ASSERT_FALSE(QStandardPaths::findExecutable("patch").isEmpty())
        << "GNU patch is needed (tools/debian-test-packages.txt lists it)";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Kept one level down so that readTree does not find changes.diff.
    const QString tree = dir.filePath("tree");
    QByteArray text;
    for (size_t i = 0; i < pairs.size(); ++i) {
        const QString folder = QStringLiteral("pair-%1").arg(i);
        writeTree(tree + u'/' + folder, pairs[i].first);
        text += unifiedDiff(folder, pairs[i].first, pairs[i].second);
    }
    // patch needs its working directory even when every base is empty and writeTree has created
    // nothing.
    QDir().mkpath(tree);
    const QString diff = dir.filePath("changes.diff");
    {
        QFile file(diff);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    // The dry run has to come first: it leaves the files alone, whereas the real run changes the
    // text that the hunks must match.
    for (const bool dryRun : {true, false}) {
        const auto [status, printed] = runPatch(tree, diff, dryRun);
        ASSERT_EQ(status, 0) << (dryRun ? "dry run: " : "") << printed.toStdString();
    }
    std::map<QString, QByteArray> expected;
    for (size_t i = 0; i < pairs.size(); ++i)
        for (const auto &[path, content] : pairs[i].second)
            expected[QStringLiteral("pair-%1/").arg(i) + path] = content.toUtf8();
    const std::map<QString, QByteArray> patched = readTree(tree);
    // Compared both ways: each head file must exist with the right bytes, and nothing else may.
    // The second loop catches a deletion not carried out as well as stray .rej files.
    for (const auto &[path, content] : expected) {
        const auto found = patched.find(path);
        ASSERT_NE(found, patched.end()) << path.toStdString();
        ASSERT_EQ(found->second, content) << path.toStdString();
    }
    for (const auto &[path, content] : patched)
        ASSERT_TRUE(expected.contains(path)) << "left behind: " << path.toStdString();
}

} // namespace

// 2000 pairs make eight full batches of 250. The total must stay a multiple of the batch size,
// since pairs left over after the loop are not applied.
TEST(CodeDifferPatch, RandomTreePairsApplyToTheHeadByteForByte)
{
    TreePairs pairs;
    std::vector<std::pair<Tree, Tree>> batch;
    for (int i = 0; i < 2000; ++i) {
        batch.push_back(pairs.next(i));
        if (batch.size() == 250) {
            expectPatchGivesHead(batch);
            if (HasFatalFailure())
                return;
            batch.clear();
        }
    }
}

TEST(CodeDifferPatch, HandMadeCasesWithAnOpenLastLine)
{
    // Texts without a final line feed whose last line changes, and the composed letter turning
    // into its decomposed spelling.
    expectPatchGivesHead({
        {{{"a", "x\ny"}}, {{"a", "x\nz\n"}}},
        {{{"a", "x\ny\n"}}, {{"a", "x\nz"}}},
        {{{"a", "1\n2\n3\n4\n5\n6\n7\n8\ny"}}, {{"a", "1\n2\n3\n4\n5\n6\n7\n8\nz"}}},
        {{{"a", "only"}}, {}},
        {{}, {{"a", "new\nopen"}}},
        {{{"a", "gone"}}, {{"a", ""}}},
        {{{"e", QString::fromUtf8("\u00e9\n")}}, {{"e", QString::fromUtf8("e\u0301\n")}}},
    });
}
