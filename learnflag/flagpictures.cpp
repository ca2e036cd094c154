/*
 * Loads the flags' pictures once, at construction, and keeps a failure's message beside its flag,
 * so that one bad file leaves the others usable.
 */
#include "flagpictures.h"

#include "flagcatalogue.h"
#include "pictureloader.h"

#include <QFileInfo>

#include <algorithm>

namespace learnflag {

QString FlagPicture::fileName() const {
    return QFileInfo(file).fileName();
}

FlagPictures::FlagPictures(const vexilo::PictureFolder& folder) {
    for (int k = 1; k <= vexilo::FlagCount; ++k) {
        // Flags are numbered from 1 and the array from 0: flag 1 is at index 0.
        FlagPicture& picture = m_pictures.at(k - 1);
        picture.entry = &vexilo::entryByNameIndex(k);
        picture.file = folder.fileFor(picture.entry->picturePath());
        try {
            picture.image = vexilo::loadPictureFile(picture.file);
        } catch (const vexilo::PictureError& failure) {
            picture.error = failure.message();
        }
    }
    m_folder = QFileInfo(m_pictures.front().file).absolutePath();
}

int FlagPictures::unreadableCount() const {
    return int(std::count_if(m_pictures.begin(), m_pictures.end(),
                             [](const FlagPicture& p) { return !p.readable(); }));
}

// An unreadable picture still has a size to lay out by, the standard one.
QSizeF FlagPictures::proportions(int k) const {
    const FlagPicture& picture = at(k);
    return picture.readable() ? QSizeF(picture.image.size()) : QSizeF(StandardPictureSize);
}

} // namespace learnflag
