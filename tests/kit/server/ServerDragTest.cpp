// Drag and drop on the headless backend: a drag from one window dropped on another, the drag
// message on the way, drops nowhere, the drag image on the screen and bad drags.

#include "ServerFixture.h"

#include <Keys.h>
#include <MessagePrivate.h>

using namespace servertest;

namespace {

class ServerDragTest : public ServerTest {
protected:
	void SetUp() override
	{
		ServerTest::SetUp();
		source = Open(BRect(100, 100, 299, 299));
		target = Open(BRect(400, 100, 599, 299));
		dragged.AddString("text/plain", "Courier New Bold");
		image.width = 20;
		image.height = 10;
		image.pixels.assign(200, 0x80ff0000);
		image.offset = BPoint(10, 10);
	}

	// Presses in the source window as a view would before calling DragMessage.
	void PressInSource(BPoint where = BPoint(150, 150))
	{
		headless->MovePointer(where);
		headless->PressButton();
		Sync();
	}

	Window source {};
	Window target {};
	BMessage dragged { 'DATA' };
	DragImage image;
};

}


TEST_F(ServerDragTest, DropOnAnotherWindowDeliversTheMessageMarkedAsDropped)
{
	PressInSource();
	ASSERT_EQ(server->StartDrag(source.id, dragged, image), B_OK);
	EXPECT_TRUE(server->IsDragging());
	headless->MovePointer(BPoint(450, 160));
	Sync();

	// On the way the window under the pointer sees what is dragged.
	std::vector<BMessage> moves = target.client->Messages(B_MOUSE_MOVED);
	ASSERT_EQ(moves.size(), 1u);
	EXPECT_EQ(moves[0].GetInt32("be:transit", -1), B_ENTERED_VIEW);
	BMessage attached;
	ASSERT_EQ(moves[0].FindMessage("be:drag_message", &attached), B_OK);
	EXPECT_EQ(attached.what, dragged.what);
	EXPECT_STREQ(attached.GetString("text/plain"), "Courier New Bold");
	BRect shown;
	ASSERT_TRUE(headless->DragImageRect(&shown));
	EXPECT_EQ(shown, BRect(440, 150, 459, 159));

	headless->MovePointer(BPoint(460, 170));
	headless->ReleaseButton();
	Sync();
	EXPECT_FALSE(server->IsDragging());
	EXPECT_FALSE(headless->DragImageRect(nullptr));
	EXPECT_EQ(source.client->Messages(B_MOUSE_UP).size(), 1u);
	std::vector<BMessage> drops = target.client->Messages('DATA');
	ASSERT_EQ(drops.size(), 1u);
	EXPECT_TRUE(drops[0].WasDropped());
	BPoint offset;
	EXPECT_EQ(drops[0].DropPoint(&offset), BPoint(460, 170));
	EXPECT_EQ(offset, BPoint(10, 10));
	EXPECT_STREQ(drops[0].GetString("text/plain"), "Courier New Bold");
	EXPECT_TRUE(source.client->Messages('DATA').empty());
	// Afterwards the moves are plain again.
	headless->MovePointer(BPoint(470, 170));
	Sync();
	EXPECT_FALSE(target.client->Messages(B_MOUSE_MOVED).back().HasMessage("be:drag_message"));
}


TEST_F(ServerDragTest, DropWhereNoWindowTakesItIsDiscarded)
{
	Window modal = Open(BRect(700, 500, 799, 599), B_MODAL_APP_WINDOW_FEEL, 0,
		B_TITLED_WINDOW_LOOK, false);
	PressInSource();
	ASSERT_EQ(server->StartDrag(source.id, dragged, image), B_OK);
	headless->MovePointer(BPoint(350, 500));
	headless->ReleaseButton();
	Sync();
	EXPECT_FALSE(server->IsDragging());
	for (const Window& window : { source, target })
		EXPECT_TRUE(window.client->Messages('DATA').empty());

	// Nor does a window behind a modal one take a drop.
	server->ShowWindow(modal.id);
	PressInSource(BPoint(710, 510));
	ASSERT_EQ(server->StartDrag(modal.id, dragged, image), B_OK);
	headless->MovePointer(BPoint(450, 150));
	headless->ReleaseButton();
	Sync();
	EXPECT_TRUE(target.client->Messages('DATA').empty());
	EXPECT_TRUE(modal.client->Messages('DATA').empty());
}


TEST_F(ServerDragTest, DragStartedAfterTheReleaseDropsAtOnce)
{
	headless->Click(BPoint(450, 150));
	Sync();
	ASSERT_EQ(server->StartDrag(source.id, dragged, DragImage()), B_OK);
	Sync();
	EXPECT_FALSE(server->IsDragging());
	std::vector<BMessage> drops = target.client->Messages('DATA');
	ASSERT_EQ(drops.size(), 1u);
	EXPECT_EQ(drops[0].DropPoint(), BPoint(450, 150));
}


TEST_F(ServerDragTest, DragImageIsDrawnOverTheScreen)
{
	Fill(source.id, 0xffffffff);
	PressInSource(BPoint(150, 150));
	ASSERT_EQ(server->StartDrag(source.id, dragged, image), B_OK);
	ScreenImage screen = headless->Screenshot();
	// Half-transparent red over white, in the 20 x 10 pixels from (140, 140).
	EXPECT_EQ(screen.At(140, 140), 0xffff7f7fu);
	EXPECT_EQ(screen.At(159, 149), 0xffff7f7fu);
	EXPECT_EQ(screen.At(160, 149), 0xffffffffu);
	EXPECT_EQ(screen.At(139, 140), 0xffffffffu);

	// An outline inverts its edge and leaves the inside alone.
	DragImage outline;
	outline.width = 7;
	outline.height = 7;
	outline.offset = BPoint(3, 3);
	ASSERT_EQ(server->StartDrag(source.id, dragged, outline), B_OK);
	screen = headless->Screenshot();
	EXPECT_EQ(screen.At(147, 147), 0xff000000u);
	EXPECT_EQ(screen.At(153, 150), 0xff000000u);
	EXPECT_EQ(screen.At(150, 153), 0xff000000u);
	EXPECT_EQ(screen.At(150, 150), 0xffffffffu);
	EXPECT_EQ(screen.At(140, 140), 0xffffffffu);
	headless->ReleaseButton();
}


// Each mode over a white window: copy is opaque whatever the alpha says, over leaves out the
// pixels of alpha 0 and lays the others opaque, alpha blends (0x80 of red over white: 255 for
// red, 255 x 127 / 255 = 127 for green and blue).
TEST_F(ServerDragTest, DragImageModesLayThePixelsAsTheySay)
{
	struct Case {
		drag_image_mode mode;
		uint32 pixel;
		uint32 expected;
	};
	const Case cases[] = {
		{ B_DRAG_IMAGE_COPY, 0x00123456, 0xff123456 },
		{ B_DRAG_IMAGE_COPY, 0x80ff0000, 0xffff0000 },
		{ B_DRAG_IMAGE_OVER, 0x00123456, 0xffffffff },
		{ B_DRAG_IMAGE_OVER, 0x01123456, 0xff123456 },
		{ B_DRAG_IMAGE_ALPHA, 0x80ff0000, 0xffff7f7f },
		{ B_DRAG_IMAGE_ALPHA, 0x00123456, 0xffffffff },
	};
	Fill(source.id, 0xffffffff);
	PressInSource(BPoint(150, 150));
	for (const Case& c : cases) {
		DragImage one = image;
		one.mode = c.mode;
		one.pixels.assign(200, c.pixel);
		ASSERT_EQ(server->StartDrag(source.id, dragged, one), B_OK);
		ScreenImage screen = headless->Screenshot();
		EXPECT_EQ(screen.At(145, 145), c.expected) << c.mode << " " << std::hex << c.pixel;
		EXPECT_EQ(screen.At(139, 145), 0xffffffffu);
	}

	// An outline one pixel high or wide inverts each of its pixels once.
	for (BPoint size : { BPoint(5, 1), BPoint(1, 5), BPoint(1, 1), BPoint(2, 2) }) {
		DragImage line;
		line.width = int32(size.x);
		line.height = int32(size.y);
		ASSERT_EQ(server->StartDrag(source.id, dragged, line), B_OK);
		ScreenImage screen = headless->Screenshot();
		for (int32 y = 0; y < line.height; y++) {
			for (int32 x = 0; x < line.width; x++)
				EXPECT_EQ(screen.At(150 + x, 150 + y), 0xff000000u) << x << ", " << y;
		}
	}
	headless->ReleaseButton();
}


TEST_F(ServerDragTest, BadDragsAreRefused)
{
	PressInSource();
	DragImage wrongSize = image;
	wrongSize.pixels.resize(199);
	DragImage huge;
	huge.width = 100000;
	huge.height = 1;
	EXPECT_EQ(server->StartDrag(source.id, dragged, wrongSize), B_BAD_VALUE);
	EXPECT_EQ(server->StartDrag(source.id, dragged, huge), B_BAD_VALUE);
	EXPECT_EQ(server->StartDrag(12345, dragged, image), B_BAD_VALUE);
	EXPECT_FALSE(server->IsDragging());

	// A source window that goes away during its drag does not stop the drop.
	ASSERT_EQ(server->StartDrag(source.id, dragged, image), B_OK);
	server->DeleteWindow(source.id);
	headless->MovePointer(BPoint(450, 150));
	headless->ReleaseButton();
	Sync();
	EXPECT_EQ(target.client->Messages('DATA').size(), 1u);
}


// Text dropped by another program reaches the window under the drop point as a B_SIMPLE_DATA
// message marked as dropped there; a drop on the desktop or below a modal window reaches none.
TEST_F(ServerDragTest, DropsFromOtherProgramsArriveAsSimpleData)
{
	BMessage text(B_SIMPLE_DATA);
	text.AddData("text/plain", B_MIME_TYPE, "hello", 5);
	headless->DropFromOutside(BPoint(450, 150), text);
	headless->DropFromOutside(BPoint(350, 500), text);
	Sync();
	std::vector<BMessage> drops = target.client->Messages(B_SIMPLE_DATA);
	ASSERT_EQ(drops.size(), 1u);
	EXPECT_TRUE(drops[0].WasDropped());
	EXPECT_EQ(drops[0].DropPoint(), BPoint(450, 150));
	const void* data;
	ssize_t size;
	ASSERT_EQ(drops[0].FindData("text/plain", B_MIME_TYPE, &data, &size), B_OK);
	EXPECT_EQ(std::string((const char*)data, size), "hello");
	EXPECT_TRUE(source.client->Messages(B_SIMPLE_DATA).empty());

	Window modal = Open(BRect(700, 500, 799, 599), B_MODAL_APP_WINDOW_FEEL);
	headless->DropFromOutside(BPoint(450, 150), text);
	Sync();
	EXPECT_EQ(target.client->Messages(B_SIMPLE_DATA).size(), 1u);
	EXPECT_TRUE(modal.client->Messages(B_SIMPLE_DATA).empty());
}
