#pragma once

#include "flagcatalogue.h"
#include "picturefolder.h"

#include <QFuture>
#include <QImage>
#include <QList>
#include <QSize>
#include <QString>

#include <array>
#include <functional>

namespace learnflag {

// One place of the chart: the flag, its picture file and the picture as
// read, or why it could not be read.
struct FlagPicture {
    const vexilo::FlagEntry* entry = nullptr;
    QString file; // the file the picture was read from
    // The picture as read, or as stretched when it was read (see
    // FlagPictures); null when the file could not be read.
    QImage image;
    QSize size;    // the picture's size in its file
    QString error; // the loader's message when it could not

    bool readable() const { return !image.isNull(); }
    // The file's name without its folder: what an empty frame shows.
    QString fileName() const;
};

// A group of the chart: its heading and its places, first..last.
struct ChartGroup {
    const char16_t* heading;
    int first;
    int last;
};

constexpr ChartGroup chartGroup(const char16_t* heading, vexilo::FlagKind kind) {
    return {heading, vexilo::firstNameIndex(kind), vexilo::lastNameIndex(kind)};
}

// The three groups in the order of nameflag's answer buttons: the
// numeral pennants, the substitutes, the special flags.
inline constexpr std::array<ChartGroup, 3> ChartGroups = {{
    chartGroup(u"Proporce cyfrowe", vexilo::FlagKind::Numeral),
    chartGroup(u"Proporce zastępcze", vexilo::FlagKind::Substitute),
    chartGroup(u"Flagi specjalne", vexilo::FlagKind::Special),
}};
// The groups follow one another and hold every flag.
static_assert([] {
    int next = 1;
    for (const ChartGroup& group : ChartGroups) {
        if (group.first != next || group.last < group.first)
            return false;
        next = group.last + 1;
    }
    return next == vexilo::FlagCount + 1;
}());

// The proportions of a flag picture file as the trainers' pictures are
// drawn: what an empty frame takes when its file could not be read.
inline constexpr QSize StandardPictureSize{345, 241};

// The 32 pictures of the chart, read once through the trainers' loader
// from the same folder. Place k (1..32, the reading order of the chart) is
// the flag of nameflag's answer button k. A file that cannot be read
// leaves its place without a picture; reading never throws.
//
// Reading takes a good part of the start-up, so it runs on Qt's thread
// pool (QtConcurrent) from the moment the object is made, while the window
// builds its menus; the first question about the pictures waits for the
// reading to end. One thread reads them all, one after the other: it is
// done before the window is, and each further thread reading at the same
// time would hold the memory of a picture at the size of its file (half a
// megabyte) for itself, and cost more time to start than it saves.
//
// Given a stretch size (from a picture's size in its file to the size it is
// first shown at), each reader stretches its pictures to it and keeps only
// that: 32 pictures at the size of their files would take some ten
// megabytes that the chart at its normal size never needs. A picture
// wanted at another size, or for the page, is read again (original()).
class FlagPictures {
public:
    using StretchSize = std::function<QSize(QSize)>;
    explicit FlagPictures(const vexilo::PictureFolder& folder, StretchSize stretchSize = {});
    ~FlagPictures();
    FlagPictures(const FlagPictures&) = delete;
    FlagPictures& operator=(const FlagPictures&) = delete;

    // k is 1..FlagCount.
    const FlagPicture& at(int k) const;
    int unreadableCount() const;
    // The folder the picture files are in ("<data>/nato!").
    const QString& folder() const { return m_folder; }
    // The picture's width over its height, or the standard proportions.
    QSizeF proportions(int k) const;
    // Place k's picture at the size of its file: the one kept, or read
    // again. Null when it cannot be read (now).
    QImage original(int k) const;

private:
    void waitUntilRead() const;

    std::array<FlagPicture, vexilo::FlagCount> m_pictures;
    QString m_folder;
    mutable QFuture<void> m_reading;
};

} // namespace learnflag
