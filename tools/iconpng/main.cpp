// iconpng: turns a program's 32x32 XPM icon into the PNG icons of the
// hicolor theme. Each size is a whole multiple of the picture's own size
// and is scaled by repeating pixels (nearest neighbour), so the pixel art
// stays crisp instead of being blurred by a smooth filter.
//
//   iconpng <icon.xpm> <hicolor folder> <icon name> <size>...
//
// writes <hicolor folder>/<size>x<size>/apps/<icon name>.png for each size.
//
//   iconpng --ico <icon.xpm> <file.ico> <size>...
//
// writes one Windows icon file holding each size as a PNG picture.

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QStringList>
#include <QTextStream>
#include <QtEndian>

namespace {

int fail(const QString& message) {
    QTextStream(stderr) << "iconpng: " << message << Qt::endl;
    return 1;
}

// The sizes asked for, each a whole multiple of the picture's; empty
// after a message when one is not.
QList<int> sizesOf(const QStringList& args, int side) {
    QList<int> sizes;
    for (const QString& sizeArg : args) {
        bool isNumber = false;
        const int size = sizeArg.toInt(&isNumber);
        if (!isNumber || size < side || size % side != 0) {
            fail(QStringLiteral("size %1 is not a whole multiple of %2").arg(sizeArg).arg(side));
            return {};
        }
        sizes.append(size);
    }
    return sizes;
}

QImage scaledIcon(const QImage& source, int size) {
    return source.scaled(size, size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

// An ICO file: its header, a directory entry a picture, the PNG pictures.
QByteArray icoFile(const QImage& source, const QList<int>& sizes) {
    QByteArray header(6 + 16 * sizes.size(), '\0');
    QByteArray pictures;
    auto put16 = [&](int at, int value) {
        qToLittleEndian<quint16>(quint16(value), header.data() + at);
    };
    auto put32 = [&](int at, quint32 value) {
        qToLittleEndian<quint32>(value, header.data() + at);
    };
    put16(2, 1); // an icon, not a cursor
    put16(4, int(sizes.size()));
    for (int k = 0; k < sizes.size(); ++k) {
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        if (!scaledIcon(source, sizes[k]).save(&buffer, "PNG"))
            return {};
        const int entry = 6 + 16 * k;
        header[entry] = char(sizes[k] >= 256 ? 0 : sizes[k]); // 0 stands for 256
        header[entry + 1] = header[entry];
        put16(entry + 4, 1);  // colour planes
        put16(entry + 6, 32); // bits a pixel
        put32(entry + 8, quint32(png.size()));
        put32(entry + 12, quint32(header.size() + pictures.size()));
        pictures += png;
    }
    return header + pictures;
}

int writeIco(const QStringList& args) {
    if (args.size() < 3)
        return fail(QStringLiteral("usage: iconpng --ico <icon.xpm> <file.ico> <size>..."));
    const QImage source = QImage(args[0]).convertToFormat(QImage::Format_ARGB32);
    if (source.isNull())
        return fail(QStringLiteral("cannot read %1").arg(args[0]));
    const QList<int> sizes = sizesOf(args.mid(2), source.width());
    if (sizes.isEmpty())
        return 1;
    const QByteArray ico = icoFile(source, sizes);
    QFile file(args[1]);
    if (ico.isEmpty() || !file.open(QIODevice::WriteOnly) || file.write(ico) != ico.size())
        return fail(QStringLiteral("cannot write %1").arg(args[1]));
    return 0;
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.value(0) == QLatin1String("--ico"))
        return writeIco(args.mid(1));
    if (args.size() < 4) {
        return fail(QStringLiteral("usage: iconpng <icon.xpm> <hicolor folder> <icon name> "
                                   "<size>..."));
    }
    const QString& sourceFile = args[0];
    const QDir themeDir(args[1]);
    const QString& iconName = args[2];

    QImage source(sourceFile);
    if (source.isNull()) {
        return fail(QStringLiteral("cannot read %1").arg(sourceFile));
    }
    if (source.width() != source.height()) {
        return fail(QStringLiteral("%1 is %2x%3, not square")
                        .arg(sourceFile)
                        .arg(source.width())
                        .arg(source.height()));
    }
    source = source.convertToFormat(QImage::Format_ARGB32);

    const QList<int> sizes = sizesOf(args.mid(3), source.width());
    if (sizes.isEmpty())
        return 1;
    for (const int size : sizes) {
        const QString folder = QStringLiteral("%1x%1/apps").arg(size);
        if (!themeDir.mkpath(folder)) {
            return fail(QStringLiteral("cannot make %1").arg(themeDir.filePath(folder)));
        }
        const QString target = themeDir.filePath(folder + QLatin1Char('/') + iconName + ".png");
        if (!scaledIcon(source, size).save(target, "PNG")) {
            return fail(QStringLiteral("cannot write %1").arg(target));
        }
    }
    return 0;
}
