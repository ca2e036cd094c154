#pragma once

#include "classreport.h"
#include "documentfile.h"

namespace learnflag {

// The class report on A4 pages, portrait: the learners, the flags the
// hardest first, the pairs confused, and the files that could not be read,
// each a table that goes on over as many pages as it needs, under its
// heading.
Document makeReportDocument(const ClassReport& report);

} // namespace learnflag
