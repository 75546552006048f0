#include <OS.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <map>
#include <memory>
#include <mutex>

#include <pthread.h>
#include <unistd.h>

// Every thread the kit knows has a record in one registry: the threads made by spawn_thread and
// the threads that asked for their own id (the main thread among them). One mutex guards all
// records; a condition variable per record carries its state changes (resumed, stop request,
// ended). A spawned thread is a detached-on-demand POSIX thread: if somebody is waiting when it
// ends, the first waiter joins it; if nobody is, it detaches itself and leaves its return value
// in a bounded table for a later wait_for_thread.

namespace {

constexpr bigtime_t kForever = 100LL * 365 * 24 * 3600 * 1000000;
// Return values of ended threads that nobody has waited for yet; the oldest go first.
constexpr size_t kMaxUnclaimedExits = 4096;
// The system's limit for a thread name, without the NUL.
constexpr size_t kSystemNameLength = 15;

enum class State { kSuspended, kRunning, kAsleep, kEnded };

struct ThreadRecord {
	thread_id id { -1 };
	char name[B_OS_NAME_LENGTH] {};
	int32 priority { B_NORMAL_PRIORITY };
	thread_func func { nullptr };
	void* data { nullptr };
	pthread_t handle {};
	bool spawned { false };
	State state { State::kRunning };
	status_t returnValue { B_OK };
	int32 waiters { 0 };
	bool joinClaimed { false };
	std::atomic<bool> stopRequested { false };
	std::condition_variable changed;
};

struct Registry {
	std::mutex mutex;
	std::map<thread_id, std::shared_ptr<ThreadRecord>> live;
	std::map<thread_id, status_t> unclaimedExits;
	thread_id nextId { 1 };
};

// Never destroyed: detached threads may still end while the process exits.
Registry&
registry()
{
	static Registry* sRegistry = new Registry;
	return *sRegistry;
}

// Caller holds the lock and has checked that nextId is positive. Ids are never reused: after
// the last positive id, nextId stays negative and no thread can be made any more.
thread_id
AllocateId(Registry& reg)
{
	thread_id id = reg.nextId;
	reg.nextId = id == INT32_MAX ? -1 : id + 1;
	return id;
}

// Cuts a name to at most maxBytes bytes without splitting a UTF-8 character.
size_t
CutName(const char* name, size_t maxBytes)
{
	size_t length = strnlen(name, maxBytes + 1);
	if (length <= maxBytes)
		return length;
	length = maxBytes;
	while (length > 0 && ((unsigned char)name[length] & 0xC0) == 0x80)
		length--;
	return length;
}

// Both need the registry lock.
void
SetName(ThreadRecord& record, const char* name)
{
	size_t length = CutName(name, B_OS_NAME_LENGTH - 1);
	memcpy(record.name, name, length);
	record.name[length] = '\0';
}

void
SetSystemName(ThreadRecord& record)
{
	char systemName[kSystemNameLength + 1];
	size_t length = CutName(record.name, kSystemNameLength);
	memcpy(systemName, record.name, length);
	systemName[length] = '\0';
	pthread_setname_np(record.handle, systemName);
}

// Caller holds the lock. The record leaves the registry; its waiters are woken.
void
EndRecord(Registry& reg, ThreadRecord& record, status_t returnValue, bool detach)
{
	record.returnValue = returnValue;
	record.state = State::kEnded;
	reg.live.erase(record.id);
	if (detach) {
		reg.unclaimedExits[record.id] = returnValue;
		while (reg.unclaimedExits.size() > kMaxUnclaimedExits)
			reg.unclaimedExits.erase(reg.unclaimedExits.begin());
	}
	record.changed.notify_all();
}

// The calling thread's record. For a thread that the kit did not make, the holder's destructor
// takes the record out of the registry when the thread ends.
struct CurrentThread {
	std::shared_ptr<ThreadRecord> record;

	~CurrentThread()
	{
		if (record == nullptr || record->spawned)
			return;
		Registry& reg = registry();
		std::lock_guard<std::mutex> guard(reg.mutex);
		EndRecord(reg, *record, B_OK, false);
	}
};

thread_local CurrentThread tCurrent;

void*
ThreadEntry(void* argument)
{
	std::shared_ptr<ThreadRecord> record(
		std::move(*static_cast<std::shared_ptr<ThreadRecord>*>(argument)));
	delete static_cast<std::shared_ptr<ThreadRecord>*>(argument);
	tCurrent.record = record;

	Registry& reg = registry();
	bool run;
	{
		std::unique_lock<std::mutex> guard(reg.mutex);
		record->changed.wait(guard, [&] {
			return record->state != State::kSuspended || record->stopRequested;
		});
		run = !record->stopRequested;
	}

	status_t returnValue = run ? record->func(record->data) : B_INTERRUPTED;

	std::lock_guard<std::mutex> guard(reg.mutex);
	bool detach = record->waiters == 0;
	if (detach)
		pthread_detach(pthread_self());
	EndRecord(reg, *record, returnValue, detach);
	return nullptr;
}

// Caller holds the lock.
std::shared_ptr<ThreadRecord>
FindRecord(Registry& reg, thread_id thread)
{
	auto found = reg.live.find(thread);
	return found != reg.live.end() ? found->second : nullptr;
}

}	// namespace


thread_id
spawn_thread(thread_func func, const char* name, int32 priority, void* data)
{
	if (func == nullptr)
		return B_BAD_VALUE;

	auto record = std::make_shared<ThreadRecord>();
	record->func = func;
	record->data = data;
	record->priority = priority;
	record->spawned = true;
	record->state = State::kSuspended;

	Registry& reg = registry();
	std::lock_guard<std::mutex> guard(reg.mutex);
	if (reg.nextId <= 0)
		return B_NO_MORE_THREADS;

	// The new thread waits for the registry lock, held here until its record is complete.
	auto* argument = new std::shared_ptr<ThreadRecord>(record);
	if (pthread_create(&record->handle, nullptr, ThreadEntry, argument) != 0) {
		delete argument;
		return B_NO_MORE_THREADS;
	}

	record->id = AllocateId(reg);
	SetName(*record, name != nullptr ? name : "");
	SetSystemName(*record);
	reg.live[record->id] = record;
	return record->id;
}


status_t
resume_thread(thread_id thread)
{
	Registry& reg = registry();
	std::lock_guard<std::mutex> guard(reg.mutex);
	std::shared_ptr<ThreadRecord> record = FindRecord(reg, thread);
	if (record == nullptr)
		return B_BAD_THREAD_ID;
	if (record->state != State::kSuspended)
		return B_BAD_THREAD_STATE;
	record->state = State::kRunning;
	record->changed.notify_all();
	return B_OK;
}


status_t
wait_for_thread(thread_id thread, status_t* returnValue)
{
	Registry& reg = registry();
	std::unique_lock<std::mutex> guard(reg.mutex);
	std::shared_ptr<ThreadRecord> record = FindRecord(reg, thread);
	if (record == nullptr) {
		auto found = reg.unclaimedExits.find(thread);
		if (found == reg.unclaimedExits.end())
			return B_BAD_THREAD_ID;
		if (returnValue != nullptr)
			*returnValue = found->second;
		reg.unclaimedExits.erase(found);
		return B_OK;
	}
	if (record == tCurrent.record)
		return B_NOT_ALLOWED;

	// Waiting for a thread that was never resumed would wait forever.
	if (record->state == State::kSuspended) {
		record->state = State::kRunning;
		record->changed.notify_all();
	}

	record->waiters++;
	record->changed.wait(guard, [&] { return record->state == State::kEnded; });
	record->waiters--;
	bool join = record->spawned && !record->joinClaimed;
	record->joinClaimed = true;
	if (returnValue != nullptr)
		*returnValue = record->returnValue;
	guard.unlock();

	if (join)
		pthread_join(record->handle, nullptr);
	return B_OK;
}


status_t
rename_thread(thread_id thread, const char* newName)
{
	if (newName == nullptr)
		return B_BAD_VALUE;
	Registry& reg = registry();
	std::lock_guard<std::mutex> guard(reg.mutex);
	std::shared_ptr<ThreadRecord> record = FindRecord(reg, thread);
	if (record == nullptr)
		return B_BAD_THREAD_ID;
	// Records leave the registry under this lock before their thread ends, so the handle is
	// still a live thread here.
	SetName(*record, newName);
	SetSystemName(*record);
	return B_OK;
}


thread_id
find_thread(const char* name)
{
	Registry& reg = registry();
	if (name == nullptr) {
		if (tCurrent.record != nullptr)
			return tCurrent.record->id;

		auto record = std::make_shared<ThreadRecord>();
		record->handle = pthread_self();
		char systemName[kSystemNameLength + 1] = "";
		pthread_getname_np(record->handle, systemName, sizeof(systemName));

		std::lock_guard<std::mutex> guard(reg.mutex);
		if (reg.nextId <= 0)
			return B_NO_MORE_THREADS;
		record->id = AllocateId(reg);
		SetName(*record, systemName);
		reg.live[record->id] = record;
		tCurrent.record = record;
		return record->id;
	}

	std::lock_guard<std::mutex> guard(reg.mutex);
	for (const auto& [id, record] : reg.live) {
		if (strcmp(record->name, name) == 0)
			return id;
	}
	return B_NAME_NOT_FOUND;
}


status_t
get_thread_info(thread_id thread, thread_info* info)
{
	if (info == nullptr)
		return B_BAD_VALUE;
	Registry& reg = registry();
	std::lock_guard<std::mutex> guard(reg.mutex);
	std::shared_ptr<ThreadRecord> record = FindRecord(reg, thread);
	if (record == nullptr)
		return B_BAD_THREAD_ID;

	info->thread = record->id;
	info->team = getpid();
	memcpy(info->name, record->name, sizeof(info->name));
	info->priority = record->priority;
	switch (record->state) {
		case State::kSuspended:
			info->state = B_THREAD_SUSPENDED;
			break;
		case State::kAsleep:
			info->state = B_THREAD_ASLEEP;
			break;
		default:
			info->state = B_THREAD_RUNNING;
			break;
	}
	return B_OK;
}


status_t
kill_thread(thread_id thread)
{
	Registry& reg = registry();
	std::lock_guard<std::mutex> guard(reg.mutex);
	std::shared_ptr<ThreadRecord> record = FindRecord(reg, thread);
	if (record == nullptr)
		return B_BAD_THREAD_ID;
	record->stopRequested = true;
	record->changed.notify_all();
	return B_OK;
}


bool
has_stop_request()
{
	ThreadRecord* record = tCurrent.record.get();
	return record != nullptr && record->stopRequested;
}


status_t
snooze(bigtime_t microseconds)
{
	ThreadRecord* record = tCurrent.record.get();
	if (record == nullptr) {
		// Nobody can send a stop request to a thread without an id.
		if (microseconds <= 0)
			return B_OK;
		if (microseconds > kForever)
			microseconds = kForever;
		timespec delay { (time_t)(microseconds / 1000000), (long)(microseconds % 1000000) * 1000 };
		while (clock_nanosleep(CLOCK_MONOTONIC, 0, &delay, &delay) == EINTR) {
		}
		return B_OK;
	}

	Registry& reg = registry();
	std::unique_lock<std::mutex> guard(reg.mutex);
	auto stopped = [record] { return record->stopRequested.load(); };
	if (stopped())
		return B_INTERRUPTED;
	if (microseconds <= 0)
		return B_OK;

	record->state = State::kAsleep;
	bool interrupted;
	if (microseconds >= kForever) {
		record->changed.wait(guard, stopped);
		interrupted = true;
	} else {
		auto deadline = std::chrono::steady_clock::now()
			+ std::chrono::microseconds(microseconds);
		interrupted = record->changed.wait_until(guard, deadline, stopped);
	}
	record->state = State::kRunning;
	return interrupted ? B_INTERRUPTED : B_OK;
}


bigtime_t
system_time()
{
	timespec now;
	clock_gettime(CLOCK_MONOTONIC, &now);
	return (bigtime_t)now.tv_sec * 1000000 + now.tv_nsec / 1000;
}


int32
atomic_add(int32* target, int32 value)
{
	return std::atomic_ref<int32>(*target).fetch_add(value);
}


int32
atomic_get(int32* target)
{
	return std::atomic_ref<int32>(*target).load();
}


int32
atomic_set(int32* target, int32 value)
{
	return std::atomic_ref<int32>(*target).exchange(value);
}


void
debugger(const char* message)
{
	fprintf(stderr, "debugger: %s\n", message != nullptr ? message : "");
	fflush(stderr);
}
