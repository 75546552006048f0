// BClipboard: locking, committing and reverting a clipboard shared by name, and the system
// clipboard on the desktop's (the headless display server's in-memory one).

#include <Clipboard.h>

#include <DisplayServer.h>
#include <TestHarness.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

std::string
TextIn(BClipboard& clipboard)
{
	const void* data = nullptr;
	ssize_t size = 0;
	if (clipboard.Data()->FindData("text/plain", B_MIME_TYPE, &data, &size) != B_OK)
		return "<none>";
	return std::string(static_cast<const char*>(data), size_t(size));
}


void
PutText(BClipboard& clipboard, const char* text)
{
	clipboard.Data()->AddData("text/plain", B_MIME_TYPE, text, ssize_t(strlen(text)));
}

}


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
