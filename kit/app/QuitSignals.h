#ifndef _QUIT_SIGNALS_H
#define _QUIT_SIGNALS_H

#include <SupportDefs.h>

namespace BPrivate {

// SIGINT and SIGTERM as quit requests. While a target is set, both signals are caught; the
// handler only writes a byte into a pipe (all it may safely do), and a watcher thread reads the
// pipe and posts B_QUIT_REQUESTED to the target looper, which then shuts down as after a Quit
// command. Signals that arrive in one burst make one request. Stopping restores the handlers
// that were installed before. One target at a time: the application.
void StartQuitOnSignals(int32 looperToken);
void StopQuitOnSignals();

}

#endif
