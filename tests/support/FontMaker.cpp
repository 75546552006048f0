#include "FontMaker.h"

#include <algorithm>
#include <map>

namespace FontMaker {

namespace {

typedef std::vector<uint8> Bytes;

void
put16(Bytes& out, uint32 value)
{
	out.push_back(static_cast<uint8>(value >> 8));
	out.push_back(static_cast<uint8>(value));
}

void
put32(Bytes& out, uint32 value)
{
	put16(out, value >> 16);
	put16(out, value & 0xFFFF);
}

// UTF-8 to UTF-16BE for the characters of the Basic Multilingual Plane.
Bytes
utf16(const std::string& text)
{
	Bytes out;
	for (size_t i = 0; i < text.size();) {
		uint8 lead = text[i];
		uint32 code;
		if (lead < 0x80) {
			code = lead;
			i += 1;
		} else if ((lead & 0xE0) == 0xC0 && i + 1 < text.size()) {
			code = ((lead & 0x1F) << 6) | (text[i + 1] & 0x3F);
			i += 2;
		} else if (i + 2 < text.size()) {
			code = ((lead & 0x0F) << 12) | ((text[i + 1] & 0x3F) << 6) | (text[i + 2] & 0x3F);
			i += 3;
		} else {
			break;
		}
		put16(out, code);
	}
	return out;
}

// .notdef and one box per character.
uint32
glyph_count(const Spec& spec)
{
	uint32 count = 1;
	for (const auto& [first, last] : spec.characters)
		count += last - first + 1;
	return count;
}

Bytes
head_table(const Spec& spec)
{
	Bytes t;
	put32(t, 0x00010000);	// version
	put32(t, 0x00010000);	// font revision
	put32(t, 0);	// checksum adjustment: nobody checks
	put32(t, 0x5F0F3CF5);	// magic
	put16(t, 0x000B);	// flags
	put16(t, spec.unitsPerEm);
	for (int i = 0; i < 4; i++)
		put32(t, 0);	// created and modified
	put16(t, 0);	// xMin
	put16(t, static_cast<uint16>(spec.descender));	// yMin
	put16(t, spec.advance);	// xMax
	put16(t, spec.ascender);	// yMax
	put16(t, 0);	// mac style
	put16(t, 8);	// lowest readable size
	put16(t, 2);	// direction hint
	put16(t, 0);	// short loca offsets
	put16(t, 0);	// glyph data format
	return t;
}

Bytes
hhea_table(const Spec& spec)
{
	Bytes t;
	put32(t, 0x00010000);
	put16(t, static_cast<uint16>(spec.ascender));
	put16(t, static_cast<uint16>(spec.descender));
	put16(t, static_cast<uint16>(spec.lineGap));
	put16(t, spec.advance);	// advance width max
	put16(t, 0);	// min left side bearing
	put16(t, 0);	// min right side bearing
	put16(t, spec.advance);	// x max extent
	put16(t, 1);	// caret slope rise
	put16(t, 0);	// caret slope run
	put16(t, 0);	// caret offset
	for (int i = 0; i < 4; i++)
		put16(t, 0);
	put16(t, 0);	// metric data format
	put16(t, glyph_count(spec));	// number of long metrics
	return t;
}

Bytes
maxp_table(const Spec& spec)
{
	Bytes t;
	put32(t, 0x00010000);
	put16(t, glyph_count(spec));
	put16(t, 4);	// max points
	put16(t, 1);	// max contours
	put16(t, 0);
	put16(t, 0);
	put16(t, 2);	// max zones
	for (int i = 0; i < 8; i++)
		put16(t, 0);
	return t;
}

Bytes
hmtx_table(const Spec& spec)
{
	Bytes t;
	for (uint32 g = 0; g < glyph_count(spec); g++) {
		put16(t, spec.advance);
		put16(t, 0);
	}
	return t;
}

// Glyph 0 is empty; every other glyph is a box from the descender to the ascender (each side
// moved out by the overhang).
void
glyph_tables(const Spec& spec, Bytes& glyf, Bytes& loca)
{
	put16(loca, 0);
	put16(loca, 0);
	for (uint32 g = 1; g < glyph_count(spec); g++) {
		int32 left = -spec.overhang;
		int32 right = spec.advance + spec.overhang;
		int32 bottom = spec.descender - spec.overhang;
		int32 top = spec.ascender + spec.overhang;
		put16(glyf, 1);	// one contour
		put16(glyf, static_cast<uint16>(left));
		put16(glyf, static_cast<uint16>(bottom));
		put16(glyf, static_cast<uint16>(right));
		put16(glyf, static_cast<uint16>(top));
		put16(glyf, 3);	// last point of the contour
		put16(glyf, 0);	// no instructions
		for (int i = 0; i < 4; i++)
			glyf.push_back(0x01);	// on curve, 16-bit deltas
		// (left, bottom) (right, bottom) (right, top) (left, top), as deltas.
		for (int32 dx : { left, right - left, 0, left - right })
			put16(glyf, static_cast<uint16>(dx));
		for (int32 dy : { bottom, 0, top - bottom, 0 })
			put16(glyf, static_cast<uint16>(dy));
		put16(loca, static_cast<uint32>(glyf.size() / 2));
	}
}

Bytes
cmap_table(const Spec& spec)
{
	// One segment per control character (mapped to glyph 1, the space's box by default), one
	// per range of characters, glyphs numbered on from 1 in order, and the closing one.
	struct Segment {
		uint16 first;
		uint16 last;
		uint16 delta;
	};
	std::vector<Segment> ranges;
	for (uint16 code : spec.controls)
		ranges.push_back({ code, code, static_cast<uint16>(1 - code) });
	uint32 glyph = 1;
	for (const auto& [first, last] : spec.characters) {
		ranges.push_back({ static_cast<uint16>(first), static_cast<uint16>(last),
			static_cast<uint16>(glyph - first) });
		glyph += last - first + 1;
	}
	ranges.push_back({ 0xFFFF, 0xFFFF, 1 });
	const uint16 segments = static_cast<uint16>(ranges.size());
	uint16 power = 1;
	uint16 selector = 0;
	while (power * 2 <= segments) {
		power *= 2;
		selector++;
	}

	Bytes sub;
	put16(sub, 4);	// format
	put16(sub, 0);	// length, set below
	put16(sub, 0);	// language
	put16(sub, segments * 2);
	put16(sub, power * 2);	// search range
	put16(sub, selector);	// entry selector
	put16(sub, segments * 2 - power * 2);	// range shift
	for (const Segment& range : ranges)
		put16(sub, range.last);
	put16(sub, 0);	// reserved
	for (const Segment& range : ranges)
		put16(sub, range.first);
	for (const Segment& range : ranges)
		put16(sub, range.delta);	// glyph = code + delta
	for (size_t i = 0; i < ranges.size(); i++)
		put16(sub, 0);
	sub[2] = static_cast<uint8>(sub.size() >> 8);
	sub[3] = static_cast<uint8>(sub.size());

	Bytes t;
	put16(t, 0);
	put16(t, 1);
	put16(t, 3);	// Windows
	put16(t, 1);	// Unicode BMP
	put32(t, 12);
	t.insert(t.end(), sub.begin(), sub.end());
	return t;
}

Bytes
name_table(const Spec& spec)
{
	std::string full = spec.family + " " + spec.style;
	std::string postscript;
	for (char c : full) {
		if (c > 0x20 && c < 0x7F)
			postscript += c;
	}
	const std::pair<uint16, std::string> names[] = {
		{ 1, spec.family }, { 2, spec.style }, { 4, full }, { 6, postscript.substr(0, 60) },
	};
	Bytes strings;
	Bytes t;
	put16(t, 0);
	put16(t, std::size(names));
	put16(t, 6 + 12 * std::size(names));
	for (const auto& [id, text] : names) {
		Bytes encoded = utf16(text);
		put16(t, 3);
		put16(t, 1);
		put16(t, 0x0409);
		put16(t, id);
		put16(t, encoded.size());
		put16(t, strings.size());
		strings.insert(strings.end(), encoded.begin(), encoded.end());
	}
	t.insert(t.end(), strings.begin(), strings.end());
	return t;
}

Bytes
post_table()
{
	Bytes t;
	put32(t, 0x00030000);	// no glyph names
	put32(t, 0);	// italic angle
	put16(t, static_cast<uint16>(-100));
	put16(t, 50);
	put32(t, 0);	// proportional: the metrics decide
	for (int i = 0; i < 4; i++)
		put32(t, 0);
	return t;
}

}	// namespace


std::vector<uint8>
Make(const Spec& spec)
{
	std::map<std::string, Bytes> tables;	// sorted by tag, as the directory must be
	tables["head"] = head_table(spec);
	tables["hhea"] = hhea_table(spec);
	tables["maxp"] = maxp_table(spec);
	tables["hmtx"] = hmtx_table(spec);
	glyph_tables(spec, tables["glyf"], tables["loca"]);
	tables["cmap"] = cmap_table(spec);
	tables["name"] = name_table(spec);
	tables["post"] = post_table();

	Bytes out;
	uint16 count = tables.size();
	put32(out, 0x00010000);
	put16(out, count);
	uint16 power = 1;
	uint16 selector = 0;
	while (power * 2 <= count) {
		power *= 2;
		selector++;
	}
	put16(out, power * 16);
	put16(out, selector);
	put16(out, count * 16 - power * 16);

	uint32 offset = 12 + 16 * count;
	Bytes data;
	for (const auto& [tag, table] : tables) {
		out.insert(out.end(), tag.begin(), tag.end());
		put32(out, 0);	// checksum: nobody checks
		put32(out, offset + data.size());
		put32(out, table.size());
		data.insert(data.end(), table.begin(), table.end());
		while (data.size() % 4 != 0)
			data.push_back(0);
	}
	out.insert(out.end(), data.begin(), data.end());
	return out;
}

}	// namespace FontMaker
