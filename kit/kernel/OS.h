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

typedef enum {
	B_THREAD_RUNNING = 1,
	B_THREAD_READY,
	B_THREAD_RECEIVING,
	B_THREAD_ASLEEP,
	B_THREAD_SUSPENDED,
	B_THREAD_WAITING
} thread_state;

typedef struct {
	thread_id thread;
	team_id team;
	char name[B_OS_NAME_LENGTH];
	thread_state state;
	int32 priority;
} thread_info;

// Creates a suspended thread; resume_thread starts it. Returns a positive id or an error
// (B_BAD_VALUE for a null function, B_NO_MORE_THREADS when the system refuses). Ids count up
// from 1 and are never reused while the process runs. Priorities are recorded and otherwise
// ignored. A thread's bookkeeping is freed when it has ended and been waited for; a thread that
// ends with nobody waiting keeps only its return value for a later wait_for_thread (the oldest
// 4096 such values are kept).
thread_id spawn_thread(thread_func func, const char* name, int32 priority, void* data);
// B_BAD_THREAD_STATE when the thread is not suspended, B_BAD_THREAD_ID when it is unknown.
status_t resume_thread(thread_id thread);
// Waits for the thread to end and gives its return value, which can be collected once; a
// suspended thread is resumed first. B_BAD_THREAD_ID for an unknown id (or a value already
// collected), B_NOT_ALLOWED for the calling thread itself. A thread killed before it ran
// returns B_INTERRUPTED.
status_t wait_for_thread(thread_id thread, status_t* returnValue);
// Keeps at most B_OS_NAME_LENGTH - 1 bytes of the name, cut at a UTF-8 character boundary; the
// system thread name (15 bytes, as ps and debuggers show it) is set too.
status_t rename_thread(thread_id thread, const char* newName);
// The id of the calling thread for a null name, else of the thread with that name and the
// lowest id, B_NAME_NOT_FOUND when there is none. Threads not made by spawn_thread (the main
// thread among them) get an id, and their system name, the first time they ask for their own.
thread_id find_thread(const char* name);
// Id, name, state (running, asleep in snooze, or suspended) and priority of a known thread.
status_t get_thread_info(thread_id thread, thread_info* info);

// POSIX threads cannot be stopped safely from outside while they may hold locks, so
// kill_thread is cooperative: it sets the thread's stop request (see has_stop_request), wakes a
// snooze in progress, and returns without waiting. From then on snooze() returns at once with
// B_INTERRUPTED, and a thread loop is expected to check has_stop_request() and return. Killing a
// thread that was spawned but not resumed ends it before it runs.
status_t kill_thread(thread_id thread);
// True when kill_thread was called for the calling thread. snooze() returns early then.
bool has_stop_request();

// Sleeps for the given number of microseconds (B_INTERRUPTED when a stop request cut it short
// or was already pending; 0 or less returns at once).
status_t snooze(bigtime_t microseconds);
// Microseconds of a monotonic clock.
bigtime_t system_time();
// Sequentially consistent operations on a shared int32. atomic_add and atomic_set return the
// previous value.
int32 atomic_add(int32* target, int32 value);
int32 atomic_get(int32* target);
int32 atomic_set(int32* target, int32 value);

// Reports "debugger: <message>" on standard error and lets the program go on.
void debugger(const char* message);

#endif
