#include "badpictures.h"
#include "pictureloader.h"

#include <QFile>
#include <QHash>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

#include <optional>
#include <sys/prctl.h>
#include <unistd.h>

using namespace vexilo;

namespace {

// A picture load may take this much more memory than before it, resident
// or merely reserved. The largest picture the loader accepts needs 64 MB;
// the corpus pictures need a few kB, and a header that is believed asks
// for anything up to 40 GB.
constexpr qint64 MaxGrowthKb = 4 * 1024;

// One figure from /proc/self/status, in kB; -1 when it cannot be read.
qint64 memoryKb(const QByteArray& field) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(field + ':'))
            return line.mid(field.size() + 1).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

// Sets the peak resident size back to the present one, so that the next
// reading of VmHWM shows the peak of what comes after.
void resetPeakResident() {
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

// The picture as a picture box paints it: Qt's painting reads an indexed
// picture's colours its own way, apart from QImage::pixelColor.
QImage painted(const QImage& image) {
    QImage canvas(image.size(), QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    QPainter painter(&canvas);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(0, 0, image);
    painter.end();
    return canvas;
}

// While it lives, files are opened as the user "nobody": the superuser may
// read any file, so a file without read permission needs someone else.
class ActingAsNobody {
public:
    static constexpr uid_t Nobody = 65534;
    ActingAsNobody()
        : m_active(::seteuid(Nobody) == 0) {}
    ~ActingAsNobody() {
        if (m_active && ::seteuid(0) == 0)
            ::prctl(PR_SET_DUMPABLE, 1); // changing users cleared it
    }
    bool active() const { return m_active; }

private:
    bool m_active;
};

} // namespace

class TestBadPictures : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void corpus_data();
    void corpus();

private:
    QTemporaryDir m_dir;
    QList<corpus::Entry> m_entries;
    QHash<QString, QString> m_notMade; // entry name -> why it could not be made
};

void TestBadPictures::initTestCase() {
    QVERIFY(m_dir.isValid());
    // Others must reach the files, or the unreadable file would fail at the
    // folder instead of at itself.
    QVERIFY(QFile::setPermissions(
        m_dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther |
                          QFile::ExeOther | QFile::ReadGroup | QFile::ExeGroup));
    m_entries = corpus::entries();
    for (const corpus::Entry& entry : std::as_const(m_entries)) {
        QString error;
        if (!corpus::create(entry, m_dir.path(), &error))
            m_notMade.insert(entry.name, error);
    }
    // The first load sets up the image reader; what that costs is not the
    // cost of a picture.
    try {
        loadPictureFile(m_dir.filePath(m_entries.constFirst().name));
    } catch (const PictureError&) {
        // its own row reports it
    }
}

void TestBadPictures::corpus_data() {
    QTest::addColumn<int>("index");
    for (int i = 0; i < m_entries.size(); ++i)
        QTest::newRow(qPrintable(m_entries[i].name)) << i;
}

void TestBadPictures::corpus() {
    QFETCH(int, index);
    const corpus::Entry& entry = m_entries.at(index);
    if (m_notMade.contains(entry.name))
        QSKIP(qPrintable(QStringLiteral("cannot be made here: ") + m_notMade.value(entry.name)));
    const QString file = m_dir.filePath(entry.name);
    const bool asNobody = entry.kind == corpus::Kind::Unreadable && ::geteuid() == 0;

    QImage image;
    QString message;
    resetPeakResident();
    const qint64 residentBefore = memoryKb("VmRSS");
    const qint64 reservedBefore = memoryKb("VmPeak");
    {
        std::optional<ActingAsNobody> nobody;
        if (asNobody) {
            nobody.emplace();
            if (!nobody->active())
                QSKIP("run by the superuser, who may read any file, and cannot act as nobody");
        }
        try {
            image = loadPictureFile(file);
        } catch (const PictureError& e) {
            message = e.message();
        }
    }
    const qint64 residentGrowth = memoryKb("VmHWM") - residentBefore;
    const qint64 reservedGrowth = memoryKb("VmPeak") - reservedBefore;
    QVERIFY2(residentGrowth <= MaxGrowthKb,
             qPrintable(QStringLiteral("peak resident memory grew by %1 kB").arg(residentGrowth)));
    QVERIFY2(reservedGrowth <= MaxGrowthKb,
             qPrintable(QStringLiteral("peak reserved memory grew by %1 kB").arg(reservedGrowth)));

    if (entry.valid()) {
        QVERIFY2(message.isEmpty(), qPrintable(message));
        QCOMPARE(image.size(), entry.size);
        const QImage shown = painted(image);
        for (const corpus::Sample& sample : entry.samples) {
            const auto describe = [&](const char* how, QColor colour) {
                return QStringLiteral("%1 pixel (%2, %3) is %4, not %5")
                    .arg(QLatin1String(how))
                    .arg(sample.at.x())
                    .arg(sample.at.y())
                    .arg(colour.name(QColor::HexArgb), sample.colour.name(QColor::HexArgb));
            };
            const QColor read = image.pixelColor(sample.at);
            QVERIFY2(read == sample.colour, qPrintable(describe("read", read)));
            const QColor drawn = shown.pixelColor(sample.at);
            QVERIFY2(drawn == sample.colour, qPrintable(describe("painted", drawn)));
        }
    } else {
        QVERIFY2(!message.isEmpty(), "the picture loaded");
        const QString start = QString::fromUtf8("Nie można wczytać obrazu „%1”: ").arg(file);
        QVERIFY2(message.startsWith(start) && message.endsWith(QLatin1Char('.')),
                 qPrintable(message));
        QVERIFY2(message.contains(entry.reason),
                 qPrintable(message + QStringLiteral("\ndoes not say: ") + entry.reason));
    }
}

QTEST_GUILESS_MAIN(TestBadPictures)
#include "test_badpictures.moc"
