/*
 * Fills the font folder in three steps. An installed font is read once, and each damaged copy is
 * renamed and then spoiled. Made fonts follow, each from its own spec, and after them the entries
 * that cannot be read as plain files.
 */
#include "BrokenFonts.h"

#include "FontFixtures.h"
#include "FontMaker.h"

#include <cstdio>

#include <sys/stat.h>
#include <unistd.h>

namespace BrokenFonts {

namespace {

const std::string kLongFamily(500, 'N');

}

// fontconfig names the font with the 500-byte family after its file.
const std::vector<std::string> kListedFamilies = {
	"Broken Smear", "Broken Glyph Ids", "Broken Counts", "long-name",
	"<b>Broken & \"Quoted\"</b>", "Broken 0004",
};


void
Write()
{
	using namespace FontFixtures;
	const Bytes sans = ReadFile(kDejaVuSans);
	const Damage damages[] = { kEmpty, kTruncated, kRandomBytes, kGarbageTables,
		kGarbageGlyphs };
	for (size_t i = 0; i < std::size(damages); i++) {
		char family[16];
		// Four digits make the name 11 bytes, the length of "DejaVu Sans", because Renamed
		// overwrites in place: i = 4 gives "Broken 0004".
		snprintf(family, sizeof(family), "Broken %04d", int(i));
		// The renaming has to come first, as noise over the names would leave nothing to replace.
		WriteFont(std::string("damaged-") + std::to_string(i) + ".ttf",
			Damaged(Renamed(sans, "DejaVu Sans", family), damages[i]));
	}

	FontMaker::Spec smear;
	smear.family = "Broken Smear";
	smear.overhang = 20000;
	WriteFont("smear.ttf", FontMaker::Make(smear));
	FontMaker::Spec ids;
	ids.family = "Broken Glyph Ids";
	ids.glyphShift = 30000;
	WriteFont("glyph-ids.ttf", FontMaker::Make(ids));
	FontMaker::Spec counts;
	counts.family = "Broken Counts";
	counts.claimedGlyphs = 65535;
	WriteFont("counts.ttf", FontMaker::Make(counts));
	FontMaker::Spec longName;
	longName.family = kLongFamily;
	WriteFont("long-name.ttf", FontMaker::Make(longName));
	FontMaker::Spec markup;
	markup.family = "<b>Broken & \"Quoted\"</b>";
	WriteFont("markup.ttf", FontMaker::Make(markup));
	FontMaker::Spec notUTF8;
	notUTF8.family = "Broken \xff\xfe\xc3 \x80Name";
	WriteFont("not-utf8.ttf", FontMaker::Make(notUTF8));

	std::string folder = FontFolder();
	// Opening a FIFO for reading normally blocks until a writer comes, so a reader that does not
	// check the file type hangs here.
	mkfifo((folder + "/fifo.ttf").c_str(), 0600);
	mkdir((folder + "/folder.ttf").c_str(), 0700);
	std::string unreadable = WriteFont("unreadable.ttf", FontMaker::Make(FontMaker::Spec()));
	chmod(unreadable.c_str(), 0);
	symlink("loop-b.ttf", (folder + "/loop-a.ttf").c_str());
	symlink("loop-a.ttf", (folder + "/loop-b.ttf").c_str());
	symlink("nowhere.ttf", (folder + "/dangling.ttf").c_str());
	mkdir((folder + "/looping").c_str(), 0700);
	// The target is relative to the link's own folder and so means the font folder.
	symlink("..", (folder + "/looping/up").c_str());
}

}
