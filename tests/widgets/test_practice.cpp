#include "bmpfixture.h"
#include "chart.h"
#include "chartpictures.h"
#include "confusionsview.h"
#include "flagcatalogue.h"
#include "flagpictures.h"
#include "learnerdialog.h"
#include "learnerstore.h"
#include "likeness.h"
#include "mainwindow.h"
#include "picturefolder.h"
#include "progress.h"
#include "randomsource.h"
#include "serieswindow.h"
#include "verdict.h"
#include "widgettest.h"

#include <QAccessible>
#include <QAction>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLockFile>
#include <QMessageBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QSet>
#include <QSettings>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include <cmath>

#include <memory>

using namespace vexilo;
using learnflag::Chart;
using learnflag::ConfusionsView;
using learnflag::FlagPictures;
using learnflag::LearnerDialog;
using learnflag::LearnerStore;
using learnflag::Progress;
using learnflag::Question;
using learnflag::SeriesWindow;
using widgettest::BoxCloser;
using widgettest::colourOf;
using widgettest::EventLog;
using widgettest::near;
using widgettest::writePictures;

namespace {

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

// A series window on a store of the test's own.
struct Series {
    Series(const FlagPictures& pictures, const learnflag::Likeness& likeness, const QString& folder)
        : store(folder)
        , window(pictures, likeness, store, std::make_unique<StdRandomSource>()) {}
    bool start(int length, const QString& learner = QStringLiteral("Ala")) {
        const LearnerStore::Result read = store.load(learner);
        if (!read.ok())
            return false;
        window.start(read.progress, length);
        window.show();
        window.activateWindow();
        if (!QTest::qWaitForWindowActive(&window))
            return false;
        passNew();
        return true;
    }
    // Gives the learner the flags 1..count, due today.
    void seedDue(int count, const QString& learner = QStringLiteral("Ala")) {
        for (int k = 1; k <= count; ++k)
            store.recordAnswer(learner, {k, k}, QDate::currentDate().addDays(-5));
    }
    // Goes on past the new flags shown, to a question or the end.
    void passNew() {
        while (window.showingNew())
            key(Qt::Key_Return);
    }
    // Goes on with a key, to the next question or the end.
    void goOn(int k = Qt::Key_Return) {
        key(k);
        passNew();
    }
    const Question& question() const { return window.question(); }
    int number() const { return window.series().questionNumber(); }
    // The index of a wrong choice of the question on screen.
    int wrongIndex() const { return (question().rightIndex + 1) % 4; }
    Progress stored(const QString& learner = QStringLiteral("Ala")) const {
        return store.load(learner).progress;
    }
    void key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : &window;
        QTest::keyClick(target, Qt::Key(key), modifiers);
    }

    LearnerStore store;
    SeriesWindow window;
};

// Every text a widget gives assistive technology or a tool tip.
QStringList accessibleTexts(QWidget* window) {
    QStringList texts;
    // Hidden ones too: assistive technology may read them.
    for (QWidget* widget : window->findChildren<QWidget*>()) {
        if (QAccessibleInterface* a = QAccessible::queryAccessibleInterface(widget))
            texts << a->text(QAccessible::Name) << a->text(QAccessible::Description)
                  << a->text(QAccessible::Help);
        texts << widget->toolTip() << widget->whatsThis();
    }
    texts.removeAll(QString());
    return texts;
}

} // namespace

// The practice's widgets on the offscreen platform: "Kto ćwiczy?", the
// levels on the chart, "Twoje pomyłki".
class TestPractice : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void learnerDialog_data();
    void learnerDialog();
    void learnerOrder();
    void chartLevels_data();
    void chartLevels();
    void levelsReadWithTheFlag();
    void confusions();
    void noConfusions();

    void answerKeys_data();
    void answerKeys();
    void goingOn_data();
    void goingOn();
    void feedbackAfterWrong();
    void verdictReadsOnItsBackground_data();
    void verdictReadsOnItsBackground();
    void nothingGivenAway();
    void escapeKeepsTheAnswers();
    void fitsASmallScreen();
    void endOfSeries();
    void unwritableFile();
    void fileHeldByAnotherWindow();
    void throughTheMainWindow();
    void damagedFile_data();
    void damagedFile();
    void notAFile();

private:
    QTemporaryDir m_data;
    std::unique_ptr<learnflag::Likeness> m_likeness;
    std::unique_ptr<QTemporaryDir> m_home;
    std::unique_ptr<FlagPictures> m_pictures;
};

void TestPractice::initTestCase() {
    widgettest::initPlatform();
    QVERIFY(m_data.isValid());
    QVERIFY(writePictures(m_data.path()));
    m_pictures = std::make_unique<FlagPictures>(PictureFolder(m_data.path()));
    QCOMPARE(m_pictures->unreadableCount(), 0);
    m_likeness =
        std::make_unique<learnflag::Likeness>(learnflag::Likeness::fromPictures(*m_pictures));
}

void TestPractice::init() {
    // The learners' files and the settings in folders of each test's own.
    m_home = std::make_unique<QTemporaryDir>();
    QVERIFY(m_home->isValid());
    qputenv("XDG_DATA_HOME", QFile::encodeName(m_home->filePath(QStringLiteral("data"))));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_home->filePath(QStringLiteral("config"))));
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope,
                       m_home->filePath(QStringLiteral("config")));
    setProgramEnd([] {});
}

void TestPractice::cleanup() {
    m_home.reset();
}

// What the user does in the dialog, then Enter on what has the focus.
enum class Step { Nothing, Type, TypeAtOnce, SelectRow };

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
    QTest::newRow("a new name typed at once, the list focused")
        << three << QStringLiteral("Ala") << Step::TypeAtOnce << QString::fromUtf8("Łucja 2")
        << QStringLiteral("learnerList") << QString::fromUtf8("Łucja 2");
    QTest::newRow("a known name typed with blanks")
        << three << QString() << Step::Type << QStringLiteral("  Ala ")
        << QStringLiteral("newNameField") << QStringLiteral("Ala");
    QTest::newRow("blanks only") << three << QString() << Step::Type << QStringLiteral("   ")
                                 << QStringLiteral("newNameField") << QString();
    // Letter case and blanks aside, a known name is that learner.
    QTest::newRow("a known name in small letters")
        << three << QString() << Step::Type << QString::fromUtf8("łUCJA")
        << QStringLiteral("newNameField") << QString::fromUtf8("Łucja");
    QTest::newRow("a known name with blanks between")
        << QStringList{QString::fromUtf8("Zuzanna Wiśniewska")} << QString() << Step::Type
        << QString::fromUtf8("zuzanna   wiśniewska ") << QStringLiteral("newNameField")
        << QString::fromUtf8("Zuzanna Wiśniewska");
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
    } else if (step == Step::TypeAtOnce) {
        // What the list is given to type goes into the field.
        for (const QChar ch : typed)
            typeText(QApplication::focusWidget(), QString(ch));
        QCOMPARE(QApplication::focusWidget(), dialog.newNameField());
        QCOMPARE(dialog.newNameField()->text(), typed);
        QVERIFY(dialog.learnerList()->selectedItems().isEmpty());
    } else if (step == Step::SelectRow) {
        dialog.learnerList()->setFocus();
        QTest::keyClick(dialog.learnerList(), Qt::Key_End);
        QCOMPARE(dialog.learnerList()->currentRow(), typed.toInt());
    }

    // A known learner typed otherwise is named as proposed.
    auto* hint = dialog.findChild<QLabel*>(QStringLiteral("matchHint"));
    QVERIFY(hint);
    const bool proposed = !chosen.isEmpty() && known.contains(chosen) &&
                          dialog.newNameField()->text().trimmed() != chosen &&
                          !dialog.newNameField()->text().trimmed().isEmpty();
    QCOMPARE(hint->isVisible(), proposed);
    if (proposed)
        QVERIFY(hint->text().contains(chosen));
    // The field's clear button is named.
    for (QToolButton* clear : dialog.newNameField()->findChildren<QToolButton*>())
        QCOMPARE(clear->accessibleName(), QString::fromUtf8("Wyczyść pole"));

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

// How an answer is given: a key of the main row or the keypad, or a click.
void TestPractice::answerKeys_data() {
    QTest::addColumn<int>("key"); // 0: a click, -1: a double click
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<int>("index");
    for (int i = 0; i < 4; ++i) {
        QTest::addRow("key %d", i + 1) << int(Qt::Key_1 + i) << Qt::KeyboardModifiers() << i;
        QTest::addRow("keypad %d", i + 1)
            << int(Qt::Key_1 + i) << Qt::KeyboardModifiers(Qt::KeypadModifier) << i;
        QTest::addRow("click %d", i + 1) << 0 << Qt::KeyboardModifiers() << i;
        QTest::addRow("double click %d", i + 1) << -1 << Qt::KeyboardModifiers() << i;
    }
}

void TestPractice::answerKeys() {
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(int, index);
    Series series(*m_pictures, *m_likeness, m_home->filePath(QStringLiteral("postepy")));
    QVERIFY(series.start(3));
    const Question question = series.question();
    if (key > 0) {
        series.key(key, modifiers);
    } else if (key == 0) {
        QTest::mouseClick(series.window.choice(index), Qt::LeftButton);
    } else {
        // Both presses and releases, the second as Qt's double click.
        QTest::mouseClick(series.window.choice(index), Qt::LeftButton);
        QTest::mouseDClick(series.window.choice(index), Qt::LeftButton);
    }
    QVERIFY(series.window.answered());
    // Written at once: the flag asked, right or wrong as the choice was.
    Progress stored = series.stored();
    const learnflag::FlagProgress asked = stored.flag(question.asked);
    const bool right = index == question.rightIndex;
    QCOMPARE(asked.right, right ? 1 : 0);
    QCOMPARE(asked.wrong, right ? 0 : 1);
    QCOMPARE(stored.answers(), 1);
    if (!right)
        QCOMPARE(asked.confusions.value(learnflag::flagName(question.choices.at(index))), 1);
    // One answer to a question: another key or click changes nothing.
    series.key(Qt::Key_1 + (index + 1) % 4);
    QTest::mouseClick(series.window.choice((index + 2) % 4), Qt::LeftButton);
    QCOMPARE(series.stored().answers(), 1);
    QCOMPARE(series.number(), 1);
}

// What goes on to the next question once the answer is seen.
void TestPractice::goingOn_data() {
    QTest::addColumn<int>("key"); // 0: a click on "Dalej"
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::newRow("Enter") << int(Qt::Key_Return) << Qt::KeyboardModifiers();
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter)
                                  << Qt::KeyboardModifiers(Qt::KeypadModifier);
    QTest::newRow("Space") << int(Qt::Key_Space) << Qt::KeyboardModifiers();
    QTest::newRow("Dalej") << 0 << Qt::KeyboardModifiers();
}

void TestPractice::goingOn() {
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    Series series(*m_pictures, *m_likeness, m_home->filePath(QStringLiteral("postepy")));
    QVERIFY(series.start(2));
    auto goOn = [&] {
        if (key)
            series.key(key, modifiers);
        else
            QTest::mouseClick(series.window.nextButton(), Qt::LeftButton);
    };
    // Before the answer it answers nothing and goes nowhere.
    QVERIFY(!series.window.nextButton()->isEnabled());
    goOn();
    QCOMPARE(series.number(), 1);
    QVERIFY(!series.window.answered());
    QCOMPARE(series.stored().answers(), 0);

    // Right, so that the flag does not come back: two questions in all.
    series.key(Qt::Key_1 + series.question().rightIndex);
    QCOMPARE(QApplication::focusWidget(), series.window.nextButton());
    goOn();
    QCOMPARE(series.number(), 2);
    QVERIFY(!series.window.answered());
    // The new question has the focus on what it asks, not on a choice.
    QVERIFY(QApplication::focusWidget() == series.window.askedPicture() ||
            QApplication::focusWidget() == series.window.askedName());
    goOn(); // once too often: nothing
    QVERIFY(!series.window.answered());
    series.key(Qt::Key_1 + series.question().rightIndex);
    goOn(); // the last: the end
    QVERIFY(series.window.atEnd());
    QCOMPARE(series.stored().answers(), 2);
}

void TestPractice::feedbackAfterWrong() {
    Series series(*m_pictures, *m_likeness, m_home->filePath(QStringLiteral("postepy")));
    QVERIFY(series.start(4));
    // At the window's natural size: the pair large enough to compare.
    series.window.resize(700, 785);
    for (int q = 0; !series.window.atEnd(); ++q) {
        const Question question = series.question();
        const bool wrong = q < 4 && q % 2 == 0;
        const int index = wrong ? series.wrongIndex() : question.rightIndex;
        series.key(Qt::Key_1 + index);
        const QString rightName = learnflag::flagName(question.asked);
        const QString chosenName = learnflag::flagName(question.choices.at(index));
        // The right choice marked, and the wrong one chosen.
        QVERIFY(series.window.choice(question.rightIndex)->text().endsWith(QString::fromUtf8("✓")));
        QCOMPARE(series.window.choice(question.rightIndex)->accessibleDescription(),
                 QString::fromUtf8("dobra odpowiedź"));
        QVERIFY(series.window.verdict()->text().contains(rightName));
        if (wrong) {
            QVERIFY(series.window.choice(index)->text().endsWith(QString::fromUtf8("✗")));
            QVERIFY(series.window.verdict()->text().startsWith(QString::fromUtf8("Źle.")));
            QVERIFY(series.window.verdict()->text().contains(chosenName));
            // The flag chosen beside the right one, large, with both names.
            QLabel* chosen = series.window.chosenPicture();
            QLabel* right = series.window.rightPicture();
            QVERIFY(chosen->isVisible() && right->isVisible());
            QApplication::processEvents();
            QVERIFY(near(middleOf(chosen), colourOf(question.choices.at(index))));
            QVERIFY(near(middleOf(right), colourOf(question.asked)));
            QVERIFY(chosen->pixmap().width() >= 180);
            QVERIFY(chosen->geometry().right() < right->geometry().left());
            QCOMPARE(chosen->geometry().top(), right->geometry().top());
            QVERIFY(series.window.chosenCaption()->text().contains(chosenName));
            QVERIFY(series.window.rightCaption()->text().contains(rightName));
        } else {
            QVERIFY(series.window.verdict()->text().startsWith(QStringLiteral("Dobrze")));
            QVERIFY(!series.window.chosenPicture()->isVisible());
        }
        series.goOn();
    }
}

void TestPractice::verdictReadsOnItsBackground_data() {
    QTest::addColumn<bool>("dark");
    QTest::addColumn<bool>("right");
    for (const bool dark : {false, true})
        for (const bool right : {true, false})
            QTest::addRow("%s palette, %s", dark ? "dark" : "light", right ? "right" : "wrong")
                << dark << right;
}

// The verdict in green for a right answer and red for a wrong one, its
// letters as clear against the window's background (a contrast of 4.5 to 1
// at least) in a light palette as in a dark one.
void TestPractice::verdictReadsOnItsBackground() {
    QFETCH(bool, dark);
    QFETCH(bool, right);
    // A dark palette as a dark desktop gives the application.
    const QPalette before = QApplication::palette();
    const auto restore = qScopeGuard([&] { QApplication::setPalette(before); });
    if (dark) {
        QPalette palette(QColor(53, 53, 53), QColor(42, 42, 42));
        palette.setColor(QPalette::WindowText, Qt::white);
        palette.setColor(QPalette::ButtonText, Qt::white);
        palette.setColor(QPalette::Text, Qt::white);
        palette.setColor(QPalette::Base, QColor(30, 30, 30));
        QApplication::setPalette(palette);
    }
    Series series(*m_pictures, *m_likeness, m_home->filePath(QStringLiteral("postepy")));
    QVERIFY(series.start(1));
    series.key(Qt::Key_1 + (right ? series.question().rightIndex : series.wrongIndex()));
    QLabel* verdict = series.window.verdict();
    QVERIFY(!verdict->text().isEmpty());

    const QColor background = series.window.palette().color(QPalette::Window);
    const auto luminance = [](const QColor& c) {
        const auto channel = [](qreal v) {
            return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) +
               0.0722 * channel(c.blueF());
    };
    // The letters' colour: the pixel of the verdict farthest from the
    // background.
    const QImage shown = verdict->grab().toImage();
    QColor ink = background;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x) {
            const QColor c = shown.pixelColor(x, y);
            if (qAbs(luminance(c) - luminance(background)) >
                qAbs(luminance(ink) - luminance(background)))
                ink = c;
        }
    const qreal lighter = std::max(luminance(ink), luminance(background));
    const qreal darker = std::min(luminance(ink), luminance(background));
    QVERIFY2((lighter + 0.05) / (darker + 0.05) >= 4.5,
             qPrintable(ink.name() + QStringLiteral(" on ") + background.name()));
    if (right)
        QVERIFY2(ink.green() > ink.red() && ink.green() > ink.blue(), qPrintable(ink.name()));
    else
        QVERIFY2(ink.red() > ink.green() && ink.red() > ink.blue(), qPrintable(ink.name()));
}

void TestPractice::nothingGivenAway() {
    // Through a whole series: before the answer nothing the window tells
    // assistive technology or shows as a hint picks the right choice out.
    Series series(*m_pictures, *m_likeness, m_home->filePath(QStringLiteral("postepy")));
    series.seedDue(learnflag::DefaultSeriesLength);
    QVERIFY(series.start(learnflag::DefaultSeriesLength));
    QSet<int> kinds;
    while (!series.window.atEnd()) {
        const Question question = series.question();
        kinds.insert(int(question.kind));
        const bool pictureAsked = question.kind == Question::Kind::PictureAsked;
        const QString asked = learnflag::flagName(question.asked);
        if (pictureAsked) {
            QCOMPARE(series.window.askedPicture()->accessibleName(), QStringLiteral("Flaga"));
            // Named with their keys, as they read.
            for (int i = 0; i < 4; ++i)
                QCOMPARE(series.window.choice(i)->accessibleName(),
                         QStringLiteral("%1. %2").arg(i + 1).arg(
                             learnflag::flagName(question.choices.at(i))));
        } else {
            QVERIFY(!series.window.askedPicture()->isVisible());
            for (int i = 0; i < 4; ++i) {
                QCOMPARE(series.window.choice(i)->accessibleName(),
                         QStringLiteral("%1. Obraz %1").arg(i + 1));
                QCOMPARE(series.window.choice(i)->text(), QString::number(i + 1));
            }
        }
        // The four choices read alike but for their names: no description,
        // no hint, nothing but the choice's own name.
        const QStringList texts = accessibleTexts(&series.window);
        for (const QString& text : texts)
            QVERIFY2(!text.contains(QString::fromUtf8("dobra")), qPrintable(text));
        for (int i = 0; i < 4; ++i) {
            QVERIFY(series.window.choice(i)->accessibleDescription().isEmpty());
            QVERIFY(series.window.choice(i)->toolTip().isEmpty());
            if (!pictureAsked) // the picture choices name no flag anywhere
                for (const QString& text : texts)
                    QVERIFY2(!text.contains(learnflag::flagName(question.choices.at(i))) ||
                                 learnflag::flagName(question.choices.at(i)) == asked,
                             qPrintable(text));
        }
        // The asked flag's name nowhere but on its own choice.
        for (const QString& text : texts)
            QVERIFY2(!pictureAsked || !text.contains(asked) || text.endsWith(asked),
                     qPrintable(text));
        series.key(Qt::Key_1);
        series.goOn();
    }
    // Both kinds of question came up, mixed.
    QCOMPARE(kinds.size(), 2);
}

void TestPractice::fitsASmallScreen() {
    // Questions of both kinds, and the answer to each, fit a 1024x768
    // screen with room for a panel and the title bar, and every choice
    // shows its picture whole.
    Series series(*m_pictures, *m_likeness, m_home->filePath(QStringLiteral("postepy")));
    series.seedDue(learnflag::DefaultSeriesLength);
    QVERIFY(series.start(learnflag::DefaultSeriesLength));
    QSet<int> kinds;
    while (!series.window.atEnd()) {
        const Question question = series.question();
        kinds.insert(int(question.kind));
        for (int shown = 0; shown < 2; ++shown) {
            QApplication::processEvents();
            const QSize size = series.window.size().expandedTo(series.window.minimumSizeHint());
            QVERIFY2(size.width() <= 1024 && size.height() <= 768 - 80,
                     qPrintable(QStringLiteral("%1x%2").arg(size.width()).arg(size.height())));
            if (question.kind == Question::Kind::NameAsked)
                for (int i = 0; i < 4; ++i) {
                    QPushButton* choice = series.window.choice(i);
                    QVERIFY2(choice->height() >= choice->iconSize().height() + 4,
                             qPrintable(QStringLiteral("%1 < %2")
                                            .arg(choice->height())
                                            .arg(choice->iconSize().height())));
                }
            if (shown == 0)
                series.key(Qt::Key_1 + series.wrongIndex());
        }
        series.goOn();
    }
    QCOMPARE(kinds.size(), 2);
}

void TestPractice::escapeKeepsTheAnswers() {
    EventLog log;
    Series series(*m_pictures, *m_likeness, m_home->filePath(QStringLiteral("postepy")));
    QVERIFY(series.start(10));
    QList<int> asked;
    for (int q = 0; q < 3; ++q) {
        asked.append(series.question().asked);
        series.key(Qt::Key_1 + series.question().rightIndex);
        series.goOn();
    }
    // Escape in the middle of the fourth question, unanswered.
    series.key(Qt::Key_Escape);
    QVERIFY(series.window.atEnd());
    QVERIFY(series.window.summary()->isVisible());
    const Progress stored = series.stored();
    QCOMPARE(stored.answers(), 3);
    for (int place : asked)
        QCOMPARE(stored.flag(place).right, 1);
    QCOMPARE(stored.series.size(), 1);
    QCOMPARE(stored.series.constFirst().asked, 3);
    QCOMPARE(stored.series.constFirst().right, 3);
    QVERIFY(series.window.summary()->text().contains(QStringLiteral("Dobrze: 3 z 3")));
    QVERIFY(log.lines.contains(QStringLiteral("practice end asked=3 right=3")));
    // Escape again closes the window; nothing more is written.
    series.key(Qt::Key_Escape);
    QVERIFY(!series.window.isVisible());
    QCOMPARE(series.stored(), stored);
}

void TestPractice::endOfSeries() {
    Series series(*m_pictures, *m_likeness, m_home->filePath(QStringLiteral("postepy")));
    QVERIFY(series.start(6));
    // Right, wrong, right...: the summary counts them, names the new flags
    // and the pairs confused.
    QStringList pairs;
    int answers = 0;
    int right = 0;
    while (!series.window.atEnd()) {
        const Question question = series.question();
        const int index = series.number() % 2 ? question.rightIndex : series.wrongIndex();
        if (index != question.rightIndex)
            pairs.append(QString::fromUtf8("%1 wzięta za %2")
                             .arg(learnflag::flagName(question.asked),
                                  learnflag::flagName(question.choices.at(index))));
        ++answers;
        right += index == question.rightIndex;
        series.key(Qt::Key_1 + index);
        series.goOn(Qt::Key_Space);
    }
    const QString summary = series.window.summary()->text();
    QVERIFY2(summary.contains(QString::fromUtf8("Dobrze: %1 z %2, źle: %3.")
                                  .arg(right)
                                  .arg(answers)
                                  .arg(answers - right)),
             qPrintable(summary));
    for (const QString& pair : pairs)
        QVERIFY2(summary.contains(pair), qPrintable(summary));
    QVERIFY(summary.contains(QStringLiteral("Nowe flagi:")));
    // A first series: every flag asked was new to the learner.
    QCOMPARE(series.window.outcome().brought.size(), series.stored().flags.size());
    QVERIFY(series.window.outcome().up.isEmpty());
    QVERIFY(series.window.outcome().down.isEmpty());
    QCOMPARE(series.stored().series.constFirst().asked, answers);
    QCOMPARE(QApplication::focusWidget(),
             series.window.findChild<QPushButton*>(QStringLiteral("closeButton")));
    // Nothing more due today, and too many wrong for new flags: it says
    // when the next are due, and offers extra practice instead.
    QVERIFY2(summary.contains(QString::fromUtf8("Następne flagi do powtórki: jutro")),
             qPrintable(summary));
    QVERIFY(!series.window.againButton()->isEnabled());
    QVERIFY(series.window.extraButton()->isEnabled());

    // Extra practice starts from the file, not first with the flag asked
    // last; its right answers move no level up.
    const int lastAsked = series.question().asked;
    const Progress before = series.stored();
    QTest::mouseClick(series.window.extraButton(), Qt::LeftButton);
    QVERIFY(!series.window.atEnd());
    QCOMPARE(series.number(), 1);
    QVERIFY(series.question().asked != lastAsked);
    QVERIFY(series.window.progress().series.size() == 1);
    while (!series.window.atEnd()) {
        series.key(Qt::Key_1 + series.question().rightIndex);
        series.goOn();
    }
    for (int k = 1; k <= 32; ++k)
        QCOMPARE(series.stored().box(k), before.box(k));
}

void TestPractice::unwritableFile() {
    // The store's folder is a file: nothing can be written. The learner is
    // told, the answer is not counted, and the series ends.
    const QString blocked = m_home->filePath(QStringLiteral("blocked"));
    QFile file(blocked);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    Series series(*m_pictures, *m_likeness, blocked + QStringLiteral("/postepy"));
    QVERIFY(series.start(5));
    BoxCloser closer;
    series.key(Qt::Key_1);
    QTRY_COMPARE(closer.boxes.size(), 1);
    QVERIFY(closer.boxes.constFirst().text.contains(blocked));
    QVERIFY(series.window.atEnd());
    QCOMPARE(series.window.outcome().asked, 0);
}

void TestPractice::fileHeldByAnotherWindow() {
    // Another window holds the learner's file: the answer is kept, the
    // window goes on working and says after a moment that it waits, and the
    // answer is written once the file is free. Escape meanwhile ends the
    // series after it.
    Series series(*m_pictures, *m_likeness, m_home->filePath(QStringLiteral("postepy")));
    QVERIFY(series.start(5));
    QVERIFY(QDir().mkpath(series.store.folder()));
    QLockFile other(series.store.fileFor(QStringLiteral("Ala")) + QStringLiteral(".lock"));
    QVERIFY(other.tryLock(0));
    const int asked = series.question().asked;
    series.key(Qt::Key_1 + series.question().rightIndex);
    QVERIFY(series.window.waitingToWrite());
    QTRY_VERIFY_WITH_TIMEOUT(
        series.window.verdict()->text().contains(QStringLiteral("zajęty przez inne okno programu")),
        20000);
    series.key(Qt::Key_Return); // no next question before the answer is written
    QCOMPARE(series.number(), 1);
    series.key(Qt::Key_Escape);
    QVERIFY(!series.window.atEnd());
    QCOMPARE(series.stored().answers(), 0);

    other.unlock();
    QTRY_VERIFY_WITH_TIMEOUT(series.window.atEnd(), 20000);
    QVERIFY(!series.window.waitingToWrite());
    const Progress stored = series.stored();
    QCOMPARE(stored.flag(asked).right, 1);
    QCOMPARE(stored.series.size(), 1);
    QCOMPARE(series.window.outcome().asked, 1);
}

void TestPractice::throughTheMainWindow() {
    EventLog log;
    learnflag::MainWindow window(PictureFolder(m_data.path()));
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    // Nothing of the practice read at start-up: no levels on the chart.
    QVERIFY(!window.chart()->showsLevels());
    QVERIFY(!QDir(LearnerStore::userFolder()).exists());
    QAction* practice = window.findChild<QAction*>(QStringLiteral("practiceAction"));
    QVERIFY(practice);
    QCOMPARE(practice->text(), QStringLiteral("&Powtórki"));

    // "Kto ćwiczy?" each time: a new learner and a length the first time,
    // then Enter alone proposes both again.
    struct Visit {
        QString type;
        int length;
        QString expectLearner;
        int expectLength;
    };
    const Visit visits[] = {
        {QString::fromUtf8("Łucja / 2.b"), 7, QString::fromUtf8("Łucja / 2.b"), 7},
        {QString(), 0, QString::fromUtf8("Łucja / 2.b"), 7},
    };
    for (const Visit& visit : visits) {
        bool seen = false;
        const widgettest::WhenShown<LearnerDialog> answer([&](LearnerDialog* dialog) {
            if (seen)
                return;
            seen = true;
            if (!visit.type.isEmpty()) {
                dialog->newNameField()->setText(visit.type);
                dialog->lengthBox()->setValue(visit.length);
            } else if (dialog->learner() != visit.expectLearner ||
                       dialog->seriesLength() != visit.expectLength) {
                dialog->reject(); // proposed what it should not: fails below
                return;
            }
            QTest::keyClick(dialog->focusWidget() ? dialog->focusWidget() : dialog, Qt::Key_Return);
            if (dialog->isVisible())
                dialog->reject(); // Enter did not go on: fails below
        });
        practice->trigger();
        // The press returns at once (so does one through the accessibility
        // bus); "Kto ćwiczy?" opens after it.
        QVERIFY(!seen);
        QCoreApplication::processEvents();
        QVERIFY(seen);
        QVERIFY(window.seriesWindow() && window.seriesWindow()->isVisible());
        SeriesWindow* series = window.seriesWindow();
        QVERIFY(series);
        QVERIFY(QTest::qWaitForWindowExposed(series));
        QCOMPARE(series->learner(), visit.expectLearner);
        QCOMPARE(series->length(), visit.expectLength);
        QVERIFY(window.chart()->showsLevels());
        // While the series runs the chart is out of reach and its names
        // hidden.
        QCOMPARE(series->windowModality(), Qt::WindowModal);
        QVERIFY(window.chart()->namesHidden());
        // An answer shows on the chart at once.
        while (series->showingNew())
            series->next();
        const int asked = series->question().asked;
        series->answer(series->question().rightIndex);
        QCOMPARE(window.chart()->level(asked), series->progress().box(asked));
        QVERIFY(window.chart()->level(asked) >= 1);
        series->close();
        QVERIFY(!window.chart()->namesHidden());
    }
    QCOMPARE(LearnerStore::forUser().learners(), QStringList{QString::fromUtf8("Łucja / 2.b")});
}

void TestPractice::damagedFile_data() {
    QTest::addColumn<bool>("afresh");
    QTest::newRow("left as it is") << false;
    QTest::newRow("started afresh when asked") << true;
}

void TestPractice::damagedFile() {
    QFETCH(bool, afresh);
    // A learner's file that is not JSON: named in a warning, never written
    // over unasked; only "Zacznij od nowa" sets it aside and starts again.
    const QString learner = QStringLiteral("Ala");
    const LearnerStore store = LearnerStore::forUser();
    QVERIFY(QDir().mkpath(store.folder()));
    const QString path = store.fileFor(learner);
    const QByteArray damaged = "{\"format\": \"vexilo-progress\", \"version\": 1, \"flags\": {";
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(damaged);
    }
    QVERIFY(store.setLastLearner(learner));

    learnflag::MainWindow window(PictureFolder(m_data.path()));
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QString warning;
    QStringList buttons;
    QString defaultButton;
    const widgettest::WhenShown<LearnerDialog> answerDialog([](LearnerDialog* dialog) {
        QTest::keyClick(dialog->focusWidget() ? dialog->focusWidget() : dialog, Qt::Key_Return);
    });
    const widgettest::WhenShown<QMessageBox> answerBox([&](QMessageBox* box) {
        if (!warning.isEmpty()) { // a second box: what was set aside
            QTest::keyClick(box, Qt::Key_Return);
            return;
        }
        warning = box->text();
        for (QAbstractButton* button : box->buttons())
            buttons.append(button->text());
        defaultButton = box->defaultButton() ? box->defaultButton()->text() : QString();
        if (afresh)
            box->buttons().at(buttons.indexOf(QStringLiteral("Zacznij od &nowa")))->click();
        else
            QTest::keyClick(box, Qt::Key_Return);
    });
    window.findChild<QAction*>(QStringLiteral("practiceAction"))->trigger();
    // "Kto ćwiczy?" opens once the press has returned.
    QCoreApplication::processEvents();

    QVERIFY2(warning.contains(QDir::toNativeSeparators(path)), qPrintable(warning));
    QVERIFY(buttons.contains(QStringLiteral("Zacznij od &nowa")));
    // Enter takes the default, which keeps the file.
    QCOMPARE(defaultButton, QStringLiteral("Anuluj"));
    SeriesWindow* series = window.seriesWindow();
    const QStringList files = QDir(store.folder()).entryList(QDir::Files);
    if (!afresh) {
        QVERIFY(!series);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), damaged);
        return;
    }
    QVERIFY(series && series->isVisible());
    QCOMPARE(series->progress().answers(), 0);
    // The old file kept whole under a new name.
    bool keptAside = false;
    for (const QString& name : files) {
        QFile file(QDir(store.folder()).filePath(name));
        if (file.fileName() != path && file.open(QIODevice::ReadOnly) && file.readAll() == damaged)
            keptAside = true;
    }
    QVERIFY2(keptAside, qPrintable(files.join(QLatin1Char(' '))));
    while (series->showingNew())
        series->next();
    series->answer(0);
    QCOMPARE(store.load(learner).progress.answers(), 1);
    series->close();
}

void TestPractice::notAFile() {
    // A link where the learner's file goes (to the user's notes): named, and
    // nothing offered to set aside; nothing read or written through it.
    const QString learner = QStringLiteral("Ala");
    const LearnerStore store = LearnerStore::forUser();
    QVERIFY(QDir().mkpath(store.folder()));
    const QString notes = m_home->filePath(QStringLiteral("notatki.txt"));
    {
        QFile file(notes);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("notatki");
    }
    const QString path = store.fileFor(learner);
    QVERIFY(QFile::link(notes, path));
    QVERIFY(store.setLastLearner(learner));

    learnflag::MainWindow window(PictureFolder(m_data.path()));
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QStringList said;
    QStringList buttons;
    const widgettest::WhenShown<LearnerDialog> answerDialog([](LearnerDialog* dialog) {
        QTest::keyClick(dialog->focusWidget() ? dialog->focusWidget() : dialog, Qt::Key_Return);
    });
    const widgettest::WhenShown<QMessageBox> answerBox([&](QMessageBox* box) {
        said.append(box->text());
        for (QAbstractButton* button : box->buttons())
            buttons.append(button->text());
        QTest::keyClick(box, Qt::Key_Return);
    });
    window.findChild<QAction*>(QStringLiteral("practiceAction"))->trigger();
    // "Kto ćwiczy?" opens once the press has returned.
    QCoreApplication::processEvents();

    QCOMPARE(said.size(), 1);
    QVERIFY2(said.first().contains(QDir::toNativeSeparators(path)) &&
                 said.first().contains(QStringLiteral("dowiązanie symboliczne")),
             qPrintable(said.first()));
    QVERIFY(!buttons.contains(QStringLiteral("Zacznij od &nowa")));
    QVERIFY(!window.seriesWindow());
    QVERIFY(QFileInfo(path).isSymLink());
    QFile file(notes);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("notatki"));
}

QTEST_MAIN(TestPractice)
#include "test_practice.moc"
