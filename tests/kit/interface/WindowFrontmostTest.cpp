// BWindow::IsFrontmostAt: which window the user sees at a screen point.

#include <GuiFixture.h>

class WindowFrontmostTest : public GuiTest {};


TEST_F(WindowFrontmostTest, TellsTheWindowOnTopAtAPoint)
{
	BWindow* back = OpenWindow(BRect(100, 100, 299, 299), "back");
	back->Show();
	BWindow* front = OpenWindow(BRect(200, 200, 399, 399), "front");
	front->Show();
	Idle();

	struct Case {
		const char* what;
		BPoint point;
		bool back;
		bool front;
	};
	const Case cases[] = {
		{ "only the back window", BPoint(150, 150), true, false },
		{ "where they overlap", BPoint(250, 250), false, true },
		{ "only the front window", BPoint(350, 350), false, true },
		{ "neither", BPoint(50, 50), false, false },
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.what);
		EXPECT_EQ(back->IsFrontmostAt(c.point), c.back);
		EXPECT_EQ(front->IsFrontmostAt(c.point), c.front);
	}

	// Raised, the back window covers the front one; hidden, it is nowhere.
	back->Activate(true);
	Idle();
	EXPECT_TRUE(back->IsFrontmostAt(BPoint(250, 250)));
	EXPECT_FALSE(front->IsFrontmostAt(BPoint(250, 250)));
	back->Hide();
	Idle();
	EXPECT_FALSE(back->IsFrontmostAt(BPoint(150, 150)));
	EXPECT_TRUE(front->IsFrontmostAt(BPoint(250, 250)));
}
