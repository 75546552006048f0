/*
 * Turns the catalogue and an optional filter into the order the grid shows. Update, on a change,
 * and SetFilter both end in _Apply, which rebuilds two tables that are each other's inverse:
 * record numbers by position and positions by record number. At and PositionOf read them, or
 * follow the catalogue's own order when no filter is set.
 */
#include "ShownFonts.h"

#include "FontFilter.h"
#include "FontList.h"

#include <algorithm>


ShownFonts::ShownFonts()
{
}


ShownFonts::~ShownFonts()
{
}


bool
ShownFonts::Update(FontList* catalogue)
{
	// The build count reveals a rebuild behind an unchanged pointer.
	if (catalogue == fCatalogue && (catalogue == nullptr || catalogue->CountBuilds() == fBuild))
		return false;
	fCatalogue = catalogue;
	fBuild = catalogue != nullptr ? catalogue->CountBuilds() : 0;
	// Old record numbers may mean other records after a rebuild, so the whole catalogue is
	// filtered again.
	_Apply(nullptr);
	return true;
}


void
ShownFonts::SetFilter(std::unique_ptr<FontFilter> filter)
{
	std::unique_ptr<FontFilter> previous = std::move(fFilter);
	fFilter = std::move(filter);
	_Apply(previous != nullptr && fFilter != nullptr && fFilter->Narrows(*previous)
		? previous.get() : nullptr);
}


void
ShownFonts::_Apply(const FontFilter* previous)
{
	if (fFilter == nullptr || fCatalogue == nullptr) {
		fNumbers.clear();
		fNumbers.shrink_to_fit();
		fPositions.clear();
		fPositions.shrink_to_fit();
		return;
	}

	// Narrowing looks only at what showed before; otherwise at the whole catalogue.
	std::vector<int32> candidates;
	// Here previous only tells which candidates to take; SetFilter has already asked whether the
	// new filter narrows it.
	if (previous != nullptr)
		candidates.swap(fNumbers);
	else {
		candidates.resize(fCatalogue->CountFonts());
		for (size_t i = 0; i < candidates.size(); i++)
			candidates[i] = int32(i);
	}

	std::vector<std::pair<int32, int32>> ranked;	// rank, number
	ranked.reserve(candidates.size());
	for (int32 number : candidates) {
		const char* family;
		const char* style;
		if (!fCatalogue->GetNames(number, &family, &style))
			continue;
		// A negative rank leaves the record out; lower ranks come first.
		int32 rank = fFilter->Rank(family, style);
		if (rank >= 0)
			ranked.emplace_back(rank, number);
	}
	// By rank, and within a rank by number, which is catalogue order: whatever order the
	// candidates came in.
	std::sort(ranked.begin(), ranked.end());

	fNumbers.clear();
	fNumbers.reserve(ranked.size());
	// With (0, 7) and (2, 3) ranked, position 0 is record 7 and position 1 is record 3; the other
	// entries stay -1.
	fPositions.assign(size_t(fCatalogue->CountFonts()), -1);
	for (const auto& [rank, number] : ranked) {
		fPositions[size_t(number)] = int32(fNumbers.size());
		fNumbers.push_back(number);
	}
}


int32
ShownFonts::CountShown() const
{
	if (fFilter == nullptr)
		return CountAll();
	return int32(fNumbers.size());
}


int32
ShownFonts::CountAll() const
{
	return fCatalogue != nullptr ? fCatalogue->CountFonts() : 0;
}


fnode*
ShownFonts::At(int32 position) const
{
	if (fCatalogue == nullptr)
		return nullptr;
	if (fFilter == nullptr)
		return fCatalogue->FontAt(position);
	if (position < 0 || position >= int32(fNumbers.size()))
		return nullptr;
	return fCatalogue->FontAt(fNumbers[size_t(position)]);
}


int32
ShownFonts::PositionOf(int32 number) const
{
	if (fCatalogue == nullptr || number < 0 || number >= fCatalogue->CountFonts())
		return -1;
	if (fFilter == nullptr)
		return number;
	// The table has the size the catalogue had at the last _Apply, so a record added since has no
	// entry.
	return number < int32(fPositions.size()) ? fPositions[size_t(number)] : -1;
}


BString
ShownFonts::CountText() const
{
	if (fFilter == nullptr)
		return BString();
	return fFilter->CountText(CountShown(), CountAll());
}
