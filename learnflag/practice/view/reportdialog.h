#pragma once

#include <QDialog>
#include <QStringList>

class QDialogButtonBox;
class QLabel;
class QListWidget;
class QPushButton;

namespace learnflag {

class DocumentOutput;

// Asks what a class report is made of: the learners' progress files, and
// folders of them, chosen one way or the other and as many as needed; it
// starts with the folder where this computer's learners' files are, when
// there is one. Below the list it says how many learners the report will
// hold and how many files cannot be read. Its two ways out are printing
// and saving as PDF, both off while no learner's file can be read.
class ReportDialog : public QDialog {
    Q_OBJECT
public:
    enum class Output { Print, Pdf };

    // folder: the learners' folder, proposed and where the file dialogs
    // start.
    explicit ReportDialog(const QString& folder, QWidget* parent = nullptr);

    QStringList sources() const;
    void setSources(const QStringList& sources);
    // The way out chosen, once accepted.
    Output output() const { return m_output; }

    QListWidget* list() const { return m_list; }
    QLabel* summary() const { return m_summary; }
    QPushButton* printButton() const { return m_print; }
    QPushButton* saveButton() const { return m_save; }

private:
    void addFiles();
    void addFolder();
    void addSources(const QStringList& sources);
    void removeChosen();
    void updateSummary();
    void finish(Output output);

    QString m_folder;
    QListWidget* m_list = nullptr;
    QPushButton* m_remove = nullptr;
    QLabel* m_summary = nullptr;
    QDialogButtonBox* m_buttons = nullptr;
    QPushButton* m_print = nullptr;
    QPushButton* m_save = nullptr;
    Output m_output = Output::Pdf;
};

// File → Raport klasy…: asks for the learners' files and folders (the
// dialog, which proposes folder), then prints the class report or saves it
// as PDF through output, as the other documents are.
void createClassReport(const QString& folder, DocumentOutput& output, QWidget* parent);

} // namespace learnflag
