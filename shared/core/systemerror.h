#pragma once

#include <QString>

namespace vexilo {

// What the system said of a failed file operation (an errno value), in
// Polish, as the programs speak: "brak miejsca na dysku". The common
// causes of a file that cannot be read or written have words of their own;
// any other cause is named by its number.
QString systemErrorText(int code);

// Why a file cannot have a name that Windows keeps for a device
// (isDeviceName(), systemfile.h).
QString deviceNameText();

} // namespace vexilo
