#include "picturestretch.h"

#include "vectorstate.h"

#include <QtEndian>

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace vexilo {

namespace {

// Shrinking by area, one direction at a time. Destination pixel d of n
// covers source pixels d * s / n to (d + 1) * s / n of s; each source pixel
// that it touches weighs with the share of d that it covers, in 1/256ths.
// The weights are differences of the rounded shares up to each pixel's
// edges, so that those of one destination pixel add up to exactly 256: a
// sum needs only a shift, and a picture of one colour keeps its colour.
constexpr int WeightBits = 8;
constexpr int WeightUnit = 1 << WeightBits;
// Shrinking further than this in either direction is left to Qt.
constexpr int MaxShrink = 8;

#if defined(__SSE2__)
// Weights spread over the eight 16-bit lanes of a vector: one weight in all
// eight for a row, two weights four times each for two pixels.
struct alignas(16) Lanes {
    std::uint16_t w[8];
};
#endif

struct Coverage {
    struct Span {
        int first; // the first source pixel touched
        int count; // how many are touched (for pairs: made even with a weight of 0)
        int at;    // where their weights start in weights
    };
    std::vector<Span> spans; // one for each destination pixel
    std::vector<std::uint16_t> weights;
    int longest = 0; // the largest count
#if defined(__SSE2__)
    std::vector<Lanes> pairLanes; // for pairs: the weights of each pair
#endif
};

// pairs: the pixels are taken two at a time.
Coverage coverage(int source, int dest, bool pairs) {
    Coverage c;
    c.spans.reserve(dest);
    c.weights.reserve(2 * (dest + source));
    for (int d = 0; d < dest; ++d) {
        // Positions in units of 1/dest of a source pixel.
        const std::int64_t from = std::int64_t(d) * source;
        const std::int64_t to = from + source;
        const auto share = [&](std::int64_t position) { // of d, up to position
            return int(((position - from) * WeightUnit + source / 2) / source);
        };
        const int first = int(from / dest);
        const int last = int((to - 1) / dest);
        const int at = int(c.weights.size());
        for (int i = first; i <= last; ++i)
            c.weights.push_back(std::uint16_t(share(std::min(to, std::int64_t(i + 1) * dest)) -
                                              share(std::max(from, std::int64_t(i) * dest))));
        int count = last - first + 1;
        if (pairs && count % 2) {
            c.weights.push_back(0);
            ++count;
        }
        c.spans.push_back({first, count, at});
        c.longest = std::max(c.longest, count);
    }
#if defined(__SSE2__)
    if (pairs) {
        c.pairLanes.resize(c.weights.size() / 2);
        for (std::size_t p = 0; p < c.pairLanes.size(); ++p)
            for (int n = 0; n < 8; ++n)
                c.pairLanes[p].w[n] = c.weights[2 * p + n / 4];
    }
#endif
    return c;
}

// The same sizes come again and again (the flag pictures are all of one
// size, and a program's boxes of a few), so the last few coverages made on
// each thread are kept.
std::shared_ptr<const Coverage> coverageFor(int source, int dest, bool pairs) {
    struct Made {
        int source = 0;
        int dest = 0;
        bool pairs = false;
        std::shared_ptr<const Coverage> coverage;
    };
    thread_local std::array<Made, 4> recent;
    thread_local std::size_t next = 0;
    for (const Made& made : recent)
        if (made.coverage && made.source == source && made.dest == dest && made.pairs == pairs)
            return made.coverage;
    auto made = std::make_shared<const Coverage>(coverage(source, dest, pairs));
    recent[next] = {source, dest, pairs, made};
    next = (next + 1) % recent.size();
    return made;
}

// Rows of pixels to shrink: 4 bytes a pixel as in an RGB32 or premultiplied
// ARGB32 picture, or 3 (blue, green, red) as in a 24-bit bitmap's rows.
struct SourceRows {
    const uchar* first; // the top row
    qsizetype stride;   // from one row to the one below it; negative for a bitmap stored bottom-up
    int width;
    int height;
    int bytesPerPixel;
    const uchar* line(int y) const { return first + y * stride; }
};

// Shrinks the rows to size, which is nowhere larger than they are, into a
// picture of the given 32-bit format. Rows first: the source rows that a
// destination row covers are summed, byte by byte, into a row of 16-bit
// channels (8.8 fixed point: at most 255 * 256); then the pixels of that
// row that each destination pixel covers are summed and brought back to
// 8 bits. Three-byte pixels are summed the same way and then spread to four
// channels, the fourth that of an opaque pixel (255 * 256), so that they
// come out exactly as the same pixels decoded to RGB32 would.
QImage shrinkByArea(const SourceRows& source, QSize size, QImage::Format format) {
    const std::shared_ptr<const Coverage> rowCoverage =
        coverageFor(source.height, size.height(), false);
    const std::shared_ptr<const Coverage> columnCoverage =
        coverageFor(source.width, size.width(), true);
    const Coverage& rows = *rowCoverage;
    const Coverage& columns = *columnCoverage;
    QImage out(size, format);
    if (out.isNull())
        return out;
    const bool packed = source.bytesPerPixel == 3;
    const int bytes = source.width * source.bytesPerPixel;
    // One pixel more: the weight of 0 that makes a count even may fall
    // just past the last pixel.
    std::vector<std::uint16_t> row(std::size_t(source.width) * 4 + 4, 0);
    std::vector<std::uint16_t> packedRow(packed ? std::size_t(bytes) : 0);
    std::uint16_t* const sums = packed ? packedRow.data() : row.data();
    std::vector<const uchar*> lines(rows.longest);
    constexpr int Half = 1 << (2 * WeightBits - 1);
    constexpr std::uint16_t Opaque = 255 * WeightUnit;
#if defined(__SSE2__)
    std::vector<Lanes> rowWeights(rows.longest);
    const __m128i zero = _mm_setzero_si128();
    const __m128i half = _mm_set1_epi32(Half);
    // Lanes kept when three-byte pixels are spread to four channels, and the
    // fourth channel of each.
    const __m128i keep012 = _mm_setr_epi16(-1, -1, -1, 0, 0, 0, 0, 0);
    const __m128i keep2 = _mm_setr_epi16(0, 0, -1, 0, 0, 0, 0, 0);
    const __m128i keep456 = _mm_setr_epi16(0, 0, 0, 0, -1, -1, -1, 0);
    const __m128i opaque = _mm_setr_epi16(0, 0, 0, short(Opaque), 0, 0, 0, short(Opaque));
#endif
    for (int y = 0; y < size.height(); ++y) {
        const Coverage::Span& span = rows.spans[y];
        const std::uint16_t* weights = rows.weights.data() + span.at;
        for (int j = 0; j < span.count; ++j)
            lines[j] = source.line(span.first + j);

        int i = 0;
#if defined(__SSE2__)
        for (int j = 0; j < span.count; ++j)
            std::fill_n(rowWeights[j].w, 8, weights[j]);
        for (; i + 16 <= bytes; i += 16) {
            __m128i low = zero, high = zero;
            for (int j = 0; j < span.count; ++j) {
                const __m128i w = _mm_load_si128(reinterpret_cast<const __m128i*>(&rowWeights[j]));
                const __m128i in = _mm_loadu_si128(reinterpret_cast<const __m128i*>(lines[j] + i));
                low = _mm_add_epi16(low, _mm_mullo_epi16(_mm_unpacklo_epi8(in, zero), w));
                high = _mm_add_epi16(high, _mm_mullo_epi16(_mm_unpackhi_epi8(in, zero), w));
            }
            _mm_storeu_si128(reinterpret_cast<__m128i*>(sums + i), low);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(sums + i + 8), high);
        }
#endif
        for (; i < bytes; ++i) {
            int sum = 0;
            for (int j = 0; j < span.count; ++j)
                sum += weights[j] * lines[j][i];
            sums[i] = std::uint16_t(sum);
        }
        if (packed) {
            int x = 0;
#if defined(__SSE2__)
            // Four pixels at a time: their twelve channels, in two vectors
            // of eight, moved into place for four channels each.
            for (; 3 * x + 16 <= bytes; x += 4) {
                const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(sums + 3 * x));
                const __m128i high =
                    _mm_loadu_si128(reinterpret_cast<const __m128i*>(sums + 3 * x + 8));
                const __m128i first =
                    _mm_or_si128(_mm_or_si128(_mm_and_si128(low, keep012),
                                              _mm_and_si128(_mm_slli_si128(low, 2), keep456)),
                                 opaque);
                const __m128i second = _mm_or_si128(
                    _mm_or_si128(_mm_srli_si128(low, 12),
                                 _mm_and_si128(_mm_slli_si128(high, 4), keep2)),
                    _mm_or_si128(_mm_and_si128(_mm_slli_si128(high, 6), keep456), opaque));
                _mm_storeu_si128(reinterpret_cast<__m128i*>(row.data() + 4 * x), first);
                _mm_storeu_si128(reinterpret_cast<__m128i*>(row.data() + 4 * x + 8), second);
            }
#endif
            const std::uint16_t* from = sums + 3 * x;
            std::uint16_t* to = row.data() + 4 * x;
            for (; x < source.width; ++x, from += 3, to += 4) {
                to[0] = from[0];
                to[1] = from[1];
                to[2] = from[2];
                to[3] = Opaque;
            }
        }

        auto* target = reinterpret_cast<std::uint32_t*>(out.scanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            const Coverage::Span& across = columns.spans[x];
            const std::uint16_t* in = row.data() + across.first * 4;
#if defined(__SSE2__)
            // Two pixels at a time: four channels each, times their weight,
            // as 32-bit sums. Shrunk by less than three, as the flags are,
            // a pixel covers two or four, which are summed without a loop.
            const Lanes* pair = columns.pairLanes.data() + across.at / 2;
            const auto products = [&](int k) {
                const __m128i channels =
                    _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 8 * k));
                const __m128i weight = _mm_load_si128(reinterpret_cast<const __m128i*>(pair + k));
                const __m128i low = _mm_mullo_epi16(channels, weight);
                const __m128i high = _mm_mulhi_epu16(channels, weight);
                return _mm_add_epi32(_mm_unpacklo_epi16(low, high), _mm_unpackhi_epi16(low, high));
            };
            __m128i sum;
            if (across.count == 2) {
                sum = _mm_add_epi32(half, products(0));
            } else if (across.count == 4) {
                sum = _mm_add_epi32(half, _mm_add_epi32(products(0), products(1)));
            } else {
                sum = half;
                for (int k = 0; k < across.count / 2; ++k)
                    sum = _mm_add_epi32(sum, products(k));
            }
            sum = _mm_srli_epi32(sum, 2 * WeightBits);
            sum = _mm_packs_epi32(sum, sum);
            target[x] = std::uint32_t(_mm_cvtsi128_si32(_mm_packus_epi16(sum, sum)));
#else
            const std::uint16_t* w = columns.weights.data() + across.at;
            std::uint32_t c[4] = {Half, Half, Half, Half};
            for (int k = 0; k < across.count; ++k, in += 4)
                for (int n = 0; n < 4; ++n)
                    c[n] += w[k] * std::uint32_t(in[n]);
            std::uint32_t pixel = 0;
            for (int n = 0; n < 4; ++n)
                pixel |= (c[n] >> (2 * WeightBits)) << (8 * n);
            target[x] = qFromLittleEndian(pixel);
#endif
        }
    }
    return out;
}

} // namespace

bool shrinksByArea(QSize from, QSize to) {
    // Made larger, or so much smaller that weights in 1/256ths would be too
    // coarse, a picture is left to Qt.
    return !from.isEmpty() && !to.isEmpty() && from != to && to.width() <= from.width() &&
           to.height() <= from.height() && from.width() <= MaxShrink * to.width() &&
           from.height() <= MaxShrink * to.height();
}

QImage stretchPicture(const QImage& picture, QSize size) {
    if (picture.isNull() || size.isEmpty())
        return QImage();
    clearUpperVectorState();
    if (picture.size() == size)
        return picture;
    if (!shrinksByArea(picture.size(), size))
        return picture.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // Means of colours are taken of premultiplied ones, so that a
    // transparent pixel adds no colour.
    const QImage::Format format =
        picture.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
    const QImage source = picture.format() == format ? picture : picture.convertToFormat(format);
    QImage out = shrinkByArea(
        {source.constBits(), source.bytesPerLine(), source.width(), source.height(), 4}, size,
        format);
    out.setDotsPerMeterX(picture.dotsPerMeterX());
    out.setDotsPerMeterY(picture.dotsPerMeterY());
    return out;
}

QImage shrinkBitmapRows(const uchar* top, qsizetype stride, QSize from, QSize to) {
    if (!shrinksByArea(from, to))
        return QImage();
    clearUpperVectorState();
    return shrinkByArea({top, stride, from.width(), from.height(), 3}, to, QImage::Format_RGB32);
}

} // namespace vexilo
