// iconpng: turns a program's 32x32 XPM icon into the PNG icons of the
// hicolor theme. Each size is a whole multiple of the picture's own size
// and is scaled by repeating pixels (nearest neighbour), so the pixel art
// stays crisp instead of being blurred by a smooth filter.
//
//   iconpng <icon.xpm> <hicolor folder> <icon name> <size>...
//
// writes <hicolor folder>/<size>x<size>/apps/<icon name>.png for each size.

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QStringList>
#include <QTextStream>

namespace {

int fail(const QString& message) {
    QTextStream(stderr) << "iconpng: " << message << Qt::endl;
    return 1;
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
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

    for (const QString& sizeArg : args.mid(3)) {
        bool isNumber = false;
        const int size = sizeArg.toInt(&isNumber);
        if (!isNumber || size < source.width() || size % source.width() != 0) {
            return fail(QStringLiteral("size %1 is not a whole multiple of %2")
                            .arg(sizeArg)
                            .arg(source.width()));
        }
        const QString folder = QStringLiteral("%1x%1/apps").arg(size);
        if (!themeDir.mkpath(folder)) {
            return fail(QStringLiteral("cannot make %1").arg(themeDir.filePath(folder)));
        }
        const QString target = themeDir.filePath(folder + QLatin1Char('/') + iconName + ".png");
        const QImage icon =
            source.scaled(size, size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
        if (!icon.save(target, "PNG")) {
            return fail(QStringLiteral("cannot write %1").arg(target));
        }
    }
    return 0;
}
