#pragma once

class QCoreApplication;

namespace vexilo {

// Qt's own texts in Polish whatever the locale (Qt's catalogue qtbase_pl,
// and ours of the texts it leaves in English), installed once however
// often it is called. initPlatform() calls it; so does learnflag's run
// from the command line, whose --help has Qt's texts.
void installQtTranslation(QCoreApplication& app);

} // namespace vexilo
