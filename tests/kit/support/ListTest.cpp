/*
 * Tests BList, a growable array of untyped pointers. The helpers translate between small indices
 * and pointers into a fixed array, so that a list's content can be written down and compared as a
 * vector of ints. ListOf() builds the starting list, an operation changes it, and Indices() reads
 * it back through CountItems() and ItemAt(). Many tests apply several operations to one list, so
 * each expected vector depends on those before it.
 */
#include <List.h>

#include <gtest/gtest.h>

#include <vector>

namespace {

// Items are the addresses of a fixed array, so a test can name them by index.
int gItems[16];

void*
Item(int index)
{
	return &gItems[index];
}

// The block size is exposed because the tests that grow a list want small blocks, where a few
// items are enough to cross a boundary.
BList
ListOf(std::initializer_list<int> indices, int32 blockSize = 20)
{
	BList list(blockSize);
	for (int index : indices)
		list.AddItem(Item(index));
	return list;
}

// Recovers each index by pointer subtraction, so it may be used only on lists whose items all come
// from gItems. A null item would make the subtraction meaningless.
std::vector<int>
Indices(const BList& list)
{
	std::vector<int> result;
	for (int32 i = 0; i < list.CountItems(); i++)
		result.push_back((int*)list.ItemAt(i) - gItems);
	return result;
}

}	// namespace


TEST(ListTest, AddItemAtIndex)
{
	struct Case {
		int32 index;
		bool added;
		std::vector<int> after;
	};
	// Start from items 0, 1, 2 and insert item 9.
	const Case cases[] = {
		{ 0, true, { 9, 0, 1, 2 } },
		{ 1, true, { 0, 9, 1, 2 } },
		{ 2, true, { 0, 1, 9, 2 } },
		{ 3, true, { 0, 1, 2, 9 } },
		{ 4, false, { 0, 1, 2 } },
		{ -1, false, { 0, 1, 2 } },
	};
	for (const Case& test : cases) {
		SCOPED_TRACE(testing::Message() << "index " << test.index);
		// A block size of 2 makes the insertions cross a block boundary.
		BList list = ListOf({ 0, 1, 2 }, 2);
		EXPECT_EQ(list.AddItem(Item(9), test.index), test.added);
		EXPECT_EQ(Indices(list), test.after);
	}
}


TEST(ListTest, AccessOutOfRangeGivesNull)
{
	BList empty;
	EXPECT_TRUE(empty.IsEmpty());
	EXPECT_EQ(empty.FirstItem(), nullptr);
	EXPECT_EQ(empty.LastItem(), nullptr);
	EXPECT_EQ(empty.ItemAt(0), nullptr);
	// RemoveItem() is overloaded for an index and for a pointer, and a literal 0 can also stand
	// for a null pointer. The cast settles on the index.
	EXPECT_EQ(empty.RemoveItem((int32)0), nullptr);

	BList list = ListOf({ 3, 4, 5 });
	EXPECT_EQ(list.FirstItem(), Item(3));
	EXPECT_EQ(list.LastItem(), Item(5));
	EXPECT_EQ(list.ItemAt(-1), nullptr);
	EXPECT_EQ(list.ItemAt(3), nullptr);
	EXPECT_EQ(list.ItemAt(INT32_MAX), nullptr);
	EXPECT_EQ(list.RemoveItem((int32)3), nullptr);
	EXPECT_EQ(list.CountItems(), 3);
}


TEST(ListTest, RemoveItemByIndexAndPointer)
{
	BList list = ListOf({ 0, 1, 2, 1 });

	// Removal by index returns the removed pointer, while removal by pointer returns only whether
	// something was found.
	EXPECT_EQ(list.RemoveItem((int32)0), Item(0));
	EXPECT_EQ(Indices(list), (std::vector<int> { 1, 2, 1 }));

	// By pointer: the first occurrence goes; a missing item changes nothing.
	EXPECT_TRUE(list.RemoveItem(Item(1)));
	EXPECT_EQ(Indices(list), (std::vector<int> { 2, 1 }));
	EXPECT_FALSE(list.RemoveItem(Item(7)));
	EXPECT_FALSE(list.RemoveItem((void*)nullptr));
	EXPECT_EQ(Indices(list), (std::vector<int> { 2, 1 }));

	EXPECT_EQ(list.IndexOf(Item(1)), 1);
	EXPECT_EQ(list.IndexOf(Item(7)), -1);
	EXPECT_TRUE(list.HasItem(Item(2)));
	EXPECT_FALSE(list.HasItem(Item(0)));
}


TEST(ListTest, RemoveItemsClampsTheCount)
{
	BList list = ListOf({ 0, 1, 2, 3, 4 });
	// With five items the last valid index is 4, so even a start just past the end is refused.
	EXPECT_FALSE(list.RemoveItems(5, 1));
	EXPECT_FALSE(list.RemoveItems(-1, 1));
	EXPECT_TRUE(list.RemoveItems(1, 2));
	EXPECT_EQ(Indices(list), (std::vector<int> { 0, 3, 4 }));
	// Only two items are left from index 1 on, so the count of 100 is cut to 2 and the call still
	// succeeds.
	EXPECT_TRUE(list.RemoveItems(1, 100));
	EXPECT_EQ(Indices(list), (std::vector<int> { 0 }));
}


TEST(ListTest, NullItemsAreItems)
{
	BList list;
	// A null item is stored and counted like any other. A null from ItemAt() therefore does not
	// prove that the index is out of range; only the count does.
	EXPECT_TRUE(list.AddItem(nullptr));
	EXPECT_EQ(list.CountItems(), 1);
	EXPECT_TRUE(list.HasItem(nullptr));
	EXPECT_TRUE(list.RemoveItem((void*)nullptr));
	EXPECT_TRUE(list.IsEmpty());
}


TEST(ListTest, ReorderingOperations)
{
	BList list = ListOf({ 0, 1, 2, 3 });
	// The target is the index the item has after the move: item 0 ends at index 3, and the three
	// others each slide down by one.
	EXPECT_TRUE(list.MoveItem(0, 3));
	EXPECT_EQ(Indices(list), (std::vector<int> { 1, 2, 3, 0 }));
	EXPECT_TRUE(list.MoveItem(3, 1));
	EXPECT_EQ(Indices(list), (std::vector<int> { 1, 0, 2, 3 }));
	EXPECT_FALSE(list.MoveItem(0, 4));

	EXPECT_TRUE(list.SwapItems(0, 3));
	EXPECT_EQ(Indices(list), (std::vector<int> { 3, 0, 2, 1 }));
	EXPECT_FALSE(list.SwapItems(-1, 0));

	EXPECT_TRUE(list.ReplaceItem(1, Item(9)));
	EXPECT_FALSE(list.ReplaceItem(4, Item(9)));
	EXPECT_EQ(Indices(list), (std::vector<int> { 3, 9, 2, 1 }));

	// The comparison function receives pointers to the slots and not the items themselves, hence
	// the extra dereference. The two comparisons give -1, 0 or 1 without narrowing a pointer
	// difference to an int.
	list.SortItems([](const void* a, const void* b) {
		const int* x = *(int* const*)a;
		const int* y = *(int* const*)b;
		return (x > y) - (x < y);
	});
	EXPECT_EQ(Indices(list), (std::vector<int> { 1, 2, 3, 9 }));
}


TEST(ListTest, AddListIntoTheMiddleAndIntoItself)
{
	BList list = ListOf({ 0, 1, 2 });
	BList other = ListOf({ 7, 8 });
	EXPECT_TRUE(list.AddList(&other, 1));
	EXPECT_EQ(Indices(list), (std::vector<int> { 0, 7, 8, 1, 2 }));
	EXPECT_FALSE(list.AddList(&other, 6));
	EXPECT_FALSE(list.AddList(nullptr));

	BList self = ListOf({ 0, 1, 2 }, 2);
	// The source is the list being changed, so its items must be taken as they were before the gap
	// was opened: 0, then 0 1 2, then 1 2. Growing from three items to six with a block of 2 also
	// means the array may move during the call.
	EXPECT_TRUE(self.AddList(&self, 1));
	EXPECT_EQ(Indices(self), (std::vector<int> { 0, 0, 1, 2, 1, 2 }));
	EXPECT_TRUE(self.AddList(&self));
	EXPECT_EQ(self.CountItems(), 12);
	// Index 6 is the first item of the appended second half.
	EXPECT_EQ(self.ItemAt(6), Item(0));
	EXPECT_EQ(self.LastItem(), Item(2));
}


TEST(ListTest, CopyAndCompare)
{
	BList list = ListOf({ 0, 1, 2 });
	BList copy(list);
	EXPECT_TRUE(copy == list);
	// Changing the copy must not show in the original, so the two cannot share their storage.
	copy.AddItem(Item(3));
	EXPECT_TRUE(copy != list);
	EXPECT_EQ(list.CountItems(), 3);

	copy = list;
	EXPECT_TRUE(copy == list);
	BList& alias = copy;
	// Self-assignment: the items must not be dropped before they are copied.
	copy = alias;
	EXPECT_EQ(Indices(copy), (std::vector<int> { 0, 1, 2 }));

	copy.MakeEmpty();
	EXPECT_TRUE(copy.IsEmpty());
	EXPECT_EQ(copy.FirstItem(), nullptr);
	EXPECT_TRUE(copy.AddItem(Item(5)));
	EXPECT_EQ(Indices(copy), (std::vector<int> { 5 }));
}


TEST(ListTest, DoForEachStopsWhenTheFunctionSaysSo)
{
	BList list = ListOf({ 0, 1, 2, 3 });
	std::vector<int> seen;
	// The lambda captures nothing, so it can be passed as a plain function pointer, and the vector
	// travels through the argument instead. Returning true ends the walk, here after the second of
	// four items.
	list.DoForEach(
		[](void* item, void* arg) {
			auto* seen = (std::vector<int>*)arg;
			seen->push_back((int*)item - gItems);
			return seen->size() == 2;
		},
		&seen);
	EXPECT_EQ(seen, (std::vector<int> { 0, 1 }));
}


TEST(ListTest, LargeBlockIsAllocatedInOneStep)
{
	// The storage of a block-sized list must not move while the block fills: every item added
	// after the first lands in the array the first one allocated.
	BList list(65536);
	ASSERT_TRUE(list.AddItem(Item(0)));
	void* storage = list.Items();
	for (int32 i = 1; i < 65536; i++)
		ASSERT_TRUE(list.AddItem(Item(i % 16)));
	EXPECT_EQ(list.Items(), storage);
	EXPECT_EQ(list.CountItems(), 65536);
	// 65535 % 16 is 15, so the last slot holds the last item of the array.
	EXPECT_EQ(list.ItemAt(65535), Item(65535 % 16));
	EXPECT_EQ(list.ItemAt(65536), nullptr);
}


TEST(ListTest, ZeroOrNegativeBlockSizeStillWorks)
{
	// A block size of 0 or less cannot serve as a growth step as it stands; growth must still make
	// progress and keep every item.
	for (int32 blockSize : { 0, -5, 1 }) {
		BList list = ListOf({ 0, 1, 2, 3, 4 }, blockSize);
		EXPECT_EQ(Indices(list), (std::vector<int> { 0, 1, 2, 3, 4 })) << blockSize;
		// Taking items from the end down to none also covers the way back to an empty list.
		while (!list.IsEmpty())
			list.RemoveItem(list.CountItems() - 1);
		EXPECT_EQ(list.LastItem(), nullptr);
	}
}
