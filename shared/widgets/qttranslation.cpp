#include "qttranslation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace vexilo {

// The file and print dialogs, their questions, the context menus of scroll
// bars and text fields: all Qt Base's texts, so Qt's one catalogue serves.
void installQtTranslation(QCoreApplication& app) {
    const QString name = QStringLiteral("qtbase_pl");
    // Found by its name when an earlier call installed it.
    if (app.findChild<QTranslator*>(name, Qt::FindDirectChildrenOnly))
        return;
    // Qt's catalogue, then ours with what Qt's leaves in English: the one
    // installed last is asked first.
    const struct {
        QString name;
        QString folder;
    } catalogues[] = {
        {name, QLibraryInfo::path(QLibraryInfo::TranslationsPath)},
        {QStringLiteral("vexilo_qtbase_pl"), QStringLiteral(":/translations")},
    };
    for (const auto& catalogue : catalogues) {
        auto* translator = new QTranslator(&app);
        translator->setObjectName(catalogue.name);
        if (translator->load(catalogue.name, catalogue.folder))
            QCoreApplication::installTranslator(translator);
        else
            delete translator; // not installed: Qt's texts stay in English
    }
}

} // namespace vexilo
