// BClipboard: locking, committing and reverting a clipboard shared by name, and the system
// clipboard on the desktop's: the headless display server's in-memory one, and the X
// clipboard between two processes through the SDL backend on a private Xvfb server.

#include <Clipboard.h>

#include <DisplayServer.h>
#include <TestHarness.h>

#include "../server/XvfbSupport.h"
#include "helpers/ClipboardText.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

using cliptest::PutText;
using cliptest::TextIn;


TEST(ClipboardTest, DataNeedsTheLock)
{
	BClipboard clipboard("test-locking");
	EXPECT_STREQ(clipboard.Name(), "test-locking");
	EXPECT_EQ(clipboard.Data(), nullptr);
	EXPECT_EQ(clipboard.Clear(), B_NOT_ALLOWED);
	EXPECT_EQ(clipboard.Commit(), B_NOT_ALLOWED);
	EXPECT_EQ(clipboard.Revert(), B_NOT_ALLOWED);

	ASSERT_TRUE(clipboard.Lock());
	EXPECT_TRUE(clipboard.IsLocked());
	ASSERT_NE(clipboard.Data(), nullptr);
	// Another thread does not hold this lock, so it gets no data.
	std::thread([&] {
		EXPECT_FALSE(clipboard.IsLocked());
		EXPECT_EQ(clipboard.Data(), nullptr);
	}).join();
	clipboard.Unlock();
	EXPECT_EQ(BClipboard(nullptr).Name(), std::string("system"));
}


// Clipboards of one name share what is committed; uncommitted changes stay with their object
// until Revert throws them away; nested locks keep them.
TEST(ClipboardTest, CommitSharesRevertDiscards)
{
	BClipboard writer("test-share");
	BClipboard reader("test-share");
	BClipboard stranger("test-other");

	ASSERT_TRUE(writer.Lock());
	uint32 before = writer.SystemCount();
	EXPECT_EQ(writer.Clear(), B_OK);
	PutText(writer, "shared");
	writer.Data()->AddInt32("x-extra", 7);
	ASSERT_EQ(writer.Commit(), B_OK);
	EXPECT_EQ(writer.SystemCount(), before + 1);
	EXPECT_EQ(writer.LocalCount(), before + 1);
	writer.Unlock();

	ASSERT_TRUE(reader.Lock());
	EXPECT_EQ(TextIn(reader), "shared");
	int32 extra = 0;
	EXPECT_EQ(reader.Data()->FindInt32("x-extra", &extra), B_OK);
	EXPECT_EQ(extra, 7);
	reader.Clear();
	PutText(reader, "not committed");
	ASSERT_TRUE(reader.Lock());
	EXPECT_EQ(TextIn(reader), "not committed");
	reader.Unlock();
	EXPECT_EQ(reader.Revert(), B_OK);
	EXPECT_EQ(TextIn(reader), "shared");
	reader.Unlock();

	ASSERT_TRUE(stranger.Lock());
	EXPECT_TRUE(stranger.Data()->IsEmpty());
	stranger.Unlock();
}


// Commit(true) refuses when someone committed since this object took its data.
TEST(ClipboardTest, CommitIfUnchangedDetectsAnotherCommit)
{
	BClipboard first("test-race");
	BClipboard second("test-race");
	ASSERT_TRUE(first.Lock());
	ASSERT_TRUE(second.Lock());
	PutText(second, "second");
	ASSERT_EQ(second.Commit(true), B_OK);
	second.Unlock();

	PutText(first, "first");
	EXPECT_EQ(first.Commit(true), B_ERROR);
	EXPECT_EQ(first.Revert(), B_OK);
	EXPECT_EQ(TextIn(first), "second");
	PutText(first, "first");
	EXPECT_EQ(first.Commit(true), B_OK);
	first.Unlock();
}


// One clipboard object used from several threads: the lock makes each read, change and commit
// whole.
TEST(ClipboardTest, LockSerialisesThreads)
{
	BClipboard clipboard("test-threads");
	constexpr int32 kThreads = 4;
	constexpr int32 kRounds = 200;
	std::vector<std::thread> threads;
	for (int32 t = 0; t < kThreads; t++) {
		threads.emplace_back([&] {
			for (int32 i = 0; i < kRounds; i++) {
				ASSERT_TRUE(clipboard.Lock());
				int32 count = 0;
				clipboard.Data()->FindInt32("count", &count);
				clipboard.Clear();
				clipboard.Data()->AddInt32("count", count + 1);
				clipboard.Commit();
				clipboard.Unlock();
			}
		});
	}
	for (std::thread& thread : threads)
		thread.join();
	ASSERT_TRUE(clipboard.Lock());
	int32 count = 0;
	EXPECT_EQ(clipboard.Data()->FindInt32("count", &count), B_OK);
	EXPECT_EQ(count, kThreads * kRounds);
	clipboard.Unlock();
}


// The system clipboard goes to and comes from the desktop: its text is what other programs
// see, and text another program puts there replaces the whole clipboard.
TEST(ClipboardTest, SystemClipboardFollowsTheDesktop)
{
	BPrivate::TestHarness harness;
	ASSERT_EQ(harness.InitCheck(), B_OK);
	BPrivate::DisplayServer* server = harness.Server();

	ASSERT_TRUE(be_clipboard->Lock());
	be_clipboard->Clear();
	PutText(*be_clipboard, "to the desktop ✓");
	be_clipboard->Data()->AddString("text/html", "<b>to the desktop</b>");
	ASSERT_EQ(be_clipboard->Commit(), B_OK);
	be_clipboard->Unlock();
	BString desktop;
	ASSERT_EQ(server->GetClipboardText(&desktop), B_OK);
	EXPECT_STREQ(desktop.String(), "to the desktop ✓");

	// While the desktop holds our text, the whole message comes back.
	ASSERT_TRUE(be_clipboard->Lock());
	EXPECT_TRUE(be_clipboard->Data()->HasString("text/html"));
	uint32 count = be_clipboard->SystemCount();
	be_clipboard->Unlock();

	ASSERT_EQ(server->SetClipboardText("from another program"), B_OK);
	ASSERT_TRUE(be_clipboard->Lock());
	EXPECT_EQ(TextIn(*be_clipboard), "from another program");
	EXPECT_FALSE(be_clipboard->Data()->HasString("text/html"));
	EXPECT_EQ(be_clipboard->SystemCount(), count + 1);

	// A commit without text empties the desktop's clipboard.
	be_clipboard->Clear();
	be_clipboard->Data()->AddInt32("x-private", 1);
	ASSERT_EQ(be_clipboard->Commit(), B_OK);
	be_clipboard->Unlock();
	ASSERT_EQ(server->GetClipboardText(&desktop), B_OK);
	EXPECT_STREQ(desktop.String(), "");

	// Named clipboards never reach the desktop.
	BClipboard named("test-private");
	ASSERT_TRUE(named.Lock());
	PutText(named, "private");
	named.Commit();
	named.Unlock();
	ASSERT_EQ(server->GetClipboardText(&desktop), B_OK);
	EXPECT_STREQ(desktop.String(), "");
}


// #pragma mark - Between processes


namespace {

const char* const kReply = "peer: ";


// The peer program (helpers/ClipboardPeer.cpp) on the SDL backend, driven by one command per
// line on its standard input, answering on its standard output.
class Peer {
public:
	explicit Peer(const std::string& display)
	{
		int commands[2];
		int replies[2];
		// Close-on-exec, so that the peer holds no end but the two it is given.
		if (pipe2(commands, O_CLOEXEC) != 0 || pipe2(replies, O_CLOEXEC) != 0)
			return;
		posix_spawn_file_actions_t actions;
		posix_spawn_file_actions_init(&actions);
		posix_spawn_file_actions_adddup2(&actions, commands[0], 0);
		posix_spawn_file_actions_adddup2(&actions, replies[1], 1);
		posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
		std::vector<std::string> variables { "GLYPHRA_BACKEND=sdl", "DISPLAY=" + display };
		for (char** entry = environ; *entry != nullptr; entry++) {
			std::string variable = *entry;
			if (variable.rfind("GLYPHRA_BACKEND=", 0) != 0 && variable.rfind("DISPLAY=", 0) != 0
				&& variable.rfind("WAYLAND_DISPLAY=", 0) != 0)
				variables.push_back(variable);
		}
		std::vector<char*> environment;
		for (std::string& variable : variables)
			environment.push_back(variable.data());
		environment.push_back(nullptr);
		const char* arguments[] = { CLIPBOARD_TEST_PEER, nullptr };
		if (posix_spawn(&fPid, CLIPBOARD_TEST_PEER, &actions, nullptr, (char**)arguments,
				environment.data()) != 0)
			fPid = -1;
		posix_spawn_file_actions_destroy(&actions);
		close(commands[0]);
		close(replies[1]);
		fCommands = commands[1];
		fReplies = replies[0];
	}

	~Peer()
	{
		close(fCommands);
		close(fReplies);
		if (fPid > 0)
			waitpid(fPid, nullptr, 0);
	}

	bool IsRunning() const { return fPid > 0; }

	// The peer's answer to one command; empty when none comes within the guard time.
	std::string Ask(const std::string& command)
	{
		std::string line = command + "\n";
		if (write(fCommands, line.data(), line.size()) != ssize_t(line.size()))
			return std::string();
		for (int i = 0; i < 100; i++) {
			std::string reply = xvfbtest::ReadLine(fReplies, 20000);
			if (reply.rfind(kReply, 0) == 0)
				return reply.substr(strlen(kReply));
			if (reply.empty())
				break;
		}
		return std::string();
	}

private:
	pid_t fPid { -1 };
	int fCommands { -1 };
	int fReplies { -1 };
};

}


// Text committed in one program is what the other gets, both ways, through the X server's
// clipboard.
TEST(ClipboardDesktopTest, DesktopTextCrossesProcesses)
{
	if (!xvfbtest::ProgramExists("Xvfb"))
		GTEST_SKIP() << "Xvfb is not installed (scripts/install-deps)";
	xvfbtest::VirtualDisplay display;
	ASSERT_FALSE(display.Name().empty()) << "Xvfb did not start";
	Peer first(display.Name());
	Peer second(display.Name());
	ASSERT_TRUE(first.IsRunning());
	ASSERT_TRUE(second.IsRunning());

	ASSERT_EQ(first.Ask("put über ✓ from the first"), "ok");
	EXPECT_EQ(second.Ask("get"), "über ✓ from the first");
	ASSERT_EQ(second.Ask("put Καλημέρα from the second"), "ok");
	EXPECT_EQ(first.Ask("get"), "Καλημέρα from the second");
	EXPECT_EQ(second.Ask("get"), "Καλημέρα from the second");
}


// Text larger than the X server takes in one request goes in pieces (INCR), both ways: the
// other program gets all of it, and so does xclip, a reader of another toolkit.
TEST(ClipboardDesktopTest, LargeTextCrossesInPieces)
{
	if (!xvfbtest::ProgramExists("Xvfb"))
		GTEST_SKIP() << "Xvfb is not installed (scripts/install-deps)";
	xvfbtest::VirtualDisplay display;
	ASSERT_FALSE(display.Name().empty()) << "Xvfb did not start";
	Peer owner(display.Name());
	Peer reader(display.Name());
	ASSERT_TRUE(owner.IsRunning());
	ASSERT_TRUE(reader.IsRunning());

	// Xvfb takes requests of up to 65535 x 4 bytes, so the largest text that goes in one
	// piece is 261884 bytes (the request's own fields take the rest); one byte more takes two
	// pieces, and three megabytes a dozen.
	for (size_t length : { size_t(3000000), size_t(261884), size_t(261885) }) {
		SCOPED_TRACE(length);
		std::string text = cliptest::LongText(length, "Glyphra ✓");
		ASSERT_EQ(owner.Ask("putlong " + std::to_string(length) + " Glyphra ✓"), "ok");
		EXPECT_EQ(reader.Ask("summary"), cliptest::Summary(text));
		if (xvfbtest::ProgramExists("xclip")) {
			std::string command = "DISPLAY=" + display.Name()
				+ " xclip -o -selection clipboard -target UTF8_STRING";
			FILE* pipe = popen(command.c_str(), "r");
			ASSERT_NE(pipe, nullptr);
			std::string got;
			char buffer[65536];
			size_t read;
			while ((read = fread(buffer, 1, sizeof(buffer), pipe)) > 0)
				got.append(buffer, read);
			pclose(pipe);
			EXPECT_EQ(cliptest::Summary(got), cliptest::Summary(text)) << "xclip";
		}
	}
}
