#include "badpictures.h"
#include "chart.h"
#include "chartpage.h"
#include "chartview.h"
#include "learnflagtest.h"

#include <QAccessible>
#include <QAction>
#include <QLabel>
#include <QPdfWriter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

using namespace vexilo;
using namespace learnflagtest;
using learnflag::Chart;
using widgettest::colourOf;
using widgettest::EventLog;
using widgettest::near;
using widgettest::writePictures;

// learnflag's chart on the offscreen platform: the flags in their order and
// groups, reflow, zoom, sharp pictures, hidden names, keys, accessibility
// and bad pictures.
class TestChartView : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();

    void chartOrder();
    void groups_data();
    void groups();
    void reflow_data();
    void reflow();
    void zoom();
    void sharpPictures();
    void hideAndReveal();
    void keys_data();
    void keys();
    void accessibleTree();
    void badPictures();

private:
    QTemporaryDir m_data;
};

void TestChartView::initTestCase() {
    QVERIFY(learnflagtest::setUp(m_data));
}

void TestChartView::chartOrder() {
    Program program(m_data.path());
    QVERIFY(program.start());
    // nameflag's answer buttons: numerals, substitutes, special flags.
    const QStringList expected = {
        "1 (ONE)",          "2 (TWO)",     "3 (THREE)",      "4 (FOUR)",
        "5 (FIVE)",         "6 (SIX)",     "7 (SEVEN)",      "8 (EIGHT)",
        "9 (NINE)",         "0 (ZERO)",    "1 ZASTĘPCZA",    "2 ZASTĘPCZA",
        "3 ZASTĘPCZA",      "4 ZASTĘPCZA", "CODE or ANSWER", "SCREEN",
        "CORPEN",           "DESIGNATION", "DIVISION",       "EMERGENCY",
        "GROUP / FLOTILLA", "FORMATION",   "INTERROGATIVE",  "NEGATIVE",
        "PREPARATIVE",      "PORT",        "SPEED",          "SQUADRON",
        "STARBOARD",        "STATION",     "SUBDIVISION",    "TURN"};
    QCOMPARE(program.shownNames(), expected);
    // Each place shows its own flag's picture.
    const QImage shot = program.chart()->grab().toImage();
    const qreal ratio = shot.devicePixelRatio();
    for (int k = 1; k <= FlagCount; ++k) {
        const QPoint centre = program.chart()->pictureRect(k).center();
        QVERIFY2(near(shot.pixelColor((QPointF(centre) * ratio).toPoint()), colourOf(k), 2),
                 qPrintable(QString::number(k)));
    }
}

void TestChartView::groups_data() {
    QTest::addColumn<int>("group");
    QTest::addColumn<QString>("heading");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("last");
    QTest::newRow("numerals") << 0 << "Proporce cyfrowe" << 1 << 10;
    QTest::newRow("substitutes") << 1 << QString::fromUtf8("Proporce zastępcze") << 11 << 14;
    QTest::newRow("special flags") << 2 << "Flagi specjalne" << 15 << 32;
}

void TestChartView::groups() {
    QFETCH(int, group);
    QFETCH(QString, heading);
    QFETCH(int, first);
    QFETCH(int, last);
    Program program(m_data.path());
    QVERIFY(program.start());
    Chart* chart = program.chart();
    QCOMPARE(QString::fromUtf16(learnflag::ChartGroups.at(group).heading), heading);
    // The group's flags lie under its heading and above the next one; its
    // first flag starts a row at the heading's left.
    const QRect top = chart->headingRect(group);
    const int bottom = group < 2 ? chart->headingRect(group + 1).top() : chart->height();
    for (int k = first; k <= last; ++k) {
        QVERIFY(chart->cellRect(k).top() > top.bottom());
        QVERIFY(chart->cellRect(k).bottom() < bottom);
    }
    QCOMPARE(chart->cellRect(first).left(), top.left());
    // The heading is a label of its own in its place, over the chart.
    auto* view = qobject_cast<learnflag::ChartView*>(program.mainWindow.scrollArea()->widget());
    QVERIFY(view);
    QCOMPARE(view->chart(), chart);
    QLabel* label = view->heading(group);
    QCOMPARE(label->text(), heading);
    QVERIFY(label->isVisible());
    QCOMPARE(QRect(chart->mapFrom(view, label->pos()), label->size()), top);
    QVERIFY(label->font().bold());
    QVERIFY(label->font().pointSizeF() > chart->font().pointSizeF());
    // The heading is drawn: something dark at its left.
    const QImage shot = view->grab(QRect(chart->mapTo(view, top.topLeft()), top.size())).toImage();
    bool ink = false;
    for (int x = 0; x < shot.width() / 2 && !ink; ++x)
        for (int y = 0; y < shot.height() && !ink; ++y)
            ink = shot.pixelColor(x, y).lightness() < 128;
    QVERIFY(ink);
}

void TestChartView::reflow_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("horizontalScroll");
    QTest::newRow("wide") << 1400 << false;
    QTest::newRow("normal") << 1000 << false;
    QTest::newRow("narrow") << 500 << false;
    QTest::newRow("narrower than one flag") << 120 << true;
}

void TestChartView::reflow() {
    QFETCH(int, width);
    QFETCH(bool, horizontalScroll);
    Program program(m_data.path());
    QVERIFY(program.start(QSize(width, 600)));
    Chart* chart = program.chart();
    QScrollArea* area = program.mainWindow.scrollArea();
    QTRY_COMPARE(chart->width() > area->viewport()->width(), horizontalScroll);
    if (!horizontalScroll)
        QCOMPARE(chart->width(), area->viewport()->width());
    // Every flag inside the chart, none overlapping the next, in rows read
    // left to right and top to bottom, as many to a row as fit.
    const int columns = chart->columns();
    QVERIFY(columns >= 1);
    int widest = 0;
    for (int k = 1; k <= FlagCount; ++k) {
        const QRect cell = chart->cellRect(k);
        QVERIFY(chart->rect().contains(cell));
        widest = std::max(widest, cell.right());
        if (k > 1) {
            const QRect before = chart->cellRect(k - 1);
            QVERIFY(cell.top() > before.bottom() ||
                    (cell.top() == before.top() && cell.left() > before.right()));
        }
    }
    QCOMPARE(chart->cellRect(columns).top(), chart->cellRect(1).top()); // a full first row
    if (columns < 10)
        QVERIFY(chart->cellRect(columns + 1).top() > chart->cellRect(1).bottom());
    if (columns > 1 && columns < 10) {
        // Another column would not have fitted.
        const int step = chart->cellRect(2).left() - chart->cellRect(1).left();
        QVERIFY(widest + step >= chart->width() - 12);
    }
    // The whole chart can be scrolled to: it is as high as its rows.
    QCOMPARE(chart->height(), chart->heightForWidth(chart->width()));
    QVERIFY(chart->cellRect(32).bottom() < chart->height());

    // Resizing the window reflows the rows.
    const int before = columns;
    program.mainWindow.resize(width + 400, 600);
    QTRY_VERIFY(chart->columns() > before || before >= 8);
}

void TestChartView::zoom() {
    EventLog log;
    Program program(m_data.path());
    QVERIFY(program.start());
    Chart* chart = program.chart();
    QCOMPARE(chart->zoom(), 100);
    const int normal = chart->pictureRect(1).width();
    QCOMPARE(normal, learnflag::NormalPictureWidth);
    // The pictures keep their files' proportions (69 x 48).
    QCOMPARE(chart->pictureRect(1).height(), qRound(normal * 48.0 / 69));

    QTest::keyClick(chart, Qt::Key_Plus, Qt::ControlModifier);
    QCOMPARE(chart->zoom(), 125);
    QCOMPARE(chart->pictureRect(1).width(), qRound(normal * 1.25));
    QTest::keyClick(chart, Qt::Key_Equal, Qt::ControlModifier);
    QCOMPARE(chart->zoom(), 150);
    QTest::keyClick(chart, Qt::Key_0, Qt::ControlModifier);
    QCOMPARE(chart->zoom(), 100);
    QCOMPARE(chart->pictureRect(1).width(), normal);
    QTest::keyClick(chart, Qt::Key_Minus, Qt::ControlModifier);
    QCOMPARE(chart->zoom(), 80);
    QCOMPARE(chart->pictureRect(1).width(), qRound(normal * 0.8));

    // Down to the smallest step and up to the largest, where the action
    // that would go further is off.
    for (int i = 0; i < 12; ++i)
        QTest::keyClick(chart, Qt::Key_Minus, Qt::ControlModifier);
    QCOMPARE(chart->zoom(), 50);
    QVERIFY(!program.action("zoomOutAction")->isEnabled());
    QVERIFY(program.action("zoomInAction")->isEnabled());
    for (int i = 0; i < 12; ++i)
        program.action("zoomInAction")->trigger();
    QCOMPARE(chart->zoom(), 300);
    QCOMPARE(chart->pictureRect(1).width(), normal * 3);
    QVERIFY(!program.action("zoomInAction")->isEnabled());
    // The picture as drawn is stretched to its new size.
    QCOMPARE(chart->shownPicture(1).deviceIndependentSize().toSize(), chart->pictureRect(1).size());
    QTRY_VERIFY(program.mainWindow.scrollArea()->verticalScrollBar()->maximum() > 0);

    QCOMPARE(log.lines.filter(QStringLiteral("zoom ")),
             (QStringList{"zoom 125", "zoom 150", "zoom 100", "zoom 80", "zoom 67", "zoom 50",
                          "zoom 67", "zoom 80", "zoom 100", "zoom 125", "zoom 150", "zoom 200",
                          "zoom 250", "zoom 300"}));
}

void TestChartView::sharpPictures() {
    // At scale 2 or 1.5 (test_learnflag_scaled..., through
    // VEXILO_TEST_SCALE_FACTOR) the pictures are stretched to that many
    // times their size in pixels; at 1 to their size.
    Program program(m_data.path());
    QVERIFY(program.start());
    Chart* chart = program.chart();
    const qreal ratio = chart->devicePixelRatioF();
    QCOMPARE(ratio, qEnvironmentVariable("QT_SCALE_FACTOR").toDouble());
    for (int k : {1, 11, 32}) {
        const QPixmap shown = chart->shownPicture(k);
        QCOMPARE(shown.devicePixelRatio(), ratio);
        QCOMPARE(shown.size(), (QSizeF(chart->pictureRect(k).size()) * ratio).toSize());
    }
    // Drawn pixel for pixel: the picture's colour right up to its edges.
    const QImage shot = chart->grab().toImage();
    const QRect picture = chart->pictureRect(5);
    const QRect inDevice((QPointF(picture.topLeft()) * ratio).toPoint(),
                         chart->shownPicture(5).size());
    QVERIFY(widgettest::allPixels(shot.copy(inDevice), colourOf(5).rgb()));
}

void TestChartView::hideAndReveal() {
    EventLog log;
    Program program(m_data.path());
    QVERIFY(program.start());
    Chart* chart = program.chart();
    QCOMPARE(program.shownNames(), allNames());
    // A click selects a flag but reveals nothing while the names show.
    program.click(7);
    QCOMPARE(chart->selected(), 7);
    QCOMPARE(program.shownNames(), allNames());

    QTest::keyClick(&program.mainWindow, Qt::Key_H, Qt::ControlModifier);
    QVERIFY(program.action("hideNamesAction")->isChecked());
    QVERIFY(chart->namesHidden());
    QCOMPARE(program.shownNames(), QStringList(FlagCount, QStringLiteral("?")));

    // By mouse: a click reveals, a second one conceals.
    program.click(5);
    QCOMPARE(chart->selected(), 5);
    QCOMPARE(chart->shownName(5), QStringLiteral("5 (FIVE)"));
    QCOMPARE(program.shownNames().count(QStringLiteral("?")), FlagCount - 1);
    program.click(20);
    QCOMPARE(chart->shownName(20), QStringLiteral("EMERGENCY"));
    program.click(5);
    QCOMPARE(chart->shownName(5), QStringLiteral("?"));
    // By keys: Enter and Space on the selected flag.
    QTest::keyClick(chart, Qt::Key_Right);
    QCOMPARE(chart->selected(), 6);
    QTest::keyClick(chart, Qt::Key_Return);
    QCOMPARE(chart->shownName(6), QStringLiteral("6 (SIX)"));
    QTest::keyClick(chart, Qt::Key_Space);
    QCOMPARE(chart->shownName(6), QStringLiteral("?"));
    QTest::keyClick(chart, Qt::Key_Enter, Qt::KeypadModifier);
    QCOMPARE(chart->shownName(6), QStringLiteral("6 (SIX)"));
    // A click beside the flags changes nothing.
    QTest::mouseClick(chart, Qt::LeftButton, {}, QPoint(2, 2));
    QCOMPARE(chart->selected(), 6);

    // What is drawn under a hidden flag is not its name: the strip under
    // flag 5 now looks the same as under every other hidden flag.
    const QImage shot = chart->grab().toImage();
    QCOMPARE(shot.copy(chart->nameRect(5)), shot.copy(chart->nameRect(4)));
    QVERIFY(shot.copy(chart->nameRect(20)) != shot.copy(chart->nameRect(4)));

    // Showing the names and hiding them again leaves nothing revealed.
    QTest::keyClick(&program.mainWindow, Qt::Key_H, Qt::ControlModifier);
    QCOMPARE(program.shownNames(), allNames());
    program.action("hideNamesAction")->trigger();
    QCOMPARE(program.shownNames(), QStringList(FlagCount, QStringLiteral("?")));

    QCOMPARE(log.lines.mid(1),
             (QStringList{"names hidden", "reveal 5", "reveal 20", "conceal 5", "reveal 6",
                          "conceal 6", "reveal 6", "names shown", "names hidden"}));
}

void TestChartView::keys_data() {
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("to"); // 0: the flag under "from", in the next row
    QTest::newRow("right") << 1 << int(Qt::Key_Right) << 2;
    QTest::newRow("right into the next group") << 10 << int(Qt::Key_Right) << 11;
    QTest::newRow("right at the end") << 32 << int(Qt::Key_Right) << 32;
    QTest::newRow("left") << 15 << int(Qt::Key_Left) << 14;
    QTest::newRow("left at the start") << 1 << int(Qt::Key_Left) << 1;
    QTest::newRow("home") << 20 << int(Qt::Key_Home) << 1;
    QTest::newRow("end") << 3 << int(Qt::Key_End) << 32;
    QTest::newRow("down") << 15 << int(Qt::Key_Down) << 0;
    QTest::newRow("down at the end") << 32 << int(Qt::Key_Down) << 32;
    QTest::newRow("up at the start") << 2 << int(Qt::Key_Up) << 2;
}

void TestChartView::keys() {
    QFETCH(int, from);
    QFETCH(int, key);
    QFETCH(int, to);
    Program program(m_data.path());
    QVERIFY(program.start(QSize(700, 400))); // a few columns, more rows than fit
    Chart* chart = program.chart();
    const int columns = chart->columns();
    QVERIFY(columns >= 2 && columns < 10);
    if (to == 0)
        to = from + columns; // special flags: a full row below
    chart->setSelected(from);
    QTest::keyClick(chart, Qt::Key(key));
    QCOMPARE(chart->selected(), to);
    // Up goes back where down came from.
    if (key == Qt::Key_Down && to != from) {
        QTest::keyClick(chart, Qt::Key_Up);
        QCOMPARE(chart->selected(), from);
        QTest::keyClick(chart, Qt::Key_Down);
    }
    // The selected flag is scrolled into view and framed.
    const QWidget* viewport = program.mainWindow.scrollArea()->viewport();
    const QRect seen(chart->mapFrom(viewport, QPoint(0, 0)), viewport->size());
    QTRY_VERIFY(seen.contains(chart->cellRect(to)));
    const QImage shot = chart->grab().toImage();
    const QRect frame = chart->cellRect(to).adjusted(-3, -3, 3, 3);
    QCOMPARE(shot.pixelColor(frame.left(), frame.center().y()),
             chart->palette().color(QPalette::Highlight));
}

void TestChartView::accessibleTree() {
    Program program(m_data.path());
    QVERIFY(program.start());
    Chart* chart = program.chart();
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(chart);
    QVERIFY(list);
    QCOMPARE(list->role(), QAccessible::List);
    QCOMPARE(list->childCount(), FlagCount);
    auto names = [list] {
        QStringList n;
        for (int i = 0; i < list->childCount(); ++i)
            n.append(list->child(i)->text(QAccessible::Name));
        return n;
    };
    for (int i = 0; i < FlagCount; ++i) {
        QAccessibleInterface* item = list->child(i);
        QCOMPARE(item->role(), QAccessible::ListItem);
        QCOMPARE(item->parent(), list);
        QCOMPARE(list->indexOfChild(item), i);
        QCOMPARE(list->child(i), item); // the same object every time
        QCOMPARE(item->rect().size(), chart->cellRect(i + 1).size());
        QCOMPARE(list->childAt(item->rect().center().x(), item->rect().center().y()), item);
    }
    QCOMPARE(names(), allNames());
    // The headings are not among the items: they are labels beside the
    // list, before it, with the headings' names.
    for (const auto& group : learnflag::ChartGroups)
        QVERIFY(!names().contains(QString::fromUtf16(group.heading)));
    QAccessibleInterface* around = list->parent();
    QVERIFY(around);
    QStringList beside;
    for (int i = 0; i < around->childCount(); ++i) {
        QAccessibleInterface* sibling = around->child(i);
        if (sibling == list)
            break;
        QCOMPARE(sibling->role(), QAccessible::StaticText);
        QCOMPARE(sibling->parent(), around);
        QCOMPARE(list->indexOfChild(sibling), -1);
        QVERIFY(!sibling->state().invisible);
        beside.append(sibling->text(QAccessible::Name));
    }
    QStringList headings;
    for (const auto& group : learnflag::ChartGroups)
        headings.append(QString::fromUtf16(group.heading));
    QCOMPARE(beside, headings);

    // The selected item, focused with the chart.
    chart->setSelected(3);
    QVERIFY(list->child(2)->state().selected);
    QVERIFY(list->child(2)->state().focused);
    QVERIFY(!list->child(3)->state().selected);
    QCOMPARE(list->focusChild(), list->child(2));

    // Hidden names: "Flaga N", and nothing else about an item names it.
    program.action("hideNamesAction")->trigger();
    QStringList hidden;
    for (int k = 1; k <= FlagCount; ++k)
        hidden.append(QStringLiteral("Flaga %1").arg(k));
    QCOMPARE(names(), hidden);
    const QStringList flagNames = allNames();
    for (QAccessibleInterface* iface : {list, list->child(4)}) {
        for (QAccessible::Text t : {QAccessible::Name, QAccessible::Description, QAccessible::Value,
                                    QAccessible::Help, QAccessible::Accelerator})
            for (const QString& name : flagNames)
                QVERIFY2(!iface->text(t).contains(name), qPrintable(name));
    }
    QVERIFY(chart->toolTip().isEmpty());

    // Pressing an item reveals its name, as a click does.
    QAccessibleActionInterface* press = list->child(4)->actionInterface();
    QVERIFY(press);
    press->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(chart->selected(), 5);
    QCOMPARE(list->child(4)->text(QAccessible::Name), QStringLiteral("5 (FIVE)"));
    QCOMPARE(list->child(5)->text(QAccessible::Name), QStringLiteral("Flaga 6"));
}

void TestChartView::badPictures() {
    QTemporaryDir data;
    QVERIFY(writePictures(data.path()));
    // Bad files of every kind in some places: malformed bitmaps, a missing
    // file, a folder, links, a named pipe, a device. (Not the file without
    // read permission: it can be read where the tests run as root.)
    QList<corpus::Entry> bad;
    int malformed = 0;
    for (const corpus::Entry& entry : corpus::entries()) {
        if (entry.valid() || entry.kind == corpus::Kind::Unreadable)
            continue;
        if (entry.kind == corpus::Kind::File && ++malformed > 3)
            continue;
        bad.append(entry);
    }
    QVERIFY(bad.size() >= 8);
    const QList<int> places = {2, 5, 11, 14, 15, 20, 24, 28, 31, 32};
    QVERIFY(bad.size() <= places.size());
    const PictureFolder folder(data.path());
    QList<int> badPlaces;
    for (int i = 0; i < bad.size(); ++i) {
        const int k = places.at(i);
        corpus::Entry entry = bad.at(i);
        entry.name = QFileInfo(folder.fileFor(entryByNameIndex(k).picturePath())).fileName();
        QVERIFY(QFile::remove(natoFolder(data.path()) + QLatin1Char('/') + entry.name));
        QString error;
        if (!corpus::create(entry, natoFolder(data.path()), &error))
            QSKIP(qPrintable(error));
        badPlaces.append(k);
    }

    EventLog log;
    Program program(data.path());
    QVERIFY(program.start());
    QCOMPARE(log.lines.first(), QStringLiteral("chart pictures=32 unreadable=%1").arg(bad.size()));
    QLabel* problem = program.mainWindow.pictureProblem();
    QVERIFY(problem);
    QVERIFY(problem->isVisible());
    QCOMPARE(problem->text(), QStringLiteral("Nie udało się odczytać %1 z 32 plików z folderu %2")
                                  .arg(bad.size())
                                  .arg(natoFolder(data.path())));
    // Its tool tip: each file's reason, in Polish, in the order of the chart.
    const QStringList reasons = problem->toolTip().split(QLatin1Char('\n'));
    QCOMPARE(reasons.size(), bad.size());
    for (int i = 0; i < bad.size(); ++i) {
        const QString start =
            QString::fromUtf8("Nie można wczytać obrazu „%1”: ")
                .arg(folder.fileFor(entryByNameIndex(badPlaces[i]).picturePath()));
        QVERIFY2(reasons[i].startsWith(start) && reasons[i].contains(bad[i].reason),
                 qPrintable(reasons[i]));
    }

    Chart* chart = program.chart();
    const QImage shot = chart->grab().toImage();
    for (int k = 1; k <= FlagCount; ++k) {
        const bool empty = badPlaces.contains(k);
        QCOMPARE(chart->shownPicture(k).isNull(), empty);
        QCOMPARE(chart->pictures().at(k).readable(), !empty);
        // An empty frame: no picture colour inside, its name still under it.
        QCOMPARE(
            near(shot.pixelColor(chart->pictureRect(k).topLeft() + QPoint(3, 3)), colourOf(k), 2),
            !empty);
        QCOMPARE(chart->shownName(k), entryByNameIndex(k).displayName());
    }

    // The page still has every name and, in the empty frames, the files'
    // names.
    QTemporaryDir out;
    const QString file = out.filePath(QStringLiteral("druk.pdf"));
    {
        QPdfWriter writer(file);
        learnflag::setUpChartPage(writer);
        QVERIFY(program.mainWindow.printOn(writer));
    }
    QCOMPARE(log.lines.last(), QStringLiteral("printed"));
    const QString text =
        run(QStringLiteral("pdftotext"), {file, QStringLiteral("-")}).value_or(QString());
    for (const QString& name : allNames())
        QVERIFY2(text.contains(name), qPrintable(name));
    for (int k : badPlaces)
        QVERIFY2(text.contains(chart->pictures().at(k).fileName()), qPrintable(text));
}

QTEST_MAIN(TestChartView)
#include "test_chartview.moc"
