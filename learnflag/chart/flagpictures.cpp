#include "flagpictures.h"

#include "flagcatalogue.h"
#include "pictureloader.h"

#include <QFileInfo>

#include <algorithm>
#include <system_error>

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

    // Each reader takes every n-th place; each place is written by one
    // reader only and read by no one before the readers are joined.
    const int readers = int(std::clamp(std::thread::hardware_concurrency(), 1u, 4u));
    auto read = [this, readers, stretchSize](int first) {
        for (int i = first; i < vexilo::FlagCount; i += readers) {
            FlagPicture& picture = m_pictures.at(i);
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
    };
    try {
        for (int first = 0; first < readers; ++first)
            m_readers.emplace_back(read, first);
    } catch (const std::system_error&) {
        // No thread to be had: the places left to it are read here.
        for (int first = int(m_readers.size()); first < readers; ++first)
            read(first);
    }
}

FlagPictures::~FlagPictures() {
    waitUntilRead();
}

void FlagPictures::waitUntilRead() const {
    for (std::thread& reader : m_readers)
        reader.join();
    m_readers.clear();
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
    if (!picture.readable() || picture.image.size() == picture.size)
        return picture.image;
    try {
        return vexilo::loadPictureFile(picture.file);
    } catch (const vexilo::PictureError&) {
        return QImage();
    }
}

} // namespace learnflag
