// What messages cost: building an input event, finding fields in small and large messages,
// copying, and flattening a settings-sized message both ways.

#include <Message.h>

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

// Field i is called "field" plus i and holds i itself, so a caller can work out a name from the
// count alone: with 4 fields the last is field3.
BMessage
MessageOfFields(int count)
{
	BMessage message('many');
	for (int i = 0; i < count; i++)
		message.AddInt32(("field" + std::to_string(i)).c_str(), i);
	return message;
}


void
BuildMouseMessage(benchmark::State& state)
{
	for (auto _ : state) {
		// The message is made and destroyed within each pass, so the figure covers both as well as
		// the five additions.
		BMessage message(B_MOUSE_DOWN);
		message.AddInt64("when", 123456789);
		message.AddPoint("where", BPoint(10, 20));
		message.AddInt32("buttons", 1);
		message.AddInt32("clicks", 2);
		message.AddInt32("modifiers", 0);
		benchmark::DoNotOptimize(message);
	}
}
BENCHMARK(BuildMouseMessage);


// Finds the last field added, the worst case of a linear scan.
void
FindInt32(benchmark::State& state)
{
	int count = (int)state.range(0);
	BMessage message = MessageOfFields(count);
	// Made ahead of the loop, so that building the string is not timed with the look-up.
	std::string name = "field" + std::to_string(count - 1);
	for (auto _ : state) {
		int32 value;
		benchmark::DoNotOptimize(message.FindInt32(name.c_str(), &value));
		benchmark::DoNotOptimize(value);
	}
}
BENCHMARK(FindInt32)->Arg(4)->Arg(8)->Arg(16)->Arg(64)->Arg(256);


void
CopyMessage(benchmark::State& state)
{
	BMessage message = MessageOfFields((int)state.range(0));
	for (auto _ : state) {
		// The copy goes out of scope at the end of each pass, so freeing it is part of the figure.
		BMessage copy(message);
		benchmark::DoNotOptimize(copy);
	}
}
BENCHMARK(CopyMessage)->Arg(5)->Arg(50);


BMessage
SettingsMessage()
{
	BMessage message('pref');
	message.AddFloat("fontsize", 25);
	message.AddFloat("numcols", 3);
	for (const char* key : { "drawheights", "drawborder", "autoadjust", "splashscreen",
			"tooltips", "liveupdate" })
		message.AddInt32(key, 1);
	message.AddString("displaytext", "Love is all around!");
	// The length 4 leaves out the terminating null of "abcd", so each colour field holds exactly
	// four bytes.
	for (int i = 0; i < 10; i++)
		message.AddData(("color" + std::to_string(i)).c_str(), B_RGB_COLOR_TYPE, "abcd", 4);
	for (const char* key : { "mainrect", "propsrect", "prefsrect" })
		message.AddRect(key, BRect(50, 50, 650, 485));
	message.AddInt32("splitpanepos", 200);
	return message;
}


void
FlattenSettings(benchmark::State& state)
{
	BMessage message = SettingsMessage();
	// Sized once from the message and reused, so the loop times no allocation of the output
	// buffer.
	std::vector<char> buffer(message.FlattenedSize());
	for (auto _ : state)
		benchmark::DoNotOptimize(message.Flatten(buffer.data(), (ssize_t)buffer.size()));
	state.SetBytesProcessed(state.iterations() * buffer.size());
}
BENCHMARK(FlattenSettings);


void
UnflattenSettings(benchmark::State& state)
{
	BMessage message = SettingsMessage();
	std::vector<char> buffer(message.FlattenedSize());
	message.Flatten(buffer.data(), (ssize_t)buffer.size());
	for (auto _ : state) {
		// A new message for each pass, so that none is read into a message that already has
		// fields.
		BMessage read;
		benchmark::DoNotOptimize(read.Unflatten(buffer.data(), (ssize_t)buffer.size()));
	}
	state.SetBytesProcessed(state.iterations() * buffer.size());
}
BENCHMARK(UnflattenSettings);

}	// namespace

BENCHMARK_MAIN();
