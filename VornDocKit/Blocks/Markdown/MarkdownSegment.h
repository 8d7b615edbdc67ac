#pragma once
// Plain Markdown prose cut into block-level segments by a small line reader of its own: headings,
// paragraphs, quotes, lists, pipe tables, fenced code, image lines and breaks. Only the inline runs of a
// segment (emphasis, code spans, links) go through the inline Markdown reader. One pass over the lines,
// no look-ahead; a table is read again only when its lines are done.
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace VornDocKit {

struct MarkdownListItem {
    struct Marker {
        enum class Kind { bullet, ordered };
        Kind kind = Kind::bullet;
        int number = 0;
        static Marker bullet() { return {}; }
        static Marker ordered(int number) { return {Kind::ordered, number}; }
        friend bool operator==(const Marker&, const Marker&) = default;
    };

    QString text;
    Marker marker;
    int depth = 0;

    // "•", "◦", "▪" by depth for bullets; the number and "." for ordered items (also when written with ")").
    QString markerGlyph() const;
    friend bool operator==(const MarkdownListItem&, const MarkdownListItem&) = default;
};

struct MarkdownSegment {
    enum class Kind { heading, paragraph, quote, list, table, codeFence, image, divider };

    Kind kind = Kind::paragraph;
    int level = 0;                    // heading
    QString text;                     // heading, paragraph, quote
    QList<MarkdownListItem> items;    // list
    QStringList header;               // table
    QList<QStringList> rows;          // table
    std::optional<QString> language;  // codeFence
    QString code;                     // codeFence
    QString alt;                      // image
    QString src;                      // image

    static MarkdownSegment heading(int level, QString text);
    static MarkdownSegment paragraph(QString text);
    static MarkdownSegment quote(QString text);
    static MarkdownSegment list(QList<MarkdownListItem> items);
    static MarkdownSegment table(QStringList header, QList<QStringList> rows);
    static MarkdownSegment codeFence(std::optional<QString> language, QString code);
    static MarkdownSegment image(QString alt, QString src);
    static MarkdownSegment divider();

    friend bool operator==(const MarkdownSegment&, const MarkdownSegment&) = default;

    // The segments of `text` in source order; with `fences` off a fence line is ordinary text.
    static QList<MarkdownSegment> parse(const QString& text, bool fences);
    // A line where the reader stands with nothing open (after a blank line, outside a fence), and how
    // many segments come before it: a text that is the same up to there reads on from there the same.
    struct Resume {
        qsizetype offset = 0;
        qsizetype segments = 0;
        friend bool operator==(const Resume&, const Resume&) = default;
    };
    // The segments of `text` from the line at `from` on; each place after it where the reading could
    // start again is added to `resumes`, when given.
    static QList<MarkdownSegment> parse(const QString& text, bool fences, Resume from, QList<Resume>* resumes);

    // The line tests of the reader, each over one line.
    struct Heading {
        int level;
        QString text;
        friend bool operator==(const Heading&, const Heading&) = default;
    };
    struct Ordered {
        int number;
        QString text;
        friend bool operator==(const Ordered&, const Ordered&) = default;
    };
    struct Image {
        QString alt;
        QString src;
        friend bool operator==(const Image&, const Image&) = default;
    };
    struct Table {
        QStringList header;
        QList<QStringList> rows;
        friend bool operator==(const Table&, const Table&) = default;
    };
    static std::optional<Heading> parseHeading(const QString& line);
    static std::optional<Ordered> parseOrderedMarker(const QString& line);
    static std::optional<Image> parseImageLine(const QString& line);
    // Spaces count 1, tabs 4, up to the first other character.
    static int indentWidth(const QString& line);
    static QStringList tableCells(const QString& row);
    static bool isDelimiterRow(const QString& row);
    static std::optional<Table> parseTable(const QStringList& lines);
};

} // namespace VornDocKit
