#include "bmpfixture.h"
#include "chart.h"
#include "confusionsview.h"
#include "flagcatalogue.h"
#include "flagpictures.h"
#include "learnerdialog.h"
#include "picturefolder.h"
#include "progress.h"
#include "widgettest.h"

#include <QAccessible>
#include <QDialogButtonBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <memory>

using namespace vexilo;
using learnflag::Chart;
using learnflag::ConfusionsView;
using learnflag::FlagPictures;
using learnflag::LearnerDialog;

namespace {

// Each flag's test picture has a colour of its own.
QColor colourOf(int k) {
    return QColor::fromHsv((k - 1) * 11, 255, 230);
}

bool near(QColor a, QColor b, int tolerance = 6) {
    return std::abs(a.red() - b.red()) <= tolerance &&
           std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

// Writes the 32 test pictures, 69 x 48 like the real ones made smaller.
bool writePictures(const QString& dataFolder) {
    if (!QDir(dataFolder).mkpath(QStringLiteral("nato!")))
        return false;
    const PictureFolder folder(dataFolder);
    for (int k = 1; k <= FlagCount; ++k)
        if (!bmpfixture::write(folder.fileFor(entryByNameIndex(k).picturePath()),
                               bmpfixture::makeBmp(69, 48, colourOf(k))))
            return false;
    return true;
}

QString nameOf(int k) {
    return entryByNameIndex(k).displayName();
}

// The colour in the middle of a label's pixmap.
QColor middleOf(const QLabel* label) {
    const QImage image = label->pixmap().toImage();
    return image.isNull() ? QColor() : image.pixelColor(image.width() / 2, image.height() / 2);
}

// Types text as a keyboard does, Polish letters too.
void typeText(QWidget* widget, const QString& text) {
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

} // namespace

// The practice's widgets on the offscreen platform: "Kto ćwiczy?", the
// levels on the chart, "Twoje pomyłki".
class TestPractice : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();

    void learnerDialog_data();
    void learnerDialog();
    void learnerOrder();
    void chartLevels_data();
    void chartLevels();
    void levelsReadWithTheFlag();
    void confusions();
    void noConfusions();

private:
    QTemporaryDir m_data;
    std::unique_ptr<FlagPictures> m_pictures;
};

void TestPractice::initTestCase() {
    widgettest::initPlatform();
    QVERIFY(m_data.isValid());
    QVERIFY(writePictures(m_data.path()));
    m_pictures = std::make_unique<FlagPictures>(PictureFolder(m_data.path()));
    QCOMPARE(m_pictures->unreadableCount(), 0);
}

// What the user does in the dialog, then Enter on what has the focus.
enum class Step { Nothing, Type, SelectRow };

void TestPractice::learnerDialog_data() {
    QTest::addColumn<QStringList>("known");
    QTest::addColumn<QString>("last");
    QTest::addColumn<Step>("step");
    QTest::addColumn<QString>("typed");   // or the row selected, for SelectRow
    QTest::addColumn<QString>("focused"); // the widget with the focus before the step
    QTest::addColumn<QString>("chosen");  // empty: OK is off and Enter chooses nobody

    const QStringList three = {QStringLiteral("Ala"), QStringLiteral("Bartek"),
                               QString::fromUtf8("Łucja")};
    QTest::newRow("the last learner, Enter alone")
        << three << QStringLiteral("Bartek") << Step::Nothing << QString()
        << QStringLiteral("learnerList") << QStringLiteral("Bartek");
    QTest::newRow("nobody yet: the field")
        << QStringList() << QString() << Step::Nothing << QString()
        << QStringLiteral("newNameField") << QString();
    QTest::newRow("nobody yet, a name typed")
        << QStringList() << QString() << Step::Type << QString::fromUtf8("Zoś / 2.b")
        << QStringLiteral("newNameField") << QString::fromUtf8("Zoś / 2.b");
    QTest::newRow("last learner gone: nobody proposed")
        << three << QStringLiteral("Ola") << Step::Nothing << QString()
        << QStringLiteral("newNameField") << QString();
    QTest::newRow("a new name instead of the last")
        << three << QStringLiteral("Ala") << Step::Type << QStringLiteral("Celina")
        << QStringLiteral("learnerList") << QStringLiteral("Celina");
    QTest::newRow("a known name typed with blanks")
        << three << QString() << Step::Type << QStringLiteral("  Ala ")
        << QStringLiteral("newNameField") << QStringLiteral("Ala");
    QTest::newRow("blanks only") << three << QString() << Step::Type << QStringLiteral("   ")
                                 << QStringLiteral("newNameField") << QString();
    QTest::newRow("another learner selected")
        << three << QStringLiteral("Ala") << Step::SelectRow << QStringLiteral("2")
        << QStringLiteral("learnerList") << QString::fromUtf8("Łucja");
}

void TestPractice::learnerDialog() {
    QFETCH(QStringList, known);
    QFETCH(QString, last);
    QFETCH(Step, step);
    QFETCH(QString, typed);
    QFETCH(QString, focused);
    QFETCH(QString, chosen);

    LearnerDialog dialog(known, last, 30);
    QCOMPARE(dialog.windowTitle(), QString::fromUtf8("Kto ćwiczy?"));
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    QCOMPARE(QApplication::focusWidget()->objectName(), focused);
    QCOMPARE(dialog.lengthBox()->value(), 30);
    QCOMPARE(dialog.learnerList()->isVisible(), !known.isEmpty());

    if (step == Step::Type) {
        dialog.newNameField()->setFocus();
        typeText(dialog.newNameField(), typed);
        // A name typed leaves nobody selected in the list.
        if (!typed.trimmed().isEmpty())
            QVERIFY(dialog.learnerList()->selectedItems().isEmpty());
    } else if (step == Step::SelectRow) {
        dialog.learnerList()->setFocus();
        QTest::keyClick(dialog.learnerList(), Qt::Key_End);
        QCOMPARE(dialog.learnerList()->currentRow(), typed.toInt());
    }

    QPushButton* ok = dialog.buttons()->button(QDialogButtonBox::Ok);
    QCOMPARE(ok->text(), QString::fromUtf8("Ćwicz"));
    QCOMPARE(ok->isEnabled(), !chosen.isEmpty());
    QCOMPARE(dialog.learner(), chosen);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(dialog.isVisible(), chosen.isEmpty());
    if (!chosen.isEmpty()) {
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.learner(), chosen);
    }
}

void TestPractice::learnerOrder() {
    // In Polish order, whatever the case; the length kept within its range.
    LearnerDialog dialog({QStringLiteral("Zosia"), QString::fromUtf8("Łucja"),
                          QStringLiteral("lena"), QStringLiteral("Ala")},
                         QString::fromUtf8("Łucja"), 1000);
    QStringList listed;
    for (int row = 0; row < dialog.learnerList()->count(); ++row)
        listed.append(dialog.learnerList()->item(row)->text());
    QCOMPARE(listed, (QStringList{QStringLiteral("Ala"), QStringLiteral("lena"),
                                  QString::fromUtf8("Łucja"), QStringLiteral("Zosia")}));
    QCOMPARE(dialog.learnerList()->currentRow(), 2);
    QCOMPARE(dialog.seriesLength(), learnflag::MaxSeriesLength);
    // A newly typed name is taken as typed, blanks around it aside.
    dialog.newNameField()->setText(QStringLiteral("x"));
    QTest::keyClicks(dialog.newNameField(), QStringLiteral(" Ania "));
    QCOMPARE(dialog.learner(), QStringLiteral("x Ania"));
}

void TestPractice::chartLevels_data() {
    QTest::addColumn<int>("level");
    QTest::addColumn<bool>("namesHidden");
    for (int level = 0; level <= Chart::MaxLevel; ++level) {
        QTest::addRow("level %d", level) << level << false;
        QTest::addRow("level %d, names hidden", level) << level << true;
    }
}

void TestPractice::chartLevels() {
    QFETCH(int, level);
    QFETCH(bool, namesHidden);
    // The mark under a flag has as many steps filled as its level; hiding
    // the names hides no mark.
    Chart chart(*m_pictures);
    chart.resize(chart.sizeHint());
    const int plainHeight = chart.heightForWidth(chart.width());
    QVERIFY(chart.markRect(5).isEmpty());
    QList<int> levels(FlagCount, 0);
    levels[4] = level;
    levels[5] = Chart::MaxLevel - level;
    chart.setLevels(levels);
    chart.setNamesHidden(namesHidden);
    QVERIFY(chart.heightForWidth(chart.width()) > plainHeight); // room for the marks
    QCOMPARE(chart.level(5), level);

    const QRect mark = chart.markRect(5);
    QVERIFY(!mark.isEmpty());
    QVERIFY(!mark.intersects(chart.pictureRect(5)));
    QVERIFY(chart.cellRect(5).contains(mark));
    QImage shot(chart.size(), QImage::Format_RGB32);
    chart.render(&shot);
    const QColor filled = chart.palette().color(QPalette::Highlight);
    // The bottom row of each step, inside its outline.
    auto stepsFilled = [&](const QRect& at) {
        int count = 0;
        const int steps = Chart::MaxLevel;
        const int stepWidth = (at.width() + 2) / steps;
        for (int s = 0; s < steps; ++s)
            if (near(
                    shot.pixelColor(at.left() + s * stepWidth + stepWidth / 2 - 1, at.bottom() - 1),
                    filled))
                ++count;
        return count;
    };
    QCOMPARE(stepsFilled(mark), level);
    QCOMPARE(stepsFilled(chart.markRect(6)), Chart::MaxLevel - level);

    // No levels: no marks, and the chart as high as before.
    chart.setLevels({});
    QVERIFY(chart.markRect(5).isEmpty());
    QCOMPARE(chart.heightForWidth(chart.width()), plainHeight);
}

void TestPractice::levelsReadWithTheFlag() {
    Chart chart(*m_pictures);
    chart.resize(chart.sizeHint());
    chart.show();
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(&chart);
    QVERIFY(list);
    const int port = learnflag::placeOfFlag(QStringLiteral("PORT"));
    QVERIFY(port > 0);
    QCOMPARE(list->child(port - 1)->text(QAccessible::Name), QStringLiteral("PORT"));
    QList<int> levels(FlagCount, 0);
    levels[port - 1] = 3;
    chart.setLevels(levels);
    QCOMPARE(list->child(port - 1)->text(QAccessible::Name), QStringLiteral("PORT, poziom 3 z 5"));
    QCOMPARE(list->child(0)->text(QAccessible::Name),
             QStringLiteral("%1, poziom 0 z 5").arg(nameOf(1)));
    // Hidden names give no name away, and keep the level.
    chart.setNamesHidden(true);
    QCOMPARE(list->child(port - 1)->text(QAccessible::Name),
             QStringLiteral("Flaga %1, poziom 3 z 5").arg(port));
    // Out of range: kept within the five steps.
    levels[port - 1] = 9;
    chart.setLevels(levels);
    QCOMPARE(chart.level(port), Chart::MaxLevel);
}

void TestPractice::confusions() {
    // As the learner's file holds them.
    learnflag::Progress progress;
    progress.learner = QString::fromUtf8("Łucja");
    progress.flags[nameOf(20)].confusions[nameOf(3)] = 1;
    progress.flags[nameOf(7)].confusions[nameOf(8)] = 4;
    progress.flags[nameOf(3)].confusions[nameOf(20)] = 2;
    progress.flags[nameOf(1)].confusions[nameOf(11)] = 2;
    ConfusionsView view(progress.learner, learnflag::confusionsOf(progress), *m_pictures);
    QCOMPARE(view.windowTitle(), QString::fromUtf8("Twoje pomyłki – Łucja"));
    view.show();
    QVERIFY(QTest::qWaitForWindowActive(&view));
    // The most frequent first; equal ones in the chart's order.
    QTreeWidget* table = view.table();
    QCOMPARE(table->topLevelItemCount(), 4);
    const QList<QStringList> rows = {
        {nameOf(7), nameOf(8), QStringLiteral("4")},
        {nameOf(1), nameOf(11), QStringLiteral("2")},
        {nameOf(3), nameOf(20), QStringLiteral("2")},
        {nameOf(20), nameOf(3), QStringLiteral("1")},
    };
    for (int row = 0; row < rows.size(); ++row) {
        QTreeWidgetItem* item = table->topLevelItem(row);
        QCOMPARE((QStringList{item->text(0), item->text(1), item->text(2)}), rows.at(row));
    }
    // The first pair shows at once; the keyboard goes down the list, and
    // each pair shows its two flags side by side with their names.
    QCOMPARE(QApplication::focusWidget(), table);
    const int places[][2] = {{7, 8}, {1, 11}, {3, 20}, {20, 3}};
    for (int row = 0; row < 4; ++row) {
        if (row > 0)
            QTest::keyClick(table, Qt::Key_Down);
        QCOMPARE(view.shownName()->text(), nameOf(places[row][0]));
        QCOMPARE(view.takenName()->text(), nameOf(places[row][1]));
        QVERIFY(near(middleOf(view.shownPicture()), colourOf(places[row][0])));
        QVERIFY(near(middleOf(view.takenPicture()), colourOf(places[row][1])));
        QVERIFY(view.shownPicture()->pixmap().width() >= 200); // large enough to compare
        QCOMPARE(view.shownPicture()->accessibleName(), nameOf(places[row][0]));
        QVERIFY(view.shownPicture()->geometry().right() < view.takenPicture()->geometry().left());
    }
}

void TestPractice::noConfusions() {
    ConfusionsView view(QStringLiteral("Ala"), {}, *m_pictures);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QVERIFY(!view.table()->isVisible());
    const QList<QLabel*> labels = view.findChildren<QLabel*>();
    QVERIFY(std::any_of(labels.begin(), labels.end(), [](QLabel* label) {
        return label->isVisible() && label->text().contains(QString::fromUtf8("nie pomylił"));
    }));
}

QTEST_MAIN(TestPractice)
#include "test_practice.moc"
