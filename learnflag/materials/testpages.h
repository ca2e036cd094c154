#pragma once

#include "pagepainting.h"

#include <QString>

class QPagedPaintDevice;

namespace learnflag {

class FlagPictures;
struct DrawnTest;

// A written test on paper, for the printer and for PDF alike: on A4 pages,
// the first headed by the fields for the learner's name, the date and the
// score, the flags drawn for it in numbered cells, two to a row, each
// picture with a line under it to write its name on. Its key follows on a
// page of its own: what the test was made of, the command line that makes
// it again, and the same numbers with the flags' names. Every page shows
// the variant at its foot.

// The heading of the test's first page.
inline constexpr char16_t TestHeading[] = u"Sprawdzian: morskie flagi sygnałowe";
// The heading of the key.
inline constexpr char16_t KeyHeading[] = u"Klucz odpowiedzi";

// The document's title, with the variant.
QString testTitle(const DrawnTest& test);

// Sets the device up for the test: A4, portrait, margins of 12 mm.
void setUpTestPages(QPagedPaintDevice& device);

// How many pages the test and its key take on the device, set up already.
int testPageCount(const QPagedPaintDevice& device, const DrawnTest& test);

// Paints the test's pages and its key (those of range) on the device. False
// when the device could not be painted on.
bool printTest(QPagedPaintDevice& device, const FlagPictures& pictures, const DrawnTest& test,
               PageRange range = {});

} // namespace learnflag
