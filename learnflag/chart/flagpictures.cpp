/*
 * Reads the flag pictures on a pool thread and makes those who ask for them wait. The constructor
 * fills in entries, paths and the folder before the task starts; from then on the task alone
 * writes images, sizes and errors until the lookups' waitUntilRead() returns, so no lock is
 * needed.
 */
#include "flagpictures.h"

#include "flagcatalogue.h"
#include "pictureloader.h"

#include <QFileInfo>
#include <QtConcurrentRun>

#include <algorithm>

namespace learnflag {

QString FlagPicture::fileName() const {
    return QFileInfo(file).fileName();
}

FlagPictures::FlagPictures(const vexilo::PictureFolder& folder, StretchSize stretchSize) {
    for (int k = 1; k <= vexilo::FlagCount; ++k) {
        FlagPicture& picture = m_pictures.at(k - 1);
        picture.entry = &vexilo::entryByNameIndex(k);
        picture.file = folder.fileFor(picture.entry->picturePath());
    }
    m_folder = folder.pictureFolder();

    // One task reads them all, in order: the places are read by no one
    // before it has finished.
    m_reading = QtConcurrent::run([this, stretchSize] {
        for (FlagPicture& picture : m_pictures) {
            // Caught for each picture, so a bad file leaves its own place with a message and a
            // null image while the rest are still read.
            try {
                if (stretchSize) {
                    picture.image =
                        vexilo::loadStretchedPicture(picture.file, stretchSize, &picture.size);
                } else {
                    picture.image = vexilo::loadPictureFile(picture.file);
                    picture.size = picture.image.size();
                }
            } catch (const vexilo::PictureError& failure) {
                picture.error = failure.message();
            }
        }
    });
}

FlagPictures::~FlagPictures() {
    // The task writes into this object's members, so they must not go before it ends.
    waitUntilRead();
}

void FlagPictures::waitUntilRead() const {
    m_reading.waitForFinished();
}

const FlagPicture& FlagPictures::at(int k) const {
    waitUntilRead();
    return m_pictures.at(k - 1);
}

int FlagPictures::unreadableCount() const {
    waitUntilRead();
    return int(std::count_if(m_pictures.begin(), m_pictures.end(),
                             [](const FlagPicture& p) { return !p.readable(); }));
}

QSizeF FlagPictures::proportions(int k) const {
    const FlagPicture& picture = at(k);
    return picture.readable() ? QSizeF(picture.size) : QSizeF(StandardPictureSize);
}

QImage FlagPictures::original(int k) const {
    const FlagPicture& picture = at(k);
    // Equal sizes mean the picture was kept unstretched. One kept at 140 x 98 from a file of 345 x
    // 241 is read again.
    if (!picture.readable() || picture.image.size() == picture.size)
        return picture.image;
    try {
        return vexilo::loadPictureFile(picture.file);
    } catch (const vexilo::PictureError&) {
        return QImage();
    }
}

} // namespace learnflag
