// Turns the Unicode Character Database (UnicodeData.txt, NameAliases.txt, Blocks.txt and
// Jamo.txt, as Debian's unicode-data installs them) into a C++ source with compact tables of the
// Basic Multilingual Plane: character names as runs of word numbers, general categories as runs,
// blocks, and the ranges whose names are computed (CJK ideographs, Hangul syllables) instead
// of stored. detailwindow/UnicodeTable.cpp reads the tables.
//
//	make-unicode-table UCD_FOLDER OUTPUT.cpp

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The order of the general categories in the generated table; UnicodeTable.cpp has the same.
const char* const kCategories[] = {
	"Cn", "Lu", "Ll", "Lt", "Lm", "Lo", "Mn", "Mc", "Me", "Nd", "Nl", "No", "Pc", "Pd", "Ps",
	"Pe", "Pi", "Pf", "Po", "Sm", "Sc", "Sk", "So", "Zs", "Zl", "Zp", "Cc", "Cf", "Cs", "Co",
};

enum RangeKind { kCJKUnified = 0, kCJKCompatibility = 1, kHangul = 2 };

struct Range {
	unsigned start;
	unsigned end;
	int kind;
};

struct Block {
	unsigned start;
	unsigned end;
	std::string name;
};

[[noreturn]] void
Fail(const std::string& what)
{
	std::fprintf(stderr, "make-unicode-table: %s\n", what.c_str());
	std::exit(1);
}

std::vector<std::string>
Split(const std::string& line, char separator)
{
	std::vector<std::string> fields;
	std::string field;
	std::istringstream stream(line);
	while (std::getline(stream, field, separator))
		fields.push_back(field);
	return fields;
}

std::string
Trim(const std::string& text)
{
	size_t first = text.find_first_not_of(" \t\r");
	if (first == std::string::npos)
		return "";
	size_t last = text.find_last_not_of(" \t\r");
	return text.substr(first, last - first + 1);
}

std::ifstream
Open(const std::string& folder, const char* name)
{
	std::ifstream file(folder + "/" + name);
	if (!file)
		Fail("cannot read " + folder + "/" + name + " (Debian's unicode-data package installs it)");
	return file;
}

int
CategoryIndex(const std::string& name)
{
	for (size_t i = 0; i < sizeof(kCategories) / sizeof(kCategories[0]); i++) {
		if (name == kCategories[i])
			return int(i);
	}
	Fail("unknown general category " + name);
}

// A C string literal of the text (names are plain ASCII; anything else is escaped).
std::string
Literal(const std::string& text)
{
	std::string literal = "\"";
	for (unsigned char c : text) {
		if (c == '"' || c == '\\') {
			literal += '\\';
			literal += char(c);
		} else if (c < 0x20 || c > 0x7e) {
			char escape[8];
			std::snprintf(escape, sizeof(escape), "\\%03o", c);
			literal += escape;
		} else
			literal += char(c);
	}
	return literal + "\"";
}

}	// namespace


int
main(int argc, char** argv)
{
	if (argc != 3)
		Fail("usage: make-unicode-table UCD_FOLDER OUTPUT.cpp");
	const std::string folder = argv[1];

	// Control characters have no name of their own; their "control" alias serves as one.
	std::map<unsigned, std::string> controlAliases;
	{
		std::ifstream file = Open(folder, "NameAliases.txt");
		std::string line;
		while (std::getline(file, line)) {
			if (line.empty() || line[0] == '#')
				continue;
			std::vector<std::string> fields = Split(line, ';');
			if (fields.size() < 3 || Trim(fields[2]) != "control")
				continue;
			unsigned code = std::stoul(fields[0], nullptr, 16);
			if (code <= 0xFFFF && controlAliases.count(code) == 0)
				controlAliases[code] = fields[1];
		}
	}

	std::vector<int> categories(0x10000, 0);
	std::map<unsigned, std::string> names;
	std::vector<Range> ranges;
	{
		std::ifstream file = Open(folder, "UnicodeData.txt");
		std::string line;
		unsigned rangeStart = 0;
		while (std::getline(file, line)) {
			std::vector<std::string> fields = Split(line, ';');
			if (fields.size() < 3)
				continue;
			unsigned code = std::stoul(fields[0], nullptr, 16);
			if (code > 0xFFFF)
				break;
			const std::string& name = fields[1];
			int category = CategoryIndex(fields[2]);
			if (name.size() > 8 && name.compare(name.size() - 8, 8, ", First>") == 0) {
				rangeStart = code;
				continue;
			}
			if (name.size() > 7 && name.compare(name.size() - 7, 7, ", Last>") == 0) {
				for (unsigned c = rangeStart; c <= code; c++)
					categories[c] = category;
				if (name.find("CJK Ideograph") != std::string::npos)
					ranges.push_back({rangeStart, code, kCJKUnified});
				else if (name.find("Hangul Syllable") != std::string::npos)
					ranges.push_back({rangeStart, code, kHangul});
				continue;
			}
			categories[code] = category;
			if (name.rfind("CJK COMPATIBILITY IDEOGRAPH-", 0) == 0) {
				if (!ranges.empty() && ranges.back().kind == kCJKCompatibility
					&& ranges.back().end + 1 == code)
					ranges.back().end = code;
				else
					ranges.push_back({code, code, kCJKCompatibility});
				continue;
			}
			if (name == "<control>") {
				auto alias = controlAliases.find(code);
				if (alias != controlAliases.end())
					names[code] = alias->second;
				continue;
			}
			names[code] = name;
		}
	}

	std::vector<Block> blocks;
	{
		std::ifstream file = Open(folder, "Blocks.txt");
		std::string line;
		while (std::getline(file, line)) {
			if (line.empty() || line[0] == '#')
				continue;
			size_t dots = line.find("..");
			size_t semicolon = line.find(';');
			if (dots == std::string::npos || semicolon == std::string::npos)
				continue;
			unsigned start = std::stoul(line.substr(0, dots), nullptr, 16);
			unsigned end = std::stoul(line.substr(dots + 2, semicolon - dots - 2), nullptr, 16);
			if (start > 0xFFFF)
				break;
			blocks.push_back({start, end, Trim(line.substr(semicolon + 1))});
		}
	}

	// The short names of the Hangul jamo, by their role in a syllable.
	std::vector<std::string> leading, vowels, trailing(1, "");
	{
		std::ifstream file = Open(folder, "Jamo.txt");
		std::string line;
		while (std::getline(file, line)) {
			if (line.empty() || line[0] == '#')
				continue;
			std::vector<std::string> fields = Split(line.substr(0, line.find('#')), ';');
			if (fields.size() < 2)
				continue;
			unsigned code = std::stoul(fields[0], nullptr, 16);
			std::string shortName = Trim(fields[1]);
			if (code >= 0x1100 && code <= 0x1112)
				leading.push_back(shortName);
			else if (code >= 0x1161 && code <= 0x1175)
				vowels.push_back(shortName);
			else if (code >= 0x11A8 && code <= 0x11C2)
				trailing.push_back(shortName);
		}
		if (leading.size() != 19 || vowels.size() != 21 || trailing.size() != 28)
			Fail("Jamo.txt does not have the 19 + 21 + 27 jamo of the syllable algorithm");
	}

	// Names become runs of word numbers; the words are stored once.
	std::map<std::string, unsigned> wordNumbers;
	std::vector<std::string> words;
	std::vector<unsigned> nameCodes, tokenStarts, tokens;
	for (const auto& [code, name] : names) {
		nameCodes.push_back(code);
		tokenStarts.push_back(tokens.size());
		for (const std::string& word : Split(name, ' ')) {
			auto found = wordNumbers.find(word);
			if (found == wordNumbers.end()) {
				found = wordNumbers.emplace(word, words.size()).first;
				words.push_back(word);
			}
			tokens.push_back(found->second);
		}
	}
	tokenStarts.push_back(tokens.size());
	if (words.size() > 0xFFFF)
		Fail("more than 65,535 distinct words in the names");

	std::ofstream out(argv[2]);
	if (!out)
		Fail(std::string("cannot write ") + argv[2]);
	out << "// Made by tools/make-unicode-table from the Unicode Character Database; do not edit.\n"
		<< "#include \"UnicodeTableData.h\"\n\nnamespace UnicodeTableData {\n\n";

	out << "const char kWordText[] =\n";
	std::vector<unsigned> wordOffsets;
	unsigned offset = 0;
	for (const std::string& word : words) {
		wordOffsets.push_back(offset);
		offset += word.size() + 1;
		out << "\t" << Literal(word) << " \"\\0\"\n";
	}
	out << "\t;\n";
	out << "const uint32 kWordOffsets[] = {";
	for (size_t i = 0; i < wordOffsets.size(); i++)
		out << (i % 12 == 0 ? "\n\t" : " ") << wordOffsets[i] << ",";
	out << "\n};\nconst uint32 kWordCount = " << words.size() << ";\n\n";

	auto writeArray = [&out](const char* declaration, const std::vector<unsigned>& values) {
		out << declaration << " = {";
		for (size_t i = 0; i < values.size(); i++)
			out << (i % 12 == 0 ? "\n\t" : " ") << values[i] << ",";
		out << "\n};\n";
	};
	writeArray("const uint16 kNamedCodes[]", nameCodes);
	out << "const uint32 kNamedCount = " << nameCodes.size() << ";\n";
	writeArray("const uint32 kNameTokenStarts[]", tokenStarts);
	writeArray("const uint16 kNameTokens[]", tokens);

	std::vector<unsigned> runStarts, runValues;
	for (unsigned code = 0; code <= 0xFFFF; code++) {
		if (runValues.empty() || runValues.back() != unsigned(categories[code])) {
			runStarts.push_back(code);
			runValues.push_back(categories[code]);
		}
	}
	writeArray("\nconst uint16 kCategoryRunStarts[]", runStarts);
	writeArray("const uint8 kCategoryRunValues[]", runValues);
	out << "const uint32 kCategoryRunCount = " << runStarts.size() << ";\n\n";

	out << "const BlockRecord kBlocks[] = {\n";
	for (const Block& block : blocks)
		out << "\t{ " << block.start << ", " << block.end << ", " << Literal(block.name) << " },\n";
	out << "};\nconst uint32 kBlockCount = " << blocks.size() << ";\n\n";

	out << "const RangeRecord kComputedRanges[] = {\n";
	for (const Range& range : ranges)
		out << "\t{ " << range.start << ", " << range.end << ", " << range.kind << " },\n";
	out << "};\nconst uint32 kComputedRangeCount = " << ranges.size() << ";\n\n";

	auto writeJamo = [&out](const char* name, const std::vector<std::string>& jamo) {
		out << "const char* const " << name << "[] = {";
		for (const std::string& shortName : jamo)
			out << " " << Literal(shortName) << ",";
		out << " };\n";
	};
	writeJamo("kJamoLeading", leading);
	writeJamo("kJamoVowel", vowels);
	writeJamo("kJamoTrailing", trailing);
	out << "\n}\n";
	return out ? 0 : 1;
}
