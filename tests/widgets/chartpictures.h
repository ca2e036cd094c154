#pragma once

#include "bmpfixture.h"
#include "flagcatalogue.h"
#include "picturefolder.h"

#include <QColor>
#include <QDir>
#include <QString>

#include <cstdlib>

// learnflag's test pictures: one plain colour a flag.
namespace widgettest {

// Each flag's test picture has a colour of its own, far enough from its
// neighbours' to be told apart on a rendered page.
inline QColor colourOf(int k) {
    return QColor::fromHsv((k - 1) * 11, 255, 230);
}

inline bool near(QColor a, QColor b, int tolerance = 6) {
    return std::abs(a.red() - b.red()) <= tolerance &&
           std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

// Writes the 32 test pictures, 69 x 48 like the real ones made smaller.
inline bool writePictures(const QString& dataFolder) {
    if (!QDir(dataFolder).mkpath(QStringLiteral("nato!")))
        return false;
    const vexilo::PictureFolder folder(dataFolder);
    for (int k = 1; k <= vexilo::FlagCount; ++k)
        if (!bmpfixture::write(folder.fileFor(vexilo::entryByNameIndex(k).picturePath()),
                               bmpfixture::makeBmp(69, 48, colourOf(k))))
            return false;
    return true;
}

} // namespace widgettest
