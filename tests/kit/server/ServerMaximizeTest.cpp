// Maximised windows: the frame the window manager gives them, and the normal frame they keep
// for when they come back.

#include "ServerFixture.h"

using namespace servertest;

namespace {

const BRect kNormal(100, 80, 499, 379);
const BRect kScreen(0, 0, 1023, 767);

}


TEST_F(ServerTest, AMaximisedWindowKeepsItsNormalFrameForTheWayBack)
{
	Window window = Open(kNormal);
	EXPECT_FALSE(server->IsWindowMaximized(window.id));
	EXPECT_EQ(server->WindowNormalFrame(window.id), kNormal);

	ASSERT_EQ(server->SetMaximized(window.id, true), B_OK);
	Sync();
	Sync();
	EXPECT_TRUE(server->IsWindowMaximized(window.id));
	EXPECT_EQ(server->WindowFrame(window.id), kScreen);
	EXPECT_EQ(server->WindowNormalFrame(window.id), kNormal);
	// The window heard of its new frame as of any other.
	EXPECT_EQ(window.client->Messages(B_WINDOW_RESIZED).size(), 1u);

	server->SetMaximized(window.id, false);
	Sync();
	Sync();
	EXPECT_FALSE(server->IsWindowMaximized(window.id));
	EXPECT_EQ(server->WindowFrame(window.id), kNormal);
	EXPECT_EQ(server->WindowNormalFrame(window.id), kNormal);
}


TEST_F(ServerTest, TheNormalFrameFollowsMovesOnlyWhileNotMaximised)
{
	Window window = Open(kNormal);
	headless->MoveWindowByUser(window.id, BPoint(200, 150));
	Sync();
	BRect moved(200, 150, 599, 449);
	EXPECT_EQ(server->WindowNormalFrame(window.id), moved);

	server->SetMaximized(window.id, true);
	Sync();
	Sync();
	// A program's move of a maximised window changes what it shows, not where it goes back to.
	server->ResizeWindow(window.id, 900, 700);
	Sync();
	EXPECT_EQ(server->WindowNormalFrame(window.id), moved);

	server->SetMaximized(window.id, false);
	Sync();
	Sync();
	EXPECT_EQ(server->WindowFrame(window.id), moved);
}


TEST_F(ServerTest, AHiddenWindowCanBeMaximisedAndUnknownWindowsAreRefused)
{
	Window window = Open(kNormal, B_NORMAL_WINDOW_FEEL, 0, B_TITLED_WINDOW_LOOK, false);
	server->SetMaximized(window.id, true);
	Sync();
	Sync();
	server->ShowWindow(window.id);
	Sync();
	EXPECT_TRUE(server->IsWindowMaximized(window.id));
	EXPECT_EQ(server->WindowNormalFrame(window.id), kNormal);

	EXPECT_EQ(server->SetMaximized(9999, true), B_BAD_VALUE);
	EXPECT_FALSE(server->IsWindowMaximized(9999));
}
