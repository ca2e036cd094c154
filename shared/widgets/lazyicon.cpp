#include "lazyicon.h"

#include <QGuiApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPixmap>

namespace vexilo {

namespace {

qint64 area(const QSize& size) {
    return qint64(size.width()) * size.height();
}

class LazyIconEngine final : public QIconEngine {
public:
    LazyIconEngine(const QList<int>& sides, std::function<QImage(int)> make)
        : m_made(sides.size(), false)
        , m_make(std::move(make)) {
        for (const int side : sides)
            m_sizes.append(QSize(side, side));
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        const QPaintDevice* device = painter->device();
        const qreal ratio = device ? device->devicePixelRatio() : qApp->devicePixelRatio();
        painter->drawPixmap(rect, pixmap(rect.size() * ratio, mode, state));
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        makeFor(size);
        return m_icon.pixmap(size, 1.0, mode, state);
    }

    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal) override {
        return pixmap(size, mode, state);
    }

    // The smallest picture of at least the area asked for, else the
    // largest; shrunk to fit.
    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override {
        if (m_sizes.isEmpty())
            return {};
        QSize best = m_sizes.last();
        for (const QSize& picture : m_sizes) {
            if (area(picture) >= area(size)) {
                best = picture;
                break;
            }
        }
        if (best.width() > size.width() || best.height() > size.height())
            best.scale(size, Qt::KeepAspectRatio);
        return best;
    }

    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        if (mode != QIcon::Normal || state != QIcon::Off)
            return {};
        return m_sizes;
    }

    bool isNull() override { return m_sizes.isEmpty(); }

    QIconEngine* clone() const override { return new LazyIconEngine(*this); }

private:
    LazyIconEngine(const LazyIconEngine&) = default;

    // For a size, the icon picks the smallest picture of at least that
    // area, else the largest. That one is made here, and then the pick
    // among the pictures made is the pick among all: those smaller have
    // less area, those larger are not the smallest.
    void makeFor(const QSize& size) {
        for (qsizetype i = 0; i < m_sizes.size(); ++i) {
            if (area(m_sizes[i]) < area(size) && i + 1 < m_sizes.size())
                continue;
            if (!m_made[i]) {
                m_made[i] = true;
                const QImage image = m_make(m_sizes[i].width());
                if (!image.isNull()) {
                    m_icon.addPixmap(QPixmap::fromImage(image));
                    m_sizes[i] = image.size();
                }
            }
            break;
        }
    }

    QList<QSize> m_sizes; // a picture's side until it is made, then its size
    QList<bool> m_made;
    std::function<QImage(int)> m_make;
    QIcon m_icon; // the pictures made so far
};

} // namespace

QIcon lazyIcon(const QList<int>& sides, std::function<QImage(int side)> make) {
    if (sides.isEmpty())
        return QIcon();
    return QIcon(new LazyIconEngine(sides, std::move(make)));
}

} // namespace vexilo
