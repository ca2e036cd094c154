#pragma once

#include "documentfile.h"
#include "materials.h"
#include "pagepainting.h"

#include <QList>

namespace learnflag {

class FlagPictures;

// learnflag's documents, for the printer and for PDF, from the window and
// the command line alike: the chart, the flash cards, or the test drawn
// (DrawnTest, materials.h) with its key; the pages of range only. The
// document refers to pictures, which must outlive it.
Document makeDocument(Material material, const FlagPictures& pictures, const DrawnTest& test = {},
                      PageRange range = {});

// The places of the pictures the document shows that cannot be read;
// empty when it has them all.
QList<int> missingPictures(Material material, const FlagPictures& pictures,
                           const DrawnTest& test = {});

} // namespace learnflag
