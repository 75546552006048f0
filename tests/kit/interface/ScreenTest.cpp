// BScreen on the process's display server (the headless one under CTest).

#include <DisplayServer.h>
#include <Screen.h>

#include <gtest/gtest.h>

using namespace BPrivate;

TEST(ScreenTest, MainScreenAndTheScreensOfWindows)
{
	BScreen main(B_MAIN_SCREEN_ID);
	ASSERT_TRUE(main.IsValid());
	EXPECT_EQ(main.Frame(), BRect(0, 0, 1023, 767));
	EXPECT_EQ(main.SetToNext(), B_ERROR);
	EXPECT_TRUE(main.IsValid());

	BScreen other(screen_id { 3 });
	EXPECT_FALSE(other.IsValid());
	EXPECT_EQ(other.Frame(), BRect());
	EXPECT_EQ(other.ID().id, -1);

	// A window is found through the server by the object it belongs to.
	int owner = 0;
	ServerWindowSpec spec;
	spec.owner = &owner;
	spec.frame = BRect(10, 10, 20, 20);
	server_window_id id = DisplayServer::Default()->CreateWindow(spec);
	BScreen ofWindow(reinterpret_cast<BWindow*>(&owner));
	EXPECT_TRUE(ofWindow.IsValid());
	EXPECT_EQ(ofWindow.Frame(), BRect(0, 0, 1023, 767));
	DisplayServer::Default()->DeleteWindow(id);
	EXPECT_FALSE(BScreen(reinterpret_cast<BWindow*>(&owner)).IsValid());
	EXPECT_TRUE(BScreen(static_cast<BWindow*>(nullptr)).IsValid());
}
