/*
 * Keeps an ordered array of untyped pointers in one block of memory from realloc. Insertions ask
 * _ResizeArray for room before they shift items, while removals close the gap first and shrink
 * afterwards, so the items in use fit the array at each step. Index arguments are checked before
 * anything moves, and a call that returns false leaves the items as they were. Items are copied
 * and compared as pointer values; the list neither frees them nor looks at what they point to.
 */
#include <List.h>

#include <cstdlib>
#include <cstring>

// The storage always holds a whole number of blocks. It grows as soon as an item does not fit and
// shrinks only when more than one block stands empty, so that a list that keeps gaining and losing
// one item at a block boundary does not reallocate each time.

BList::BList(int32 blockSize)
	:
	fBlockSize(blockSize > 0 ? blockSize : 1)
{
}


// The array members start out null and 0, so the assignment finds a valid empty list to resize.
BList::BList(const BList& other)
	:
	fBlockSize(other.fBlockSize)
{
	*this = other;
}


BList::~BList()
{
	free(fObjectList);
}


BList&
BList::operator=(const BList& other)
{
	if (this == &other)
		return *this;

	// Taken over before the resize, because _ResizeArray rounds to this block size.
	fBlockSize = other.fBlockSize;
	if (!_ResizeArray(other.fItemCount)) {
		// Out of memory: leave an empty list rather than a half copy.
		free(fObjectList);
		fObjectList = nullptr;
		fPhysicalSize = 0;
		fItemCount = 0;
		return *this;
	}
	if (other.fItemCount > 0)
		memcpy(fObjectList, other.fObjectList, other.fItemCount * sizeof(void*));
	fItemCount = other.fItemCount;
	return *this;
}


bool
BList::operator==(const BList& other) const
{
	if (fItemCount != other.fItemCount)
		return false;
	// Compares the pointers themselves, so lists of equal but distinct objects differ. Testing for
	// 0 first keeps a null array away from memcmp.
	return fItemCount == 0
		|| memcmp(fObjectList, other.fObjectList, fItemCount * sizeof(void*)) == 0;
}


// Makes room for count items but leaves fItemCount to the caller. When it returns false, the old
// array is still in place.
bool
BList::_ResizeArray(int32 count)
{
	if (count < 0)
		return false;
	if (count == 0 && fObjectList == nullptr)
		return true;

	// Rounds up in 64 bits, so that a count near INT32_MAX cannot overflow. With a block size of
	// 20, a count of 41 gives (41 + 19) / 20 = 3 blocks, or 60 slots.
	int64 blocks = ((int64)count + fBlockSize - 1) / fBlockSize;
	if (blocks == 0)
		blocks = 1;
	int64 wanted = blocks * fBlockSize;
	if (wanted > INT32_MAX)
		wanted = INT32_MAX;

	bool grow = wanted > fPhysicalSize;
	// With 60 slots in blocks of 20, 21 items want 40 slots and the array stays, since 60 - 40 is
	// not above 20. At 20 items it shrinks to 20 slots.
	bool shrink = fPhysicalSize - wanted > fBlockSize;
	if (!grow && !shrink && fObjectList != nullptr)
		return true;

	void** list = (void**)realloc(fObjectList, (size_t)wanted * sizeof(void*));
	if (list == nullptr)
		return shrink;	// keeping a larger buffer is fine; failing to grow is not
	fObjectList = list;
	fPhysicalSize = (int32)wanted;
	return true;
}


bool
BList::AddItem(void* item)
{
	return AddItem(item, fItemCount);
}


bool
BList::AddItem(void* item, int32 index)
{
	if (index < 0 || index > fItemCount || fItemCount == INT32_MAX)
		return false;
	if (!_ResizeArray(fItemCount + 1))
		return false;

	// The ranges overlap, hence memmove. An index equal to fItemCount appends and has no tail to
	// move.
	if (index < fItemCount) {
		memmove(fObjectList + index + 1, fObjectList + index,
			(fItemCount - index) * sizeof(void*));
	}
	fObjectList[index] = item;
	fItemCount++;
	return true;
}


bool
BList::AddList(const BList* list)
{
	return list != nullptr && AddList(list, fItemCount);
}


bool
BList::AddList(const BList* list, int32 index)
{
	if (list == nullptr || index < 0 || index > fItemCount)
		return false;
	int32 count = list->fItemCount;
	if (count == 0)
		return true;
	if ((int64)fItemCount + count > INT32_MAX || !_ResizeArray(fItemCount + count))
		return false;

	if (list == this) {
		// Inserting the list into itself: after the tail moves up, the original items sit in
		// [0, index) and [index + count, 2 * count); copy both runs into the gap.
		memmove(fObjectList + index + count, fObjectList + index,
			(fItemCount - index) * sizeof(void*));
		// For A B C inserted at index 1, the tail has moved to slots 4 and 5. This copies A to
		// slot 1, the next call copies B C to slots 2 and 3, and the result is A A B C B C.
		memcpy(fObjectList + index, fObjectList, index * sizeof(void*));
		memcpy(fObjectList + 2 * index, fObjectList + index + count,
			(count - index) * sizeof(void*));
	} else {
		memmove(fObjectList + index + count, fObjectList + index,
			(fItemCount - index) * sizeof(void*));
		memcpy(fObjectList + index, list->fObjectList, count * sizeof(void*));
	}
	fItemCount += count;
	return true;
}


bool
BList::RemoveItem(void* item)
{
	int32 index = IndexOf(item);
	if (index < 0)
		return false;
	RemoveItem(index);
	return true;
}


void*
BList::RemoveItem(int32 index)
{
	if (index < 0 || index >= fItemCount)
		return nullptr;
	void* item = fObjectList[index];
	RemoveItems(index, 1);
	return item;
}


bool
BList::RemoveItems(int32 index, int32 count)
{
	if (index < 0 || index >= fItemCount || count < 0)
		return false;
	// Comparing with the remaining items avoids the sum index + count, which could overflow.
	if (count > fItemCount - index)
		count = fItemCount - index;

	memmove(fObjectList + index, fObjectList + index + count,
		(fItemCount - index - count) * sizeof(void*));
	fItemCount -= count;
	// The result can be ignored, because a failed shrink just keeps the larger array.
	_ResizeArray(fItemCount);
	return true;
}


bool
BList::ReplaceItem(int32 index, void* item)
{
	if (index < 0 || index >= fItemCount)
		return false;
	fObjectList[index] = item;
	return true;
}


// Keeps at least one block allocated for reuse, since _ResizeArray rounds a count of 0 up to one
// block once an array exists.
void
BList::MakeEmpty()
{
	fItemCount = 0;
	_ResizeArray(0);
}


// Sorts in place with qsort, which does not promise to keep the order of items that compare equal.
void
BList::SortItems(int (*compare)(const void*, const void*))
{
	if (compare != nullptr && fItemCount > 1)
		qsort(fObjectList, fItemCount, sizeof(void*), compare);
}


bool
BList::SwapItems(int32 indexA, int32 indexB)
{
	if (indexA < 0 || indexA >= fItemCount || indexB < 0 || indexB >= fItemCount)
		return false;
	void* item = fObjectList[indexA];
	fObjectList[indexA] = fObjectList[indexB];
	fObjectList[indexB] = item;
	return true;
}


bool
BList::MoveItem(int32 fromIndex, int32 toIndex)
{
	if (fromIndex < 0 || fromIndex >= fItemCount || toIndex < 0 || toIndex >= fItemCount)
		return false;
	void* item = fObjectList[fromIndex];
	// Only the items between the two positions shift, by one slot towards the gap. Moving index 0
	// to 2 in A B C D gives B C A D.
	if (fromIndex < toIndex) {
		memmove(fObjectList + fromIndex, fObjectList + fromIndex + 1,
			(toIndex - fromIndex) * sizeof(void*));
	} else if (fromIndex > toIndex) {
		memmove(fObjectList + toIndex + 1, fObjectList + toIndex,
			(fromIndex - toIndex) * sizeof(void*));
	}
	fObjectList[toIndex] = item;
	return true;
}


void*
BList::ItemAt(int32 index) const
{
	if (index < 0 || index >= fItemCount)
		return nullptr;
	return fObjectList[index];
}


void*
BList::FirstItem() const
{
	return fItemCount > 0 ? fObjectList[0] : nullptr;
}


void*
BList::LastItem() const
{
	return fItemCount > 0 ? fObjectList[fItemCount - 1] : nullptr;
}


int32
BList::IndexOf(void* item) const
{
	for (int32 i = 0; i < fItemCount; i++) {
		if (fObjectList[i] == item)
			return i;
	}
	return -1;
}


void
BList::DoForEach(bool (*func)(void* item))
{
	if (func == nullptr)
		return;
	// The count and the array are read again on each pass. If func removes the current item, the
	// next one slides into its slot and is skipped.
	for (int32 i = 0; i < fItemCount; i++) {
		if (func(fObjectList[i]))
			break;
	}
}


void
BList::DoForEach(bool (*func)(void* item, void* arg), void* arg)
{
	if (func == nullptr)
		return;
	for (int32 i = 0; i < fItemCount; i++) {
		if (func(fObjectList[i], arg))
			break;
	}
}
