#ifndef _OS_H
#define _OS_H

#include <SupportDefs.h>

// Threads, time and atomic counters on POSIX threads.

typedef int32 thread_id;
typedef int32 team_id;
typedef int32 (*thread_func)(void* data);

#define B_OS_NAME_LENGTH 32

enum {
	B_LOW_PRIORITY = 5,
	B_NORMAL_PRIORITY = 10,
	B_DISPLAY_PRIORITY = 15,
	B_URGENT_DISPLAY_PRIORITY = 20,
	B_REAL_TIME_DISPLAY_PRIORITY = 100,
	B_URGENT_PRIORITY = 110,
	B_REAL_TIME_PRIORITY = 120
};

#define B_INFINITE_TIMEOUT INT64_MAX

// Creates a suspended thread; resume_thread starts it. Returns a positive id or an error. Ids are
// never reused while the process runs. Priorities are accepted and otherwise ignored.
thread_id spawn_thread(thread_func func, const char* name, int32 priority, void* data);
status_t resume_thread(thread_id thread);
// Waits for the thread to end and gives its return value; B_BAD_THREAD_ID for an unknown id.
status_t wait_for_thread(thread_id thread, status_t* returnValue);
// Names at most B_OS_NAME_LENGTH - 1 bytes are kept; the system thread name is set too.
status_t rename_thread(thread_id thread, const char* newName);
// The id of the calling thread for a null name, else of the first thread with that name; threads
// not made by spawn_thread (the main thread among them) get an id the first time they ask.
thread_id find_thread(const char* name);

// POSIX threads cannot be stopped safely from outside while they may hold locks, so
// kill_thread is cooperative: it sets the thread's stop request (see has_stop_request), wakes a
// snooze in progress, and returns without waiting. From then on snooze() returns at once with
// B_INTERRUPTED, and a thread loop is expected to check has_stop_request() and return. Killing a
// thread that was spawned but not resumed ends it before it runs.
status_t kill_thread(thread_id thread);
// True when kill_thread was called for the calling thread. snooze() returns early then.
bool has_stop_request();

// Sleeps for the given number of microseconds (B_INTERRUPTED when a stop request cut it short).
status_t snooze(bigtime_t microseconds);
// Microseconds of a monotonic clock.
bigtime_t system_time();
// Adds value to *target atomically and returns the previous value.
int32 atomic_add(int32* target, int32 value);
int32 atomic_get(int32* target);
int32 atomic_set(int32* target, int32 value);

// Reports the message on standard error and lets the program go on.
void debugger(const char* message);

#endif
