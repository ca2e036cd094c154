#pragma once

#include <QPixmap>
#include <QSize>
#include <QString>

namespace learnflag {

class FlagPictures;

// The place (1..32) of the flag with this chart name ("1 (ONE)",
// "CODE or ANSWER"); 0 for a name no flag has.
int placeOfFlag(const FlagPictures& pictures, const QString& name);

// Place k's picture fitted into an area (its proportions kept), stretched
// for the device pixel ratio it is shown at; null when it cannot be read.
QPixmap flagPixmap(const FlagPictures& pictures, int k, QSize area, qreal ratio);

} // namespace learnflag
