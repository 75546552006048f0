#ifndef _LIST_H
#define _LIST_H

#include <SupportDefs.h>

// An ordered list of untyped pointers (null among them). The list owns none of its items. Storage
// grows and shrinks in whole blocks of the size given to the constructor (1 for a size below 1):
// it grows as soon as an item does not fit, so a list made with a block size of n allocates room
// for its first n items in one step, and shrinks only when more than a block stands empty.
class BList {
public:
	BList(int32 blockSize = 20);
	BList(const BList& other);
	virtual ~BList();

	BList& operator=(const BList& other);
	bool operator==(const BList& other) const;
	bool operator!=(const BList& other) const { return !(*this == other); }

	// False when memory runs out or index is outside 0 ... CountItems().
	bool AddItem(void* item);
	bool AddItem(void* item, int32 index);
	bool AddList(const BList* list);
	bool AddList(const BList* list, int32 index);

	// Removes the first occurrence; false when the item is not in the list.
	bool RemoveItem(void* item);
	// Returns the removed item, or null for an index out of range.
	void* RemoveItem(int32 index);
	// False for an index out of range; a count that reaches past the end stops there.
	bool RemoveItems(int32 index, int32 count);
	void MakeEmpty();

	// ReplaceItem, SwapItems and MoveItem give false, and change nothing, for an index out of
	// range. MoveItem takes the item out and puts it back at toIndex.
	bool ReplaceItem(int32 index, void* item);
	bool SwapItems(int32 indexA, int32 indexB);
	bool MoveItem(int32 fromIndex, int32 toIndex);
	// compare gets pointers to two items (void* const*), as qsort passes them.
	void SortItems(int (*compare)(const void*, const void*));

	// Null for an index out of range.
	void* ItemAt(int32 index) const;
	void* ItemAtFast(int32 index) const { return fObjectList[index]; }
	void* FirstItem() const;
	void* LastItem() const;
	void* Items() const { return fObjectList; }

	bool HasItem(void* item) const { return IndexOf(item) >= 0; }
	// -1 when the item is not in the list.
	int32 IndexOf(void* item) const;
	int32 CountItems() const { return fItemCount; }
	bool IsEmpty() const { return fItemCount == 0; }

	// Calls func for each item until it returns true.
	void DoForEach(bool (*func)(void* item));
	void DoForEach(bool (*func)(void* item, void* arg), void* arg);

private:
	bool _ResizeArray(int32 count);

	void** fObjectList { nullptr };
	int32 fPhysicalSize { 0 };
	int32 fItemCount { 0 };
	int32 fBlockSize;
};

#endif
