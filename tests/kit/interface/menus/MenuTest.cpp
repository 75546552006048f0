// The item tree of menus without windows: finding, indexing, removing, enabling, invoking.

#include <Looper.h>
#include <Menu.h>
#include <MenuItem.h>
#include <Message.h>
#include <PopUpMenu.h>
#include <SeparatorItem.h>

#include <gtest/gtest.h>

namespace {

// Builds top > Sub > Deeper > Nested, so lookups by label and by command code must descend two
// submenu levels to succeed.
TEST(MenuTest, ItemsAreFoundIndexedAndRemovedThroughSubmenus)
{
	BMenu top("top");
	BMenu* sub = new BMenu("Sub");
	BMenu* deep = new BMenu("Deeper");
	BMenuItem* first = new BMenuItem("First", new BMessage('frst'));
	BMenuItem* nested = new BMenuItem("Nested", new BMessage('nest'));
	deep->AddItem(nested);
	sub->AddItem(deep);
	top.AddItem(first);
	top.AddSeparatorItem();
	ASSERT_TRUE(top.AddItem(sub));

	EXPECT_EQ(top.CountItems(), 3);
	EXPECT_EQ(top.FindItem("Nested"), nested);
	EXPECT_EQ(top.FindItem('nest'), nested);
	EXPECT_EQ(top.FindItem("Missing"), nullptr);
	EXPECT_EQ(top.FindItem(uint32('none')), nullptr);
	EXPECT_EQ(nested->Menu(), deep);
	EXPECT_EQ(deep->Supermenu(), sub);
	EXPECT_EQ(sub->Supermenu(), &top);
	EXPECT_STREQ(sub->Superitem()->Label(), "Sub");
	// The separator takes index 1, which puts the submenu at 2.
	EXPECT_EQ(top.IndexOf(sub), 2);
	EXPECT_EQ(top.SubmenuAt(2), sub);
	EXPECT_EQ(top.IndexOf(first), 0);

	// An item is in one menu at a time.
	BMenu other("other");
	EXPECT_FALSE(other.AddItem(first));
	EXPECT_FALSE(top.AddItem(static_cast<BMenuItem*>(nullptr)));
	BMenuItem* far = new BMenuItem("far", nullptr);
	// Index 9 lies past the three existing items. A refused item gains no owner, so the test must
	// delete it itself.
	EXPECT_FALSE(top.AddItem(far, 9));
	EXPECT_EQ(far->Menu(), nullptr);
	delete far;

	// Removing a submenu hands it back whole.
	ASSERT_TRUE(top.RemoveItem(sub));
	EXPECT_EQ(sub->Superitem(), nullptr);
	EXPECT_EQ(top.FindItem("Nested"), nullptr);
	EXPECT_EQ(sub->FindItem("Nested"), nested);
	// Once removed, the submenu belongs to the caller; deleting it also frees Deeper and Nested.
	delete sub;

	// The int32 cast selects the overload taking an index, since a literal 0 could also convert to
	// a pointer.
	BMenuItem* taken = top.RemoveItem(int32(0));
	EXPECT_EQ(taken, first);
	EXPECT_EQ(first->Menu(), nullptr);
	EXPECT_EQ(top.RemoveItem(int32(7)), nullptr);
	delete taken;
}


TEST(MenuTest, DisabledItemsAndMenusRefuseToBeInvoked)
{
	BLooper* looper = new BLooper("target");
	looper->Run();
	BMenu top("top");
	BMenu* sub = new BMenu("Sub");
	BMenuItem* item = new BMenuItem("Item", new BMessage('item'));
	item->SetTarget(looper);
	sub->AddItem(item);
	top.AddItem(sub);

	EXPECT_EQ(item->Invoke(), B_OK);
	item->SetEnabled(false);
	EXPECT_EQ(item->Invoke(), B_NOT_ALLOWED);
	item->SetEnabled(true);
	// The item's own flag is on again, so the refusal below comes solely from the menu two levels
	// up.
	top.SetEnabled(false);
	EXPECT_FALSE(item->IsEnabled());
	EXPECT_EQ(item->Invoke(), B_NOT_ALLOWED);
	top.SetEnabled(true);
	// Disabling the superitem disables its submenu, and through that the items inside.
	sub->Superitem()->SetEnabled(false);
	EXPECT_FALSE(sub->IsEnabled());
	EXPECT_EQ(item->Invoke(), B_NOT_ALLOWED);

	BSeparatorItem separator;
	separator.SetEnabled(true);
	EXPECT_FALSE(separator.IsEnabled());
	// Quit needs the looper locked and deletes it, so no delete follows.
	looper->Lock();
	looper->Quit();
}


TEST(MenuTest, LabelFromMarkedImpliesRadioModeAndLabelsTheSuperitem)
{
	BMenu top("top");
	// Both flags default to true, so they are passed as false to start with independent marks.
	BPopUpMenu* sizes = new BPopUpMenu("Size", false, false);
	EXPECT_FALSE(sizes->IsRadioMode());
	BMenuItem* small = new BMenuItem("Small", nullptr);
	BMenuItem* large = new BMenuItem("Large", nullptr);
	sizes->AddItem(small);
	sizes->AddItem(large);
	top.AddItem(sizes);
	small->SetMarked(true);
	large->SetMarked(true);
	EXPECT_TRUE(small->IsMarked()) << "not in radio mode: marks are independent";

	sizes->SetLabelFromMarked(true);
	EXPECT_TRUE(sizes->IsRadioMode());
	// Both items are already marked here; marking Large again must still clear Small.
	large->SetMarked(true);
	EXPECT_FALSE(small->IsMarked());
	EXPECT_STREQ(sizes->Superitem()->Label(), "Large");
	// Labelling from the marked item depends on radio mode, so leaving that mode switches it off
	// too.
	sizes->SetRadioMode(false);
	EXPECT_FALSE(sizes->IsLabelFromMarked());
}

}
