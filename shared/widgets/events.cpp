#include "events.h"

// Debug is off by default: only info and above pass without a rule.
Q_LOGGING_CATEGORY(lcEvents, "vexilo.events", QtInfoMsg)
