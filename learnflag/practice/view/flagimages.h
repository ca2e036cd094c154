#pragma once

#include <QPixmap>
#include <QSize>
#include <QString>

namespace learnflag {

class FlagPictures;

// Place k's picture fitted into an area (its proportions kept), stretched
// for the device pixel ratio it is shown at; null when it cannot be read.
QPixmap flagPixmap(const FlagPictures& pictures, int k, QSize area, qreal ratio);

} // namespace learnflag
