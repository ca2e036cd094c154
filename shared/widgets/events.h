#pragma once

#include <QLoggingCategory>

// The programs' event log for end-to-end tests: category "vexilo.events",
// debug level, off unless switched on with
// QT_LOGGING_RULES="vexilo.events.debug=true". Lines read
// "vexilo.events: <event>". The events:
//   activate                          the main window's mainWindowActivated() runs
//   round target=<k>[ place=<p>]      a new round's target (and place) drawn
//   answer <k> right|wrong            nameflag: answer button k judged
//   click <k> right|wrong             findflag: place k judged
//   message "<title>" "<text>"        a message box opens
//   message closed                    ... and closes again
//   exit                              the program asks to end
Q_DECLARE_LOGGING_CATEGORY(lcEvents)
