#pragma once

#include <QString>

namespace vexilo {

// The flag catalogue names its pictures the way they were always written,
// "c:\nato!\one.bmp". This is the one place that turns such a name into a
// file: the drive "c:" stands for the program's data folder, backslashes
// become slashes and the file names stay as they are.
class PictureFolder {
public:
    // dataFolder is the folder that "c:" stands for.
    explicit PictureFolder(QString dataFolder);

    // The data folder installed beside the running program:
    // <folder of the executable>/../share/vexilo.
    static PictureFolder forProgram();

    QString fileFor(const QString& picturePath) const;
    const QString& dataFolder() const { return m_dataFolder; }
    // The folder the pictures are read from, the catalogue's "c:\nato!":
    // "<data folder>/nato!".
    QString pictureFolder() const;
    // The same as the user is to read it, in the system's separators: what
    // the messages about a picture that cannot be loaded name.
    QString shownPictureFolder() const;

private:
    QString m_dataFolder;
};

} // namespace vexilo
