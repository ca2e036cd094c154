/*
 * Turns a ClassReport into an A4 document that can be counted and painted on a paged device. The
 * work runs in two stages: contentOf() builds the tables and a flat list of blocks once, without a
 * device, and ReportPages then measures those blocks on a given device and splits them into pages.
 * Counting and painting each do the second stage anew from the same shared content, so on the same
 * device they agree. Blocks hold plain pointers to tables inside the content, which must therefore
 * stay alive and unmoved for as long as its blocks are used. Measuring and painting use the same
 * widths, fonts and padding; a change to one of them has to be made in both.
 */
#include "reportpages.h"

#include "pagepainting.h"

#include <QFontMetricsF>
#include <QLocale>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QTextLayout>

#include <QImage>

#include <array>
#include <functional>
#include <memory>
#include <vector>

namespace learnflag {

namespace {

// A table's header and its heading do not end a page without this many of
// its rows under them.
constexpr int RowsKeptWithHeader = 3;
// The pairs the pages list: the most frequent.
constexpr int ReportedPairs = 30;

// A table of the report: its columns' titles, their shares of the page's
// width and alignment, and its rows of text.
struct Column {
    QString title;
    qreal share; // set by fitColumns() from what the column holds
    Qt::Alignment alignment = Qt::AlignLeft;
    // Whether its text may go over several lines (a list, a path); the
    // others' cells stand whole on one line.
    bool wraps = false;
};

struct Table {
    QList<Column> columns;
    // A row may be shorter than the columns: cells are read with value(), which gives an empty
    // string past the end.
    QList<QStringList> rows;
};

// What goes down a page, one after another: a section's heading, a
// paragraph, a table's header or one of its rows.
struct Block {
    enum class Kind { Title, Heading, Paragraph, TableHeader, TableRow, PageBreak };
    Kind kind;
    QString text;                 // Title, Heading, Paragraph
    // Not owned: points into the ReportContent the block was made for.
    const Table* table = nullptr; // TableHeader, TableRow
    int row = 0;                  // TableRow
    // Unset until paginate() fills it in on its own copy of the blocks, as it depends on the
    // device. paintBlock() relies on it.
    qreal height = 0;
};

// The measures of the report on one device.
struct ReportMeasures {
    ReportMeasures(const QPaintDevice* device, const QRectF& page)
        : page(page)
        , mm(millimetre(device))
        , title(pageFont(device, 18, true))
        , heading(pageFont(device, 13, true))
        , text(pageFont(device, 9))
        , bold(pageFont(device, 9, true))
        , small(pageFont(device, 8))
        , device(device) {
        // Set in the body because it needs small and mm. The foot's text is aligned to the bottom
        // of this strip, so the 3 mm stay free between it and the blocks above.
        footHeight = QFontMetricsF(small, device).height() + 3 * mm;
        // fitColumns() counts on the same 1.2 mm on each side of a cell; the two must change
        // together.
        cellPadding = 1.2 * mm;
    }

    QRectF page;
    qreal mm;
    QFont title;
    QFont heading;
    QFont text;
    QFont bold;
    QFont small;
    const QPaintDevice* device;
    qreal footHeight = 0;
    qreal cellPadding = 0;

    // The lowest y a block may reach; the strip under it belongs to the foot.
    qreal bottom() const { return page.bottom() - footHeight; }
};

// Lays text out in lines of width, broken between words, or inside a word
// too long for a line of its own (a long name, a file's path); paints it
// at topLeft when a painter is given. Returns its height.
qreal wrappedText(const QString& text, const QFont& font, const QPaintDevice* device, qreal width,
                  Qt::Alignment alignment, QPainter* painter = nullptr, QPointF topLeft = {}) {
    QTextLayout layout(text, font, const_cast<QPaintDevice*>(device));
    QTextOption option(alignment);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    const qreal leading = QFontMetricsF(font, device).leading();
    qreal height = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        height += height > 0 ? leading : 0;
        // Relative to the layout's own origin; draw() adds topLeft.
        line.setPosition(QPointF(0, height));
        height += line.height();
    }
    layout.endLayout();
    if (painter)
        layout.draw(painter, topLeft);
    // At least one line of the font, so that an empty cell or paragraph still takes up room.
    return std::max(height, QFontMetricsF(font, device).height());
}

// The column's left edge is the sum of the shares before it. With shares 0.5, 0.3 and 0.2 on a
// page 1000 wide starting at 0, column 2 begins at 800 and is 200 wide.
QRectF cellRect(const ReportMeasures& m, const Table& table, int column, qreal top, qreal height) {
    qreal left = m.page.left();
    for (int c = 0; c < column; ++c)
        left += table.columns[c].share * m.page.width();
    return QRectF(left, top, table.columns[column].share * m.page.width(), height);
}

// The tallest cell decides the height of the row. The font has to be the one paintRow() will use,
// bold for a header and plain for the rest, or the lines would break elsewhere than measured.
qreal rowHeight(const ReportMeasures& m, const Table& table, const QStringList& cells,
                const QFont& font) {
    qreal height = 0;
    for (int c = 0; c < table.columns.size(); ++c) {
        // The same width that paintRow() gets by trimming the padding off cellRect().
        const qreal width = table.columns[c].share * m.page.width() - 2 * m.cellPadding;
        height = std::max(
            height, wrappedText(cells.value(c), font, m.device, width, table.columns[c].alignment));
    }
    return height + 2 * m.cellPadding;
}

qreal blockHeight(const ReportMeasures& m, const Block& block) {
    switch (block.kind) {
    case Block::Kind::Title:
        // The text is drawn at the top of this height, so the 2 mm are the gap below it.
        return QFontMetricsF(m.title, m.device).height() + 2 * m.mm;
    case Block::Kind::Heading:
        // The text is drawn at the bottom of this height, so the 6 mm set the heading apart from
        // what stands above it.
        return QFontMetricsF(m.heading, m.device).height() + 6 * m.mm;
    case Block::Kind::Paragraph:
        return wrappedText(block.text, m.text, m.device, m.page.width(), Qt::AlignLeft) +
               1.5 * m.mm;
    case Block::Kind::TableHeader: {
        QStringList titles;
        for (const Column& column : block.table->columns)
            titles.append(column.title);
        return rowHeight(m, *block.table, titles, m.bold);
    }
    case Block::Kind::TableRow:
        return rowHeight(m, *block.table, block.table->rows[block.row], m.text);
    case Block::Kind::PageBreak:
        return 0;
    }
    return 0;
}

// Paints the background first, then the cells over it, then the rule along the bottom edge. The
// height comes from the block and is the tallest cell's, so shorter cells leave blank space below
// their text.
void paintRow(QPainter& painter, const ReportMeasures& m, const Table& table,
              const QStringList& cells, qreal top, qreal height, bool header) {
    painter.setFont(header ? m.bold : m.text);
    if (header)
        painter.fillRect(QRectF(m.page.left(), top, m.page.width(), height), QColor(230, 230, 230));
    // Needed for each row: the rule at the end of the previous one leaves the painter's pen grey.
    painter.setPen(Qt::black);
    for (int c = 0; c < table.columns.size(); ++c) {
        const QRectF cell =
            cellRect(m, table, c, top, height)
                .adjusted(m.cellPadding, m.cellPadding, -m.cellPadding, -m.cellPadding);
        wrappedText(cells.value(c), painter.font(), m.device, cell.width(),
                    table.columns[c].alignment, &painter, cell.topLeft());
    }
    QPen line(QColor(150, 150, 150));
    line.setWidthF(0.2 * m.mm);
    painter.setPen(line);
    painter.drawLine(QPointF(m.page.left(), top + height), QPointF(m.page.right(), top + height));
}

// Paints one block with its top edge at top. Only blocks that went through paginate() can be
// painted, as block.height places titles, headings and the rules under rows.
void paintBlock(QPainter& painter, const ReportMeasures& m, const Block& block, qreal top) {
    painter.setPen(Qt::black);
    switch (block.kind) {
    case Block::Kind::Title:
        painter.setFont(m.title);
        painter.drawText(QRectF(m.page.left(), top, m.page.width(), block.height),
                         Qt::AlignLeft | Qt::AlignTop, block.text);
        break;
    case Block::Kind::Heading:
        painter.setFont(m.heading);
        painter.drawText(QRectF(m.page.left(), top, m.page.width(), block.height),
                         Qt::AlignLeft | Qt::AlignBottom, block.text);
        break;
    case Block::Kind::Paragraph:
        wrappedText(block.text, m.text, m.device, m.page.width(), Qt::AlignLeft, &painter,
                    QPointF(m.page.left(), top));
        break;
    case Block::Kind::TableHeader: {
        QStringList titles;
        for (const Column& column : block.table->columns)
            titles.append(column.title);
        paintRow(painter, m, *block.table, titles, top, block.height, true);
        break;
    }
    case Block::Kind::TableRow:
        paintRow(painter, m, *block.table, block.table->rows[block.row], top, block.height, false);
        break;
    case Block::Kind::PageBreak:
        break;
    }
}

// The blocks of each page: a heading goes with what follows it, a table's
// header with its first row, and a table that goes on over a page has its
// header again at the top.
QList<QList<Block>> paginate(const ReportMeasures& m, QList<Block> blocks) {
    // The list is taken by value, so the heights are written to a copy and the shared content
    // stays as it was for the next device.
    for (Block& block : blocks)
        block.height = blockHeight(m, block);
    // Starts with one empty page, so there is a page even when there are no blocks.
    QList<QList<Block>> pages(1);
    qreal y = m.page.top();
    // Points into blocks, which is not resized from here on.
    const Block* header = nullptr; // the header of the table being laid out
    for (qsizetype i = 0; i < blocks.size(); ++i) {
        const Block& block = blocks[i];
        if (block.kind == Block::Kind::PageBreak) {
            // A break on a page that is still empty adds nothing, so no blank page comes out.
            if (!pages.last().isEmpty()) {
                pages.append(QList<Block>());
                y = m.page.top();
            }
            continue;
        }
        // A row leaves header as it is; another kind of block ends the table, and its header is no
        // longer repeated.
        if (block.kind != Block::Kind::TableRow)
            header = block.kind == Block::Kind::TableHeader ? &block : nullptr;
        // What must stand on the same page as this block: a heading or a
        // table's header with what follows it up to the first rows of its
        // table.
        qreal together = block.height;
        if (block.kind == Block::Kind::Heading || block.kind == Block::Kind::TableHeader) {
            int rows = 0;
            // Looks ahead without placing anything. A heading 40 high, a paragraph of 30, a table
            // header of 20 and three rows of 15 make 135: at y = 880 with the bottom at 1000 that
            // is 1015, so the heading already moves to the next page. A table with fewer rows ends
            // the count at the first block after it that is not a row.
            for (qsizetype j = i + 1; j < blocks.size() && rows < RowsKeptWithHeader; ++j) {
                const Block::Kind kind = blocks[j].kind;
                if (kind == Block::Kind::Heading || kind == Block::Kind::Title)
                    break;
                if (kind == Block::Kind::TableRow)
                    ++rows;
                else if (rows > 0)
                    break; // past the table
                together += blocks[j].height;
            }
        }
        // An empty page takes the block whatever its height: moving it on would gain no room and
        // leave a blank page behind. When together is more than a whole page, the blocks that
        // follow still break by their own heights.
        if (y + together > m.bottom() && !pages.last().isEmpty()) {
            pages.append(QList<Block>());
            y = m.page.top();
            // Only a row that opens a new page gets the header again; a header that moved there
            // itself is appended below. With a header of 20 and a row of 15, the row starts 20
            // below the top and y ends at 35.
            if (block.kind == Block::Kind::TableRow && header) {
                pages.last().append(*header);
                y += header->height;
            }
        }
        pages.last().append(block);
        y += block.height;
    }
    return pages;
}

// Flag names that a line does not break inside: "GROUP / FLOTILLA" stays
// whole.
QStringList unbroken(QStringList names) {
    // A no-break space gives the line breaker no place to break, so a list of names breaks after
    // its commas. A name too long for a whole line can still be split by wrappedText().
    for (QString& name : names)
        name.replace(QLatin1Char(' '), QChar::Nbsp);
    return names;
}

// Gives each column of a table the room its content needs: the columns
// whose cells stand on one line their widest cell (or the widest word of
// their title), the columns that wrap what is left, shared by what they
// hold. Measured on a page of A4 at 300 dpi with the report's margins;
// shares of the width carry over to any device.
void fitColumns(Table& table) {
    // Nothing is painted on it; it only lends its resolution to the font metrics. 11811 dots per
    // metre are 300 dpi (300 / 0.0254).
    QImage reference(8, 8, QImage::Format_RGB32);
    reference.setDotsPerMeterX(11811);
    reference.setDotsPerMeterY(11811);
    const qreal mm = millimetre(&reference);
    // A4's 210 mm less the 15 mm margins on both sides that makeReportDocument() sets. Other
    // margins there need another number here.
    const qreal page = 180 * mm;
    // The cell padding on both sides, as in ReportMeasures, and 1 mm to spare: 3.4 mm in all.
    const qreal padding = 2 * 1.2 * mm + mm;
    const QFontMetricsF text(pageFont(&reference, 9), &reference);
    const QFontMetricsF bold(pageFont(&reference, 9, true), &reference);
    QList<qreal> natural, least;
    qreal fixed = 0, wrapping = 0;
    for (qsizetype c = 0; c < table.columns.size(); ++c) {
        // The widest single word of the title, in the bold font that headers are painted in. A
        // title may break between words, so this is the least a column needs.
        qreal word = 0;
        for (const QString& w : table.columns[c].title.split(QLatin1Char(' ')))
            word = std::max(word, bold.horizontalAdvance(w));
        qreal widest = word;
        for (const QStringList& row : std::as_const(table.rows))
            widest = std::max(widest, text.horizontalAdvance(row.value(c)));
        natural.append(widest + padding);
        least.append(word + padding);
        (table.columns[c].wraps ? wrapping : fixed) += widest + padding;
    }
    // Negative when the columns that do not wrap are wider than the page by themselves.
    const qreal left = page - fixed;
    for (qsizetype c = 0; c < table.columns.size(); ++c) {
        // On a page of 2000 with 1200 fixed, 800 are left. Two wrapping columns with natural
        // widths of 1500 and 500 get 600 and 200. If the second needs at least 250 it gets that,
        // and the sum goes to 2050, which the division at the end brings back to the page. With
        // nothing to wrap and 2500 fixed, a column of 500 gets 400.
        qreal width = natural[c];
        if (table.columns[c].wraps)
            width = wrapping > 0 && left > 0 ? std::max(least[c], left * natural[c] / wrapping)
                                             : least[c];
        else if (left < 0 && wrapping == 0)
            width = natural[c] * page / fixed;
        table.columns[c].share = width / page;
    }
    // What is left over when nothing wraps: shared alike.
    qreal sum = 0;
    for (const Column& column : std::as_const(table.columns))
        sum += column.share;
    // Shares of 0.7 over three columns gain 0.1 each. Above 1, all columns shrink by the same
    // factor. Either way the shares end up adding to 1, so the table fills the page's width.
    if (sum < 1)
        for (Column& column : table.columns)
            column.share += (1 - sum) / qreal(table.columns.size());
    else if (sum > 1)
        for (Column& column : table.columns)
            column.share /= sum;
}

// The same for a single name; works on its own copy, so the report's name keeps its plain spaces.
QString unbrokenName(QString name) {
    return name.replace(QLatin1Char(' '), QChar::Nbsp);
}

// For example 18.12.2026; a null or invalid date gives a dash.
QString dateText(QDate date) {
    return date.isValid() ? date.toString(QStringLiteral("dd.MM.yyyy")) : QStringLiteral("—");
}

} // namespace

namespace {

// What the report says, laid out on no device yet: its tables and the
// blocks that go down its pages, which point into the tables.
struct ReportContent {
    // In order: learners, flags, confused pairs, unreadable files. A fixed array, so the addresses
    // that blocks keep do not change.
    std::array<Table, 4> tables;
    // Indexed like report.learners. It gets its full size before a block points into it; growing
    // it later could move the tables and leave those pointers dangling.
    std::vector<Table> own; // each learner's confusions
    // A copy of the whole struct would have blocks that still point into the original's tables,
    // which is why the content is passed around by shared pointer.
    QList<Block> blocks;
};

// Works in an order that matters: first the rows of the tables, then fitColumns(), which measures
// those rows, then the blocks, which take the tables' addresses.
std::shared_ptr<const ReportContent> contentOf(const ClassReport& report) {
    auto c = std::make_shared<ReportContent>();
    Table& learners = c->tables[0];
    // The zeros are the shares, replaced by fitColumns() once the rows are in.
    learners = {{{QStringLiteral("Uczeń"), 0},
                 {QStringLiteral("Flagi w pudełkach 4 i 5"), 0, Qt::AlignLeft, true},
                 {QStringLiteral("Odpowiedzi"), 0, Qt::AlignRight},
                 {QStringLiteral("Dobrych"), 0, Qt::AlignRight},
                 {QStringLiteral("Ostatnie ćwiczenie"), 0, Qt::AlignRight}},
                {}};
    for (const LearnerSummary& learner : report.learners) {
        // The number of flags and then their names, as in "2: PORT, STARBOARD".
        const QString known = learner.known.isEmpty()
                                  ? QStringLiteral("—")
                                  : QStringLiteral("%1: %2")
                                        .arg(learner.known.size())
                                        .arg(unbroken(learner.known).join(QStringLiteral(", ")));
        learners.rows.append({unbrokenName(learner.learner), known,
                              QString::number(learner.answers), QString::number(learner.right),
                              dateText(learner.lastPractice)});
    }
    Table& flags = c->tables[1];
    flags = {{{QStringLiteral("Flaga"), 0},
              {QStringLiteral("Złych odpowiedzi, średnio"), 0, Qt::AlignRight},
              {QStringLiteral("Pytanych uczniów"), 0, Qt::AlignRight},
              {QStringLiteral("W pudełku 4 lub 5"), 0, Qt::AlignRight},
              {QStringLiteral("Dobrze"), 0, Qt::AlignRight},
              {QStringLiteral("Źle"), 0, Qt::AlignRight}},
             {}};
    const QLocale polish(QLocale::Polish, QLocale::Poland);
    QStringList unpractised;
    for (const FlagSummary& flag : report.flags) {
        // A flag that no learner was asked about has no share of wrong answers to show; it goes to
        // a list of its own after the table.
        if (flag.learners == 0) {
            unpractised.append(unbrokenName(flag.name));
            continue;
        }
        // wrongShare is a fraction: 0.375 is written as "37,5 %", with the Polish decimal comma.
        // The known count is set against all learners in the report, not only those who were asked
        // about the flag.
        flags.rows.append({unbrokenName(flag.name),
                           polish.toString(100 * flag.wrongShare, 'f', 1) + QStringLiteral(" %"),
                           QString::number(flag.learners),
                           QStringLiteral("%1 z %2").arg(flag.known).arg(report.learners.size()),
                           QString::number(flag.right), QString::number(flag.wrong)});
    }
    Table& pairs = c->tables[2];
    pairs = {{{QStringLiteral("Flagi mylone ze sobą"), 0, Qt::AlignLeft, true},
              {QStringLiteral("Razy"), 0, Qt::AlignRight}},
             {}};
    // Takes the first pairs as they come, so the report has to hand them over with the most
    // frequent first. With fewer than ReportedPairs, mid() gives them all.
    for (const ConfusedPair& pair : report.pairs.mid(0, ReportedPairs))
        pairs.rows.append(
            {QStringLiteral("%1 — %2").arg(pair.first, pair.second), QString::number(pair.count)});
    Table& unreadable = c->tables[3];
    unreadable = {{{QStringLiteral("Plik"), 0, Qt::AlignLeft, true},
                   {QStringLiteral("Powód"), 0, Qt::AlignLeft, true}},
                  {}};
    for (const UnreadableFile& file : report.unreadable)
        unreadable.rows.append({file.file, file.reason});
    // Each learner's own confusions, a page each.
    c->own.resize(report.learners.size());
    for (qsizetype i = 0; i < report.learners.size(); ++i) {
        Table& own = c->own[i];
        own = {{{QStringLiteral("Pokazana flaga"), 0, Qt::AlignLeft, true},
                {QStringLiteral("Wzięta za"), 0, Qt::AlignLeft, true},
                {QStringLiteral("Razy"), 0, Qt::AlignRight}},
               {}};
        // Here the direction counts, the flag shown and the one it was taken for, while the table
        // of pairs joins both directions.
        for (const Confusion& confusion : report.learners[i].confusions)
            own.rows.append({unbrokenName(confusion.shown), unbrokenName(confusion.taken),
                             QString::number(confusion.count)});
    }
    // Has to come after the last row is appended: a cell added later would not be measured.
    for (Table& t : c->tables)
        fitColumns(t);
    for (Table& t : c->own)
        fitColumns(t);

    using Kind = Block::Kind;
    QList<Block>& blocks = c->blocks;
    // Keeps the address of t, so it may be given only the tables inside c, not a local copy. A
    // table of five rows becomes six blocks.
    const auto table = [&](const Table& t) {
        blocks.append({Kind::TableHeader, {}, &t});
        for (int row = 0; row < t.rows.size(); ++row)
            blocks.append({Kind::TableRow, {}, &t, row});
    };
    blocks.append({Kind::Title, QStringLiteral("Raport klasy")});
    QString summary = QStringLiteral("Sporządzony %1. Uczniów: %2.")
                          .arg(dateText(report.date))
                          .arg(report.learners.size());
    if (!report.unreadable.isEmpty())
        summary += QStringLiteral(" Plików, których nie udało się odczytać: %1 (na końcu "
                                  "raportu).")
                       .arg(report.unreadable.size());
    blocks.append({Kind::Paragraph, summary});
    blocks.append({Kind::Heading, QStringLiteral("Uczniowie")});
    // Put down without a check for rows: a report with no learners shows the header alone.
    table(learners);
    // Two cases: copies of one file, which were counted once, and files of differing content under
    // one name, which have a row each. Both strings go into a single arg() call, which fills the
    // two places at once, so a "%2" inside a file's name is not taken for a place to fill.
    for (const SameLearner& same : report.sameLearner) {
        QStringList files = same.files;
        blocks.append(
            {Kind::Paragraph,
             same.copies
                 ? QStringLiteral("Pliki %1 to kopie jednego pliku ucznia %2: liczone raz.")
                       .arg(files.join(QStringLiteral(", ")), same.learner)
                 : QStringLiteral("Uczeń %1 ma kilka plików o różnej treści, każdy w osobnym "
                                  "wierszu: %2.")
                       .arg(same.learner, files.join(QStringLiteral(", ")))});
    }
    blocks.append({Kind::Heading, QStringLiteral("Flagi, od najtrudniejszych")});
    if (flags.rows.isEmpty()) {
        blocks.append({Kind::Paragraph, QStringLiteral("Nikt jeszcze nie odpowiadał.")});
    } else {
        blocks.append(
            {Kind::Paragraph, QStringLiteral("Najpierw flagi z największą częścią złych "
                                             "odpowiedzi, liczoną dla każdego pytanego ucznia "
                                             "osobno i uśrednioną; przy równej części te, o które "
                                             "pytano więcej uczniów.")});
        table(flags);
    }
    // Left out when each flag has been asked about; otherwise one paragraph, in the report's
    // order.
    if (!unpractised.isEmpty()) {
        blocks.append({Kind::Heading, QStringLiteral("Flagi jeszcze nie ćwiczone")});
        blocks.append({Kind::Paragraph, unpractised.join(QStringLiteral(", ")) + QLatin1Char('.')});
    }
    blocks.append({Kind::Heading, QStringLiteral("Najczęstsze pomyłki")});
    if (!pairs.rows.isEmpty())
        blocks.append(
            {Kind::Paragraph, QStringLiteral("Pary flag, które uczniowie brali jedną za drugą (w "
                                             "obie strony), i ile razy.")});
    if (pairs.rows.isEmpty())
        blocks.append({Kind::Paragraph, QStringLiteral("Nikt jeszcze nie pomylił flag.")});
    else
        table(pairs);
    // With 42 pairs the table lists 30 and this line says 12.
    if (report.pairs.size() > ReportedPairs)
        blocks.append({Kind::Paragraph, QStringLiteral("Rzadszych par, niewymienionych tutaj: %1.")
                                            .arg(report.pairs.size() - ReportedPairs)});
    if (!unreadable.rows.isEmpty()) {
        blocks.append({Kind::Heading, QStringLiteral("Pliki, których nie udało się odczytać")});
        table(unreadable);
    }
    // A page for each learner, with their own confusion pairs.
    for (qsizetype i = 0; i < report.learners.size(); ++i) {
        // The break is a block like the others; paginate() turns it into a new page. A learner
        // with many confusions can run over several pages, with the table's header repeated on
        // each.
        blocks.append({Kind::PageBreak});
        blocks.append(
            {Kind::Heading, QStringLiteral("Pomyłki: %1").arg(report.learners[i].learner)});
        if (c->own[i].rows.isEmpty())
            blocks.append({Kind::Paragraph, QStringLiteral("Bez pomyłek.")});
        else
            table(c->own[i]);
    }

    // Becomes a pointer to const here: from now on the content is only read, and several layouts
    // can share it.
    return c;
}

// The report's pages on a device set up already.
struct ReportPages {
    // paginate() reads measures, so measures must be built first. Members are built in the order
    // they are declared below, not in the order of this list. Only the size of the printable area
    // is used; its origin is put at (0, 0), so the margins are not added to the coordinates.
    ReportPages(const QPagedPaintDevice& device, const ReportContent& content)
        : measures(&device,
                   QRectF(QPointF(0, 0),
                          device.pageLayout().paintRectPixels(device.logicalDpiX()).size()))
        , pages(paginate(measures, content.blocks)) {}

    ReportMeasures measures;
    QList<QList<Block>> pages;
};

} // namespace

// Reads the report here and keeps only the content built from it and the date, so the report
// itself need not outlive the call. The functions stored in the document share the content, which
// keeps the blocks' table pointers valid as long as one of them exists. setUp has to be applied to
// a device before the other two, as they take the page size from its layout.
Document makeReportDocument(const ClassReport& report) {
    Document document;
    document.title = QStringLiteral("Raport klasy");
    document.setUp = [](QPagedPaintDevice& device) {
        // fitColumns() assumes this page width and these side margins.
        device.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                         QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter));
    };
    const std::shared_ptr<const ReportContent> content = contentOf(report);
    // Lays out the whole report to count its pages, as the number depends on the device's fonts
    // and resolution.
    document.pageCount = [content](const QPagedPaintDevice& device) {
        return int(ReportPages(device, *content).pages.size());
    };
    const QDate date = report.date;
    document.paint = [content, date](QPagedPaintDevice& device) {
        // Laid out once for all pages, so that the total in the foot matches the pages painted.
        const ReportPages laid(device, *content);
        const ReportMeasures& m = laid.measures;
        const QList<QList<Block>>& pages = laid.pages;
        return paintPages(
            device, int(pages.size()), [&](QPainter& painter, const QRectF&, int index) {
                // Repeats the steps of paginate(), from the top of the page down by each block's
                // height, so the blocks land where they were found to fit.
                qreal y = m.page.top();
                for (const Block& block : pages[index]) {
                    paintBlock(painter, m, block, y);
                    y += block.height;
                }
                painter.setFont(m.small);
                painter.setPen(QColor(90, 90, 90));
                // Fills the strip under m.bottom() that paginate() kept free. index counts from 0,
                // so the first page reads 1.
                painter.drawText(QRectF(m.page.left(), m.bottom(), m.page.width(), m.footHeight),
                                 Qt::AlignHCenter | Qt::AlignBottom,
                                 QStringLiteral("Raport klasy, %1 — strona %2 z %3")
                                     .arg(dateText(date))
                                     .arg(index + 1)
                                     .arg(pages.size()));
            });
    };
    return document;
}

} // namespace learnflag
