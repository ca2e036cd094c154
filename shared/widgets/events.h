#pragma once

#include <QLoggingCategory>

// The programs' event log for end-to-end tests and benchmarks: category
// "vexilo.events", debug level, off unless switched on with
// QT_LOGGING_RULES="vexilo.events.debug=true". Lines read
// "vexilo.events: <event>". The events:
//   activate                          the round window's roundWindowActivated() runs
//   round target=<k>[ place=<p>]      a new round's target (and place) drawn
//   answer <k> right|wrong            nameflag: answer button k judged
//   click <k> right|wrong             findflag: place k judged
//   message "<title>" "<text>"        a message box opens
//   message closed                    ... and closes again
//   second input                      a press right after an answer, held back
//   exit                              the program asks to end
// learnflag's:
//   chart pictures=32 unreadable=<n>  the chart has its pictures, before its first paint
//   names hidden | names shown        "Ukryj nazwy" switched
//   reveal <k> | conceal <k>          place k's name revealed or concealed (names hidden)
//   zoom <percent>                    the pictures' size changed
//   test variant=<v> count=<n>        a test drawn for the printer or a file
//   pdf saved <file> | pdf failed <file>
//   printed                           a document went to the printer
//   start <program>                   findflag or nameflag started
//   start failed <program>: <reason>  ... or not
//   learner <name>                    "Kto ćwiczy?" chose a learner
//   practice series learner=<name> length=<n>
//                                     a series started
//   practice question <n> picture|name asked=<k> right=<i>
//                                     question n shows: flag k asked, choice i right
//   practice answer <i> right|wrong   choice i given
//   practice end asked=<n> right=<m>  the series ended (its last answer or Escape)
Q_DECLARE_LOGGING_CATEGORY(lcEvents)
