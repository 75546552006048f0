// Draws the program's named pictures and writes them into a folder (resources/ by default):
// aboutpic.jpg (400 x 180), ttficon.png and psicon.png (32 x 32), npage_on/off.png and
// ppage_on/off.png (32 x 32), schubknopf.png (46 x 16), and glyphra.png, the application icon
// (128 x 128). Run it with the tests' font set (make pictures) so that the pictures come out the
// same on every machine.

#include <Bitmap.h>
#include <Font.h>
#include <BitmapFile.h>
#include <InterfaceDefs.h>
#include <Painter.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <jpeglib.h>

using BPrivate::Painter;

namespace {

struct Canvas {
	std::unique_ptr<BBitmap> bitmap;
	// Must stay declared after the bitmap. Members are built in this order and destroyed in
	// reverse, and the painter works on the bitmap's image for its whole life.
	std::unique_ptr<Painter> painter;

	// BRect edges are inclusive, so a width of 32 becomes the columns 0 to 31. Width() and
	// Height() add the 1 back.
	Canvas(int width, int height)
		:
		bitmap(new BBitmap(BRect(0, 0, width - 1, height - 1), B_RGBA32)),
		painter(new Painter(&bitmap->Image()))
	{
	}

	// Steps by BytesPerRow() because a row may be longer than its pixels. The row number is not
	// checked and must be from 0 to Height() - 1.
	uint32* Row(int y) const
	{
		return (uint32*)((uint8*)bitmap->Bits() + y * bitmap->BytesPerRow());
	}
	int Width() const { return bitmap->Bounds().IntegerWidth() + 1; }
	int Height() const { return bitmap->Bounds().IntegerHeight() + 1; }
};

// Gives a at t = 0 and b at t = 1, alpha included. The difference is taken as int, so it may be
// negative: 255 to 226 at 0.5 is 240.5, rounded to 241. Keep t within 0 to 1, since the cast to
// uint8 does not clamp.
rgb_color
mix(rgb_color a, rgb_color b, float t)
{
	auto channel = [t](uint8 x, uint8 y) { return (uint8)std::lround(x + (y - x) * t); };
	return make_color(channel(a.red, b.red), channel(a.green, b.green), channel(a.blue, b.blue),
		channel(a.alpha, b.alpha));
}

void
vertical_gradient(Canvas& canvas, BRect rect, rgb_color top, rgb_color bottom)
{
	Painter& p = *canvas.painter;
	p.SetDrawingMode(B_OP_COPY);
	for (float y = rect.top; y <= rect.bottom; y++) {
		// Height() is the distance between the first and last row, so the last row gets exactly
		// the bottom colour: 179 / 179 = 1 in the about picture. A single row has height 0 and
		// takes the top colour instead of dividing by zero.
		float t = rect.Height() > 0 ? (y - rect.top) / rect.Height() : 0;
		p.SetHighColor(mix(top, bottom, t));
		p.FillRect(BRect(rect.left, y, rect.right, y));
	}
}

// A missing font is only reported. The default font is then used at the requested size, and the
// exit status of main() does not change.
BFont
font(const char* family, const char* style, float size)
{
	BFont result;
	if (result.SetFamilyAndStyle(family, style) != B_OK)
		fprintf(stderr, "make-pictures: font %s %s not found, using the default\n", family, style);
	result.SetSize(size);
	return result;
}

// The point is the start of the baseline. Alpha mode makes the colour's own alpha count, which the
// faint letters need. The painter is left in this mode, so code that draws solid shapes afterwards
// has to set B_OP_COPY again.
void
text(Canvas& canvas, const BFont& f, const char* string, BPoint where, rgb_color color)
{
	Painter& p = *canvas.painter;
	p.SetDrawingMode(B_OP_ALPHA);
	p.SetBlendingMode(B_PIXEL_ALPHA, B_ALPHA_COMPOSITE);
	p.SetHighColor(color);
	p.DrawString(f, string, -1, where);
}

// A centred string: the advance gives the horizontal position; vertically the string's ink,
// from its baseline up to about the cap height, is centred in the box.
void
centred_text(Canvas& canvas, const BFont& f, const char* string, BRect box, rgb_color color)
{
	float width = f.StringWidth(string);
	float capHeight = 0.72f * f.Size();
	float x = box.left + (box.Width() + 1 - width) / 2;
	// The added 1 turns the inclusive height into a number of rows. For size 8 in rows 18 to 27
	// the cap height is 5.76, so y = 18 + (9 + 1 + 5.76) / 2 = 25.88, and the floor below puts the
	// baseline on row 25.
	float y = box.top + (box.Height() + 1 + capHeight) / 2;
	text(canvas, f, string, BPoint(std::floor(x), std::floor(y)), color);
}

status_t
write_jpeg(const char* path, const Canvas& canvas, int quality)
{
	FILE* file = fopen(path, "wb");
	if (file == nullptr)
		return B_ERROR;
	jpeg_compress_struct info;
	jpeg_error_mgr error;
	// The standard handler prints a message and ends the process on a fatal error, so the calls
	// below return only if they worked.
	info.err = jpeg_std_error(&error);
	jpeg_create_compress(&info);
	jpeg_stdio_dest(&info, file);
	info.image_width = canvas.Width();
	info.image_height = canvas.Height();
	info.input_components = 3;
	info.in_color_space = JCS_RGB;
	// Needs the input colour space set above, and has to come before the quality, because it
	// resets the compression parameters.
	jpeg_set_defaults(&info);
	jpeg_set_quality(&info, quality, TRUE);
	jpeg_start_compress(&info, TRUE);
	std::vector<uint8> row(canvas.Width() * 3);
	// jpeg_write_scanlines() advances next_scanline, which is what ends this loop.
	while (info.next_scanline < info.image_height) {
		const uint32* pixels = canvas.Row(info.next_scanline);
		for (int x = 0; x < canvas.Width(); x++) {
			// A pixel is read as one 32-bit value with red in bits 16 to 23: 0xff3a6ebe gives 58,
			// 110, 190. The alpha byte is dropped, so the canvas should be fully painted, as the
			// gradient does for the about picture.
			row[x * 3] = (pixels[x] >> 16) & 0xff;
			row[x * 3 + 1] = (pixels[x] >> 8) & 0xff;
			row[x * 3 + 2] = pixels[x] & 0xff;
		}
		JSAMPROW rows[1] = { row.data() };
		jpeg_write_scanlines(&info, rows, 1);
	}
	jpeg_finish_compress(&info);
	jpeg_destroy_compress(&info);
	// Closing writes out what stdio still holds, so a failure here means an incomplete file and
	// counts as an error.
	return fclose(file) == 0 ? B_OK : B_ERROR;
}

const rgb_color kInk = make_color(40, 48, 72);
const rgb_color kAccent = make_color(58, 110, 190);
const rgb_color kPaper = make_color(252, 252, 250);
const rgb_color kPaperShade = make_color(214, 218, 226);
const rgb_color kTransparent = make_color(0, 0, 0, 0);

// The about picture: a band of large specimen letters in several faces over a soft gradient,
// with a baseline rule, in the program's ink and accent colours.
void
draw_about(Canvas& canvas)
{
	// The rectangle is fixed to the 400 by 180 canvas that main() creates; the two sizes have to
	// change together.
	vertical_gradient(canvas, BRect(0, 0, 399, 179), make_color(255, 255, 255),
		make_color(226, 234, 246));
	Painter& p = *canvas.painter;

	struct Letter {
		const char* family;
		const char* style;
		float size;
		const char* text;
		float x;
		float baseline;
		rgb_color color;
	};
	const rgb_color faint = make_color(58, 110, 190, 56);
	const rgb_color soft = make_color(40, 48, 72, 90);
	// Painted in this order, so the two faint letters come first and lie behind the others.
	const Letter letters[] = {
		{ "C059", "Italic", 150, "&", 14, 150, faint },
		{ "URW Gothic", "Demi", 120, "G", 292, 140, faint },
		{ "Nimbus Roman", "Regular", 96, "Aa", 40, 122, make_color(40, 48, 72, 220) },
		{ "DejaVu Sans", "Bold", 96, "g", 168, 118, make_color(58, 110, 190, 230) },
		{ "Nimbus Mono PS", "Regular", 64, "{}", 232, 116, soft },
		{ "Liberation Serif", "Italic", 60, "\xc3\x9f", 316, 112, make_color(40, 48, 72, 200) },
		{ "Standard Symbols PS", "Regular", 40, "\xce\xa9", 258, 60, soft },
	};
	for (const Letter& letter : letters) {
		text(canvas, font(letter.family, letter.style, letter.size), letter.text,
			BPoint(letter.x, letter.baseline), letter.color);
	}

	// The baseline and the x-height of the big letters, as a type designer marks them.
	p.SetDrawingMode(B_OP_ALPHA);
	p.SetHighColor(make_color(58, 110, 190, 150));
	// Row 122 is the baseline given for "Aa" in the table above. Moving those letters means moving
	// both lines.
	p.StrokeLine(BPoint(20, 122), BPoint(379, 122));
	p.SetHighColor(make_color(58, 110, 190, 70));
	p.StrokeLine(BPoint(20, 76), BPoint(379, 76));

	// Below the rule the picture stays plain: the about window writes its version and credit
	// lines there (at 146 and 159 in the picture's rows).
}

// A page with a folded corner, the base of the icons.
void
draw_page(Canvas& canvas, BRect page, rgb_color paper, rgb_color edge)
{
	Painter& p = *canvas.painter;
	const float fold = 7;
	// The points run clockwise from the top left, with the top right corner cut off by the fold.
	BPoint outline[] = {
		BPoint(page.left, page.top), BPoint(page.right - fold, page.top),
		BPoint(page.right, page.top + fold), BPoint(page.right, page.bottom),
		BPoint(page.left, page.bottom),
	};
	p.SetDrawingMode(B_OP_COPY);
	// A soft shadow one pixel down and right.
	p.SetHighColor(make_color(0, 0, 0, 60));
	p.SetDrawingMode(B_OP_ALPHA);
	BPoint shadow[5];
	// The shadow is painted before the page, which covers all but a thin strip at the right and
	// bottom. The page therefore needs a free pixel on those sides.
	for (int i = 0; i < 5; i++)
		shadow[i] = outline[i] + BPoint(1, 1);
	p.FillPolygon(shadow, 5);
	p.SetDrawingMode(B_OP_COPY);
	p.SetHighColor(paper);
	p.FillPolygon(outline, 5);
	p.SetHighColor(edge);
	p.StrokePolygon(outline, 5, true);
	BPoint corner[] = {
		BPoint(page.right - fold, page.top), BPoint(page.right - fold, page.top + fold),
		BPoint(page.right, page.top + fold),
	};
	p.SetHighColor(kPaperShade);
	p.FillTriangle(corner[0], corner[1], corner[2]);
	p.SetHighColor(edge);
	// Left open, so only the two inner sides of the fold are drawn. The third side is the diagonal
	// of the outline.
	p.StrokePolygon(corner, 3, false);
}

void
draw_format_icon(Canvas& canvas, const char* label, const BFont& labelFont, rgb_color band)
{
	draw_page(canvas, BRect(4, 1, 26, 29), kPaper, kInk);
	Painter& p = *canvas.painter;
	p.SetDrawingMode(B_OP_COPY);
	p.SetHighColor(band);
	// Lies one pixel inside the page's left and right edges, 4 and 26, so the ink outline stays
	// visible.
	p.FillRect(BRect(5, 18, 25, 27));
	centred_text(canvas, labelFont, label, BRect(5, 18, 25, 27), make_color(255, 255, 255));
	centred_text(canvas, font("Nimbus Roman", "Regular", 13), "Aa", BRect(5, 4, 22, 16), kInk);
}

// A page with an arrow; pressed, it sits one pixel lower and right on a darker page.
void
draw_page_button(Canvas& canvas, bool next, bool pressed)
{
	BPoint shift = pressed ? BPoint(1, 1) : BPoint(0, 0);
	// Everything below is placed relative to this rectangle, so the pressed state moves lines and
	// arrow along with the page.
	BRect page = BRect(5, 2, 25, 28).OffsetByCopy(shift.x, shift.y);
	draw_page(canvas, page, pressed ? make_color(226, 232, 242) : kPaper, kInk);
	Painter& p = *canvas.painter;
	p.SetDrawingMode(B_OP_COPY);
	p.SetHighColor(make_color(170, 176, 190));
	// For the unpressed page, rows 2 to 28, this draws lines at 8, 12, 16, 20 and 24. The arrow is
	// painted over them afterwards.
	for (float y = page.top + 6; y < page.bottom - 3; y += 4)
		p.StrokeLine(BPoint(page.left + 3, y), BPoint(page.right - 4, y));

	float cy = page.top + 14;
	// The tip reaches two pixels beyond the page. Unpressed, "next" has its tip at 27, the
	// arrowhead's base at 16 and the shaft's end at 10; "previous" mirrors this with 3, 14 and 20.
	float tip = next ? page.right + 2 : page.left - 2;
	float back = next ? tip - 11 : tip + 11;
	float stem = next ? back - 6 : back + 6;
	p.SetHighColor(pressed ? mix(kAccent, kInk, 0.4f) : kAccent);
	p.FillTriangle(BPoint(tip, cy), BPoint(back, cy - 7), BPoint(back, cy + 7));
	// For "previous" the shaft's end lies to the right of the base, 20 against 14, and a BRect
	// needs its smaller edge first.
	p.FillRect(BRect(std::min(stem, back), cy - 3, std::max(stem, back), cy + 3));
	p.SetHighColor(kInk);
	p.StrokeTriangle(BPoint(tip, cy), BPoint(back, cy - 7), BPoint(back, cy + 7));
}

// The grip: a rounded knob with a row of dimples.
void
draw_knob(Canvas& canvas)
{
	Painter& p = *canvas.painter;
	BRect knob(0, 0, 45, 15);
	p.SetDrawingMode(B_OP_COPY);
	// The panel colour fills the whole rectangle first, because the rounded shape leaves the four
	// corners uncovered.
	p.SetHighColor(ui_color(B_PANEL_BACKGROUND_COLOR));
	p.FillRect(knob);
	p.SetHighColor(tint_color(ui_color(B_PANEL_BACKGROUND_COLOR), B_DARKEN_2_TINT));
	p.FillRoundRect(knob, 7, 7);
	p.SetHighColor(make_color(236, 236, 236));
	p.FillRoundRect(knob.InsetByCopy(1, 1), 6, 6);
	p.SetHighColor(make_color(200, 200, 200));
	p.FillRoundRect(BRect(2, 8, 43, 13), 5, 4);
	// Six dimples, at 9, 14, 19, 24, 29 and 34. They span columns 9 to 36, which centres them in 0
	// to 45.
	for (float x = 9; x <= 36; x += 5) {
		p.SetHighColor(make_color(255, 255, 255));
		p.FillEllipse(BRect(x, 5, x + 2, 7));
		p.SetHighColor(make_color(110, 110, 110));
		// One row lower than the white ellipse, so a light edge remains above each dimple.
		p.FillEllipse(BRect(x, 6, x + 2, 8));
		p.SetHighColor(make_color(170, 170, 170));
		p.FillRect(BRect(x + 1, 7, x + 1, 7));
	}
	p.SetHighColor(make_color(96, 96, 96));
	p.StrokeRoundRect(knob, 7, 7);
}

void
draw_app_icon(Canvas& canvas)
{
	Painter& p = *canvas.painter;
	p.SetDrawingMode(B_OP_COPY);
	p.SetHighColor(kTransparent);
	p.FillRect(BRect(0, 0, 127, 127));
	// A tile of four sample boxes, the main window in small, with a large letter over it.
	p.SetHighColor(make_color(0, 0, 0, 70));
	p.SetDrawingMode(B_OP_ALPHA);
	// The shadow has the tile's size, moved 4 pixels right and 6 down, and must be painted before
	// the tile covers most of it.
	p.FillRoundRect(BRect(10, 12, 121, 123), 18, 18);
	p.SetDrawingMode(B_OP_COPY);
	p.SetHighColor(kPaper);
	p.FillRoundRect(BRect(6, 6, 117, 117), 18, 18);
	p.SetHighColor(make_color(160, 200, 240));
	p.FillRect(BRect(16, 16, 60, 60));
	p.SetHighColor(kInk);
	p.SetPenSize(2);
	p.StrokeRoundRect(BRect(6, 6, 117, 117), 18, 18);
	// The pen size stays set in the painter, so it goes back to 1 before the thin box outlines.
	p.SetPenSize(1);
	p.SetHighColor(make_color(120, 128, 150));
	// The boxes span 16 to 60 and 63 to 107 both ways, which leaves a margin of 10 to each side of
	// the tile, 6 to 117.
	p.StrokeRect(BRect(16, 16, 60, 60));
	p.StrokeRect(BRect(63, 16, 107, 60));
	p.StrokeRect(BRect(16, 63, 60, 107));
	p.StrokeRect(BRect(63, 63, 107, 107));
	// The text boxes end 8 rows above the drawn ones, 52 against 60, which lifts the letters by
	// about 4 pixels.
	centred_text(canvas, font("Nimbus Roman", "Regular", 30), "Aa", BRect(16, 16, 60, 52), kInk);
	centred_text(canvas, font("DejaVu Sans", "Bold", 30), "g", BRect(63, 16, 107, 52), kAccent);
	centred_text(canvas, font("URW Gothic", "Demi", 30), "R", BRect(16, 63, 60, 99), kInk);
	centred_text(canvas, font("C059", "Italic", 30), "&", BRect(63, 63, 107, 99), kAccent);
}

bool
save_png(const std::string& folder, const char* name, const Canvas& canvas)
{
	std::string path = folder + "/" + name + ".png";
	status_t status = BPrivate::write_png(path.c_str(), canvas.bitmap.get());
	if (status != B_OK)
		fprintf(stderr, "make-pictures: cannot write %s\n", path.c_str());
	return status == B_OK;
}

}

int
main(int argc, char** argv)
{
	// The folder has to exist already: fopen() in write_jpeg() creates the file but no
	// directories.
	std::string folder = argc > 1 ? argv[1] : "resources";
	bool ok = true;

	Canvas about(400, 180);
	draw_about(about);
	std::string aboutPath = folder + "/aboutpic.jpg";
	if (write_jpeg(aboutPath.c_str(), about, 92) != B_OK) {
		fprintf(stderr, "make-pictures: cannot write %s\n", aboutPath.c_str());
		ok = false;
	}

	Canvas ttf(32, 32);
	draw_format_icon(ttf, "TT", font("DejaVu Sans", "Bold", 8), kAccent);
	// Unlike &&, this always calls save_png(), so one failed picture does not keep the rest from
	// being written. A single failure is still enough for exit status 1.
	ok &= save_png(folder, "ttficon", ttf);
	Canvas ps(32, 32);
	draw_format_icon(ps, "PS", font("DejaVu Sans", "Bold", 8), make_color(180, 60, 50));
	ok &= save_png(folder, "psicon", ps);

	for (bool next : { true, false }) {
		for (bool pressed : { false, true }) {
			Canvas button(32, 32);
			draw_page_button(button, next, pressed);
			std::string name = std::string(next ? "npage" : "ppage") + (pressed ? "_on" : "_off");
			ok &= save_png(folder, name.c_str(), button);
		}
	}

	// Must match the rectangle 0 to 45 by 0 to 15 that draw_knob() fills.
	Canvas knob(46, 16);
	draw_knob(knob);
	ok &= save_png(folder, "schubknopf", knob);

	Canvas icon(128, 128);
	draw_app_icon(icon);
	ok &= save_png(folder, "glyphra", icon);
	return ok ? 0 : 1;
}
