#ifndef _QUIT_SIGNALS_H
#define _QUIT_SIGNALS_H

#include <SupportDefs.h>

#include <csignal>
#include <thread>

#include <pthread.h>

namespace BPrivate {

// SIGINT, SIGTERM and SIGHUP (the terminal closed) as quit requests: while a target is set, a
// watcher thread posts B_QUIT_REQUESTED to the target looper for each burst of these signals,
// and the target shuts down as after a Quit command, saving what it saves then. Nothing is done
// in a signal handler's own context. A SIGHUP that was ignored when Start was called (the
// program runs under nohup) stays ignored.
//
// Starting blocks these signals in the calling thread, and so in every thread it makes later (the
// application's loop, the windows, the display server), and the watcher takes them from a
// signalfd. A signal that the kernel hands to a thread made before (which does not block them)
// runs a handler that only writes a byte into a pipe that the watcher also reads. The pipe, the
// signalfd and the watcher are made once and kept for the life of the process, so a handler that
// runs while the application goes away never writes into a descriptor that was closed. (A mask
// is passed on through exec: a program that starts others while the application runs should
// give them an empty mask, with posix_spawnattr_setsigmask for instance.)
//
// Stopping restores the handlers and the calling thread's mask as they were before Start: a
// signal that comes after the application is gone acts as it would without one. One target at
// a time: the application.
void StartQuitOnSignals(int32 looperToken);
void StopQuitOnSignals();
// The bursts of these signals taken so far, for code that waits before the target's loop runs
// (a start-up) and has to notice a quit request itself.
int32 CountQuitSignals();

// Starts a kit helper thread with the quit signals blocked from its first instruction on.
template<typename Function>
std::thread
StartThreadWithoutQuitSignals(Function function)
{
	sigset_t signals;
	sigset_t old;
	sigemptyset(&signals);
	sigaddset(&signals, SIGINT);
	sigaddset(&signals, SIGTERM);
	sigaddset(&signals, SIGHUP);
	pthread_sigmask(SIG_BLOCK, &signals, &old);
	std::thread thread(std::move(function));
	pthread_sigmask(SIG_SETMASK, &old, nullptr);
	return thread;
}

}

#endif
