/*
 * Bundles a material's title, page setup, painting and page count into one Document, and finds the
 * pictures it would lack. Making a Document paints nothing: its functions do their work when
 * called with a device.
 */
#include "documents.h"

#include "cardpages.h"
#include "chartpage.h"
#include "flagpictures.h"
#include "testpages.h"

namespace learnflag {

Document makeDocument(Material material, const FlagPictures& pictures, const DrawnTest& test,
                      PageRange range) {
    switch (material) {
    case Material::Cards:
        return {QString::fromUtf16(CardsTitle), setUpCardPages,
                [&pictures, range](QPagedPaintDevice& device) {
                    return printCards(device, pictures, range);
                },
                [](const QPagedPaintDevice&) { return CardPageCount; }};
    case Material::Test:
        // The lambdas hold copies of test and range, so the caller's test may go away first;
        // pictures is only referred to. The page count is that of the whole test, whatever the
        // range.
        return {testTitle(test), setUpTestPages,
                [&pictures, test, range](QPagedPaintDevice& device) {
                    return printTest(device, pictures, test, range);
                },
                [test](const QPagedPaintDevice& device) { return testPageCount(device, test); }};
    case Material::Chart:
        break;
    }
    return {QString::fromUtf16(PageTitle), setUpChartPage,
            [&pictures](QPagedPaintDevice& device) { return printChart(device, pictures); },
            [](const QPagedPaintDevice&) { return 1; }};
}

QList<int> missingPictures(Material material, const FlagPictures& pictures, const DrawnTest& test) {
    QList<int> missing;
    // A test needs only the pictures it asks about; the other documents need those of all groups.
    for (int k : material == Material::Test ? test.places : placesIn(AllGroups))
        if (!pictures.at(k).readable())
            missing.append(k);
    return missing;
}

} // namespace learnflag
