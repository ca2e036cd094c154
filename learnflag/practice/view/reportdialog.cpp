/*
 * Lets the user gather progress files and folders, then prints a class report from them or saves
 * it as PDF. The list widget itself holds the chosen sources, and whatever changes it ends in
 * updateSummary(), which reads the files to decide what the label says and whether the two output
 * buttons work. finish() notes which button was pressed and accepts the dialog.
 * createClassReport() runs the dialog, builds the report afresh from its sources and hands the
 * document to the DocumentOutput.
 */
#include "reportdialog.h"

#include "classreport.h"
#include "counted.h"
#include "documentoutput.h"
#include "documents.h"
#include "events.h"
#include "messages.h"
#include "reportpages.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace learnflag {

// Builds the widgets first and fills the list last, because addSources() and updateSummary() use
// the list, the label and both output buttons.
ReportDialog::ReportDialog(const QString& folder, QWidget* parent)
    : QDialog(parent)
    , m_folder(folder) {
    setObjectName(QStringLiteral("reportDialog"));
    setWindowTitle(QStringLiteral("Raport klasy"));

    auto* intro = new QLabel(QStringLiteral("Pliki &postępów uczniów i foldery z nimi:"));
    m_list = new QListWidget;
    m_list->setObjectName(QStringLiteral("reportSources"));
    m_list->setAccessibleName(QStringLiteral("Pliki postępów uczniów i foldery z nimi"));
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_list->setMinimumWidth(420);
    // The label's mnemonic moves the focus to its buddy, the list.
    intro->setBuddy(m_list);

    auto* addFilesButton = new QPushButton(QStringLiteral("Dodaj p&liki…"));
    addFilesButton->setObjectName(QStringLiteral("addReportFiles"));
    auto* addFolderButton = new QPushButton(QStringLiteral("Dodaj &folder…"));
    addFolderButton->setObjectName(QStringLiteral("addReportFolder"));
    m_remove = new QPushButton(QStringLiteral("&Usuń z listy"));
    m_remove->setObjectName(QStringLiteral("removeReportSource"));
    auto* side = new QVBoxLayout;
    side->addWidget(addFilesButton);
    side->addWidget(addFolderButton);
    side->addWidget(m_remove);
    side->addStretch();
    auto* row = new QHBoxLayout;
    row->addWidget(m_list, 1);
    row->addLayout(side);

    m_summary = new QLabel;
    m_summary->setObjectName(QStringLiteral("reportSummary"));
    m_summary->setWordWrap(true);

    m_buttons = new QDialogButtonBox;
    // Both output buttons have the accept role, but the box's accepted signal is not connected:
    // the dialog is accepted through finish(), so that the output is known by then.
    m_print = m_buttons->addButton(QStringLiteral("&Drukuj…"), QDialogButtonBox::AcceptRole);
    m_print->setObjectName(QStringLiteral("printReport"));
    m_save =
        m_buttons->addButton(QStringLiteral("&Zapisz jako PDF…"), QDialogButtonBox::AcceptRole);
    m_save->setObjectName(QStringLiteral("saveReportPdf"));
    m_buttons->addButton(QDialogButtonBox::Cancel);
    connect(m_print, &QPushButton::clicked, this, [this] { finish(Output::Print); });
    connect(m_save, &QPushButton::clicked, this, [this] { finish(Output::Pdf); });
    connect(m_buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    connect(addFilesButton, &QPushButton::clicked, this, &ReportDialog::addFiles);
    connect(addFolderButton, &QPushButton::clicked, this, &ReportDialog::addFolder);
    connect(m_remove, &QPushButton::clicked, this, &ReportDialog::removeChosen);
    connect(m_list, &QListWidget::itemSelectionChanged, this,
            [this] { m_remove->setEnabled(!m_list->selectedItems().isEmpty()); });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(intro);
    layout->addLayout(row, 1);
    layout->addWidget(m_summary);
    layout->addWidget(m_buttons);

    // A folder that does not exist is left out of the list. The summary is then worked out for the
    // empty list, so that the label has its text and both output buttons start disabled.
    if (QFileInfo(m_folder).isDir())
        addSources({m_folder});
    else
        updateSummary();
    // Nothing is selected yet and no selection signal has come, so the first state is set by hand.
    m_remove->setEnabled(false);
    // Enter alone makes the report of what the list proposes. (The default
    // button is set once it is in the dialog: before, it has no dialog to
    // be the default of, and the dialog would take its first button.)
    m_save->setDefault(true);
    m_list->setFocus();
}

// Returns the paths kept in the items' user data, not the texts shown, whose separators are the
// platform's own.
QStringList ReportDialog::sources() const {
    QStringList sources;
    for (int i = 0; i < m_list->count(); ++i)
        sources.append(m_list->item(i)->data(Qt::UserRole).toString());
    return sources;
}

// Replaces the whole list. addSources() refreshes the summary even when it is given nothing, so an
// empty list of sources also turns the output buttons off.
void ReportDialog::setSources(const QStringList& sources) {
    m_list->clear();
    addSources(sources);
}

// Appends the sources not yet listed, in the order given, and counts the learners once at the end
// rather than after each item.
void ReportDialog::addSources(const QStringList& sources) {
    QStringList present = this->sources();
    for (const QString& source : sources) {
        // One spelling for each path, so that duplicates are found by comparing text:
        // "/a/b/../c.json" and "/a/c.json" both become "/a/c.json". Symbolic links are not
        // resolved, so a link and its target count as two sources.
        const QString path = QDir::cleanPath(QFileInfo(source).absoluteFilePath());
        if (present.contains(path))
            continue;
        // Noted at once, so that a path given twice in the same call is also added once.
        present.append(path);
        // Constructed with the list as its parent, the item inserts itself and belongs to the
        // list.
        auto* item = new QListWidgetItem(QDir::toNativeSeparators(path), m_list);
        item->setData(Qt::UserRole, path);
        item->setToolTip(QFileInfo(path).isDir() ? QStringLiteral("Folder: pliki *.json w nim")
                                                 : QStringLiteral("Plik postępów"));
    }
    updateSummary();
}

void ReportDialog::addFiles() {
    QFileDialog dialog(this, QStringLiteral("Wybierz pliki postępów"), m_folder,
                       QStringLiteral("Pliki postępów (*.json);;Wszystkie pliki (*)"));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFiles);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    // The next file or folder dialog starts where these files were.
    m_folder = QFileInfo(dialog.selectedFiles().constFirst()).absolutePath();
    addSources(dialog.selectedFiles());
}

void ReportDialog::addFolder() {
    QFileDialog dialog(this, QStringLiteral("Wybierz folder z plikami postępów"), m_folder);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    m_folder = dialog.selectedFiles().constFirst();
    addSources(dialog.selectedFiles());
}

void ReportDialog::removeChosen() {
    // Deleting an item takes it out of its list widget. selectedItems() returns a list of its own,
    // so the loop is not disturbed as the items go.
    qDeleteAll(m_list->selectedItems());
    updateSummary();
}

void ReportDialog::updateSummary() {
    // The files are read to count them: a class's are a few dozen small
    // files, read in a moment.
    const ClassReport report = makeClassReport(sources(), QDate::currentDate());
    QString text;
    if (m_list->count() == 0)
        text = QStringLiteral("Dodaj pliki postępów uczniów albo folder z nimi.");
    else if (report.learners.isEmpty())
        text = QStringLiteral("Żadnego z tych plików nie da się odczytać jako pliku postępów.");
    else
        text = QStringLiteral("W raporcie: %1.")
                   .arg(vexilo::counted(report.learners.size(), "uczeń", "uczniów", "uczniów"));
    if (!report.learners.isEmpty() && !report.unreadable.isEmpty())
        text += QLatin1Char(' ') +
                QStringLiteral("Plików, których nie da się odczytać: %1; raport je wymieni.")
                    .arg(report.unreadable.size());
    m_summary->setText(text);
    m_print->setEnabled(!report.learners.isEmpty());
    m_save->setEnabled(!report.learners.isEmpty());
}

// The output is stored before accept(), since the caller reads it as soon as exec() returns.
void ReportDialog::finish(Output output) {
    m_output = output;
    accept();
}

// Reads the sources a second time after the dialog closes, so the report holds what the files say
// now, not what the summary counted.
void createClassReport(const QString& folder, DocumentOutput& output, QWidget* parent) {
    ReportDialog dialog(folder, parent);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const ClassReport report = makeClassReport(dialog.sources(), QDate::currentDate());
    qCDebug(lcEvents, "report learners=%d unreadable=%d", int(report.learners.size()),
            int(report.unreadable.size()));
    if (report.learners.isEmpty()) {
        // The files could have changed since the dialog counted them.
        vexilo::showErrorTitledProgram(
            QStringLiteral("Nie można przygotować raportu klasy: żadnego z wybranych plików nie "
                           "da się odczytać jako pliku postępów."));
        return;
    }
    const Document document = makeReportDocument(report);
    if (dialog.output() == ReportDialog::Output::Pdf) {
        const QString file = output.choosePdfFile(
            QStringLiteral("Zapisz raport klasy jako PDF"),
            QStringLiteral("raport-klasy-%1.pdf").arg(QDate::currentDate().toString(Qt::ISODate)));
        // An empty file name means that nothing is saved.
        if (!file.isEmpty())
            output.save(document, file);
        return;
    }
    output.print({document, QStringLiteral("raportu klasy"), {}, false});
}

} // namespace learnflag
