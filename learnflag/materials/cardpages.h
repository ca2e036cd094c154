#pragma once

#include "pagepainting.h"

class QPagedPaintDevice;

namespace learnflag {

class FlagPictures;

// The flash cards on paper, for the printer and for PDF alike: eight A4
// pages, each page of eight pictures followed by the page of their names
// (see cardPicturePlace(), materials.h), thin grey lines to cut along. The
// names are text, all in the one size that fits the widest.

// The document's title.
inline constexpr char16_t CardsTitle[] = u"Vexilo – fiszki";

// Sets the device up for the cards: A4, portrait, margins of 10 mm, the
// same on the left and the right, so that a card and its name meet when
// the sheet is turned; a printer prints on both sides, turned over the
// long edge, unless its dialog says otherwise.
void setUpCardPages(QPagedPaintDevice& device);

// Paints the cards' pages (those of range) on the device. False when the
// device could not be painted on.
bool printCards(QPagedPaintDevice& device, const FlagPictures& pictures, PageRange range = {});

} // namespace learnflag
