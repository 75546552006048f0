// Rasterising lines, ellipses, rounded rectangles, arcs and polygons into spans, following the
// pixel rule of Painter.h.

#include <PainterPrivate.h>

#include <algorithm>
#include <cmath>
#include <utility>

namespace BPrivate {

namespace {

// An area bounded by a rounded rectangle (an ellipse when the radii are half its size), in
// buffer coordinates: the area from left to right and top to bottom, not a BRect.
struct RoundArea {
	double left, top, right, bottom;
	// The constructor keeps both radii between 0 and half the size. When either is 0, Row() treats
	// the corners as square.
	double xRadius, yRadius;

	RoundArea(double l, double t, double r, double b, double xr, double yr)
		: left(l), top(t), right(r), bottom(b)
	{
		// The inner std::max keeps the upper limit at 0 when the area is inside out, as the hole
		// under a pen wider than the shape can be; std::clamp needs ordered limits. Negative radii
		// end up as 0.
		xRadius = std::clamp(xr, 0.0, std::max(0.0, (r - l) / 2));
		yRadius = std::clamp(yr, 0.0, std::max(0.0, (b - t) / 2));
	}

	static RoundArea Ellipse(double l, double t, double r, double b)
	{
		return RoundArea(l, t, r, b, (r - l) / 2, (b - t) / 2);
	}

	RoundArea Grown(double by) const
	{
		// A radius of 0 stays 0, so square corners remain square at any pen size.
		return RoundArea(left - by, top - by, right + by, bottom + by,
			xRadius > 0 ? xRadius + by : 0, yRadius > 0 ? yRadius + by : 0);
	}

	// The columns of row y; false when the row has none.
	bool Row(int64 y, int64& first, int64& last) const
	{
		// The top edge is exclusive and the bottom one inclusive, so two areas that share an edge
		// never both claim a row on it.
		if (!(y > top && y <= bottom))
			return false;
		double inset = 0;
		if (xRadius > 0 && yRadius > 0) {
			// How far the row lies into a corner; 0 on the straight part between the corners,
			// which then needs no inset.
			double dy = 0;
			if (y < top + yRadius)
				dy = top + yRadius - y;
			else if (y > bottom - yRadius)
				dy = y - (bottom - yRadius);
			if (dy > 0) {
				// Ellipse equation solved for x. With radii 4 and 5 and dy = 3, q is 0.6, the root
				// is 0.8 and the row starts 4 * 0.2 = 0.8 further in. The std::max keeps a
				// rounding error from putting a negative number under the root.
				double q = dy / yRadius;
				inset = xRadius * (1 - std::sqrt(std::max(0.0, 1 - q * q)));
			}
		}
		first = span_first(left + inset);
		last = span_last(right - inset);
		// A row can lie between top and bottom and still hold no column, when the area is very
		// narrow there or inside out.
		return first <= last;
	}

	int64 FirstRow() const { return span_first(top); }
	int64 LastRow() const { return span_last(bottom); }
};

bool
finite_point(double x, double y)
{
	return std::isfinite(x) && std::isfinite(y);
}

void
add_filled(Painter::SpanList& spans, const RoundArea& area)
{
	int64 last = spans.LastRow(area.LastRow());
	for (int64 y = spans.FirstRow(area.FirstRow()); y <= last; y++) {
		int64 a, b;
		if (area.Row(y, a, b))
			spans.Add(y, a, b);
	}
}

// Row y of `outer` without the columns from `first` to `last`.
void
add_row_without(Painter::SpanList& spans, int64 y, int64 a, int64 b, int64 first, int64 last)
{
	// An empty gap must be caught first: for a row 2 to 6 with first = 6 and last = 3, the two
	// pieces below would be 2 to 5 and 4 to 6 and overlap.
	if (first > last) {
		spans.Add(y, a, b);
		return;
	}
	// The gap may reach past either end of the row. Row 2 to 9 without 4 to 6 leaves 2 to 3 and 7
	// to 9; a gap that starts at or before `a` leaves no left piece.
	if (a < first)
		spans.Add(y, a, std::min(b, first - 1));
	if (b > last)
		spans.Add(y, std::max(a, last + 1), b);
}

// The pixels of the filled area that have a 4-neighbour outside it.
void
add_boundary(Painter::SpanList& spans, const RoundArea& area)
{
	int64 last = spans.LastRow(area.LastRow());
	for (int64 y = spans.FirstRow(area.FirstRow()); y <= last; y++) {
		int64 a, b;
		if (!area.Row(y, a, b))
			continue;
		int64 aboveA, aboveB, belowA, belowB;
		// With no row above or below, each pixel here has an outside neighbour, so the whole row
		// is boundary.
		if (!area.Row(y - 1, aboveA, aboveB) || !area.Row(y + 1, belowA, belowB)) {
			spans.Add(y, a, b);
			continue;
		}
		// A pixel is interior when its left and right neighbours are in this row and the rows
		// above and below both contain its column. For a row 0 to 10 with 3 to 7 above and 0 to 10
		// below, the interior is 3 to 7, which leaves 0 to 2 and 8 to 10.
		int64 innerFirst = std::max({ a + 1, aboveA, belowA });
		int64 innerLast = std::min({ b - 1, aboveB, belowB });
		add_row_without(spans, y, a, b, innerFirst, innerLast);
	}
}

// The band between two areas, inner inside outer.
void
add_band(Painter::SpanList& spans, const RoundArea& outer, const RoundArea& inner)
{
	int64 last = spans.LastRow(outer.LastRow());
	for (int64 y = spans.FirstRow(outer.FirstRow()); y <= last; y++) {
		int64 a, b;
		if (!outer.Row(y, a, b))
			continue;
		int64 innerFirst, innerLast;
		// Rows that miss the hole, above it, below it or when it is empty, belong to the band in
		// full.
		if (!inner.Row(y, innerFirst, innerLast)) {
			spans.Add(y, a, b);
			continue;
		}
		add_row_without(spans, y, a, b, innerFirst, innerLast);
	}
}

// A polygon area by the non-zero winding rule.
void
add_polygon(Painter::SpanList& spans, const double* xs, const double* ys, int32 count)
{
	// Edges are stored with y0 < y1; `direction` keeps which way the outline ran, 1 towards larger
	// y and -1 towards smaller.
	struct Edge {
		double x0, y0, x1, y1;
		int direction;
	};
	std::vector<Edge> edges;
	edges.reserve(count);
	// Reads the first point, so `count` must be at least 1.
	double minY = ys[0];
	double maxY = ys[0];
	for (int32 i = 0; i < count; i++) {
		int32 next = (i + 1) % count;
		// One point that is not finite drops the whole polygon. No span has been added by then.
		if (!finite_point(xs[i], ys[i]))
			return;
		minY = std::min(minY, ys[i]);
		maxY = std::max(maxY, ys[i]);
		// Horizontal edges cross no row, and would divide by zero in the crossing formula below.
		if (ys[i] == ys[next])
			continue;
		if (ys[i] < ys[next])
			edges.push_back(Edge { xs[i], ys[i], xs[next], ys[next], 1 });
		else
			edges.push_back(Edge { xs[next], ys[next], xs[i], ys[i], -1 });
	}

	std::vector<std::pair<double, int>> crossings;
	int64 last = spans.LastRow(span_last(maxY));
	for (int64 y = spans.FirstRow(span_first(minY)); y <= last; y++) {
		crossings.clear();
		for (const Edge& edge : edges) {
			// Half open, so a vertex where the outline carries on in the same direction counts
			// once: with edges from 0 to 4 and 4 to 9, row 4 meets just the first.
			if (edge.y0 < y && y <= edge.y1) {
				double x = edge.x0 + (y - edge.y0) * (edge.x1 - edge.x0) / (edge.y1 - edge.y0);
				crossings.emplace_back(x, edge.direction);
			}
		}
		// The winding count below needs the crossings from left to right.
		std::sort(crossings.begin(), crossings.end());
		int winding = 0;
		double start = 0;
		// A span opens when the winding leaves 0 and closes when it returns there. Directions 1,
		// 1, -1, -1 at x = 1, 3, 6, 8 give one span from 1 to 8, so overlapping parts of the
		// outline are not added twice.
		for (const auto& crossing : crossings) {
			int before = winding;
			winding += crossing.second;
			if (before == 0 && winding != 0)
				start = crossing.first;
			else if (before != 0 && winding == 0)
				spans.Add(y, span_first(start), span_last(crossing.first));
		}
	}
}

// Cuts the segment to the box (Liang-Barsky); false when nothing of it is inside.
bool
clip_segment(double& x0, double& y0, double& x1, double& y1, double left, double top,
	double right, double bottom)
{
	// t0 and t1 bound the part of the segment still inside, as fractions of its length. Each side
	// of the box can only narrow them.
	double t0 = 0, t1 = 1;
	double dx = x1 - x0, dy = y1 - y0;
	const double p[4] = { -dx, dx, -dy, dy };
	const double q[4] = { x0 - left, right - x0, y0 - top, bottom - y0 };
	for (int i = 0; i < 4; i++) {
		// The segment runs parallel to this side: it is either wholly outside it or not limited by
		// it.
		if (p[i] == 0) {
			if (q[i] < 0)
				return false;
			continue;
		}
		// Negative p means the segment enters through this side, positive that it leaves. For x
		// from 0 to 100 and a box from 10 to 60, the entry is at 0.1 and the exit at 0.6.
		double t = q[i] / p[i];
		if (p[i] < 0)
			t0 = std::max(t0, t);
		else
			t1 = std::min(t1, t);
		if (t0 > t1)
			return false;
	}
	// Both ends are worked out from the old x0 and y0 before any of the references is overwritten.
	double nx0 = x0 + t0 * dx, ny0 = y0 + t0 * dy;
	double nx1 = x0 + t1 * dx, ny1 = y0 + t1 * dy;
	x0 = nx0; y0 = ny0; x1 = nx1; y1 = ny1;
	return true;
}

// Parametric angle test for arcs; angles in degrees.
struct AngleRange {
	double start { 0 };
	double span { 360 };
	double cx, cy, rx, ry;

	AngleRange(double startAngle, double arcAngle, const RoundArea& area)
	{
		// A negative arc is turned round to run forwards: start 30 with arc -90 becomes start -60
		// with span 90, and the start is then normalised to 300.
		if (arcAngle < 0) {
			startAngle += arcAngle;
			arcAngle = -arcAngle;
		}
		start = std::fmod(startAngle, 360.0);
		if (start < 0)
			start += 360;
		// Not reduced to one turn, so that Whole() can recognise 360 degrees or more.
		span = arcAngle;
		cx = (area.left + area.right) / 2;
		cy = (area.top + area.bottom) / 2;
		// The minimum keeps Contains() from dividing by zero.
		rx = std::max(1e-9, (area.right - area.left) / 2);
		ry = std::max(1e-9, (area.bottom - area.top) / 2);
	}

	bool Whole() const { return span >= 360; }

	bool Contains(int64 x, int64 y) const
	{
		// Dividing by the radii maps the ellipse to a circle, so angles are measured there and not
		// on screen. With radii 10 and 5, a pixel 5 right of and 5 above the centre is at about 63
		// degrees, not 45. The minus makes angles grow anticlockwise, as y grows downwards.
		double dx = (x - cx) / rx;
		double dy = -(y - cy) / ry;
		// The centre has no angle; it counts as part of any arc.
		if (dx == 0 && dy == 0)
			return true;
		double angle = std::atan2(dy, dx) * (180.0 / M_PI);
		// Degrees past the start. Adding 720 keeps the value positive, since fmod keeps the sign:
		// angle 10 with start 300 gives 430, so 70.
		double offset = std::fmod(angle - start + 720.0, 360.0);
		// Pixels exactly on a bounding ray (a quarter arc's row and column through the
		// centre) belong to the arc despite the rounding of atan2.
		const double kSlack = 1e-9;
		return offset <= span + kSlack || offset >= 360.0 - kSlack;
	}
};

void
filter_by_angle(Painter::SpanList& into, const Painter::SpanList& from, const AngleRange& range)
{
	// Takes y from y1 alone, so the boxes must be one row high. x2 is exclusive. One box can yield
	// several runs, where the arc leaves out its middle.
	for (const pixman_box32_t& box : from.boxes) {
		int64 y = box.y1;
		int64 runStart = -1;
		bool inRun = false;
		for (int64 x = box.x1; x < box.x2; x++) {
			bool inside = range.Contains(x, y);
			if (inside && !inRun) {
				runStart = x;
				inRun = true;
			} else if (!inside && inRun) {
				into.Add(y, runStart, x - 1);
				inRun = false;
			}
		}
		if (inRun)
			into.Add(y, runStart, box.x2 - 1);
	}
}

}

void
Painter::_AddThinLine(SpanList& spans, double x0, double y0, double x1, double y1) const
{
	if (!finite_point(x0, y0) || !finite_point(x1, y1))
		return;
	// End points far outside the buffer are first brought near it along the line, so that
	// rounding to pixels cannot clamp them out of proportion.
	const double kFar = 1 << 24;
	// The margin of 4 pixels leaves the cut ends outside the bounds, so they do not show as ends
	// of the line.
	if (std::max({ std::fabs(x0), std::fabs(y0), std::fabs(x1), std::fabs(y1) }) > kFar) {
		if (!clip_segment(x0, y0, x1, y1, spans.bounds.left - 4.0, spans.bounds.top - 4.0,
				spans.bounds.right + 4.0, spans.bounds.bottom + 4.0))
			return;
	}

	int64 ax = pixel_coord(x0), ay = pixel_coord(y0);
	int64 bx = pixel_coord(x1), by = pixel_coord(y1);
	int64 dx = bx - ax, dy = by - ay;

	// Steps along the longer axis, which gives one pixel per column, or per row for steep lines,
	// and no gaps.
	if (std::llabs(dx) >= std::llabs(dy)) {
		// Stepping in one fixed direction gives the same pixels whichever end comes first.
		if (dx < 0) {
			std::swap(ax, bx);
			std::swap(ay, by);
			dx = -dx;
			dy = -dy;
		}
		// dy is 0 too in this branch: a single pixel, handled here because yAt divides by dx.
		if (dx == 0) {
			spans.Add(ay, ax, ax);
			return;
		}
		// Only the range of x is limited; yAt still counts from the real start, so clipping does
		// not shift the steps of the line.
		int64 first = std::max<int64>(ax, spans.bounds.left);
		int64 last = std::min<int64>(bx, spans.bounds.right);
		if (first > last)
			return;
		// Rounds the exact y to the nearest row in whole numbers. For a line from 0, 0 to 4, 1 the
		// columns 0 and 1 get row 0 and the columns 2 to 4 get row 1.
		auto yAt = [&](int64 x) { return ay + floor_div(2 * (x - ax) * dy + dx, 2 * dx); };
		int64 runStart = first;
		int64 runY = yAt(first);
		for (int64 x = first + 1; x <= last; x++) {
			int64 y = yAt(x);
			if (y != runY) {
				spans.Add(runY, runStart, x - 1);
				runStart = x;
				runY = y;
			}
		}
		spans.Add(runY, runStart, last);
	} else {
		if (dy < 0) {
			std::swap(ax, bx);
			std::swap(ay, by);
			dx = -dx;
			dy = -dy;
		}
		int64 first = std::max<int64>(ay, spans.bounds.top);
		int64 last = std::min<int64>(by, spans.bounds.bottom);
		// dy is above 0 here, because it is longer than dx, so the division holds.
		for (int64 y = first; y <= last; y++) {
			int64 x = ax + floor_div(2 * (y - ay) * dx + dy, 2 * dy);
			spans.Add(y, x, x);
		}
	}
}

void
Painter::_AddWideLine(SpanList& spans, double x0, double y0, double x1, double y1,
	cap_mode cap) const
{
	if (!finite_point(x0, y0) || !finite_point(x1, y1))
		return;
	double half = fPenSize / 2;
	double dx = x1 - x0, dy = y1 - y0;
	double length = std::hypot(dx, dy);
	// A line of no length gets a direction along x, so the rectangle below still has a width and a
	// height.
	double ux = 1, uy = 0;
	if (length > 0) {
		ux = dx / length;
		uy = dy / length;
	}
	double extend;
	switch (cap) {
		case B_SQUARE_CAP:
			extend = half;
			break;
		case B_ROUND_CAP:
			// The discs added at the end make the caps.
			extend = 0;
			break;
		case B_BUTT_CAP:
		default:
			// A line of no length still shows as a square of the pen's size.
			extend = length > 0 ? 0.5 : half;
			break;
	}
	// The half pen width at right angles to the line. From 0, 0 to 10, 0 with pen size 4 and butt
	// caps, the rectangle runs from -0.5 to 10.5 and from -2 to 2.
	double nx = -uy * half, ny = ux * half;
	double sx = x0 - ux * extend, sy = y0 - uy * extend;
	double ex = x1 + ux * extend, ey = y1 + uy * extend;
	const double xs[4] = { sx + nx, ex + nx, ex - nx, sx - nx };
	const double ys[4] = { sy + ny, ey + ny, ey - ny, sy - ny };
	add_polygon(spans, xs, ys, 4);
	if (cap == B_ROUND_CAP) {
		add_filled(spans, RoundArea::Ellipse(x0 - half, y0 - half, x0 + half, y0 + half));
		add_filled(spans, RoundArea::Ellipse(x1 - half, y1 - half, x1 + half, y1 + half));
	}
}

void
Painter::StrokeLine(BPoint start, BPoint end, const pattern& p)
{
	SpanList spans(fClipping.FrameInt());
	double x0 = (double)start.x + fOrigin.x, y0 = (double)start.y + fOrigin.y;
	double x1 = (double)end.x + fOrigin.x, y1 = (double)end.y + fOrigin.y;
	// Round caps overlap the rectangle, so the same pixel can be added twice; the other lines add
	// each pixel once.
	spans.disjoint = !_WidePen() || fCapMode != B_ROUND_CAP;
	if (_WidePen())
		_AddWideLine(spans, x0, y0, x1, y1, fCapMode);
	else
		_AddThinLine(spans, x0, y0, x1, y1);
	_FillSpans(spans, p);
}

// The edges of a polygon: one-pixel lines, or wide lines with round corners.
void
Painter::_AddPolygonOutline(SpanList& spans, const BPoint* points, int32 count, bool closed,
	bool wide) const
{
	int32 segments = closed ? count : count - 1;
	for (int32 i = 0; i < segments; i++) {
		const BPoint& a = points[i];
		const BPoint& b = points[(i + 1) % count];
		double x0 = (double)a.x + fOrigin.x, y0 = (double)a.y + fOrigin.y;
		double x1 = (double)b.x + fOrigin.x, y1 = (double)b.y + fOrigin.y;
		if (!wide) {
			_AddThinLine(spans, x0, y0, x1, y1);
			continue;
		}
		// For open points A, B, C the first segment is open at A and the last at C; with two
		// points both are true for the one segment.
		bool openStart = !closed && i == 0;
		bool openEnd = !closed && i == segments - 1;
		if (openStart || openEnd) {
			// Cap the open end; the corner side gets its round join below.
			double mx = (x0 + x1) / 2, my = (y0 + y1) / 2;
			if (openStart)
				_AddWideLine(spans, x0, y0, mx, my, fCapMode);
			else
				_AddWideLine(spans, mx, my, x0, y0, B_ROUND_CAP);
			if (openEnd)
				_AddWideLine(spans, mx, my, x1, y1, fCapMode);
			else
				_AddWideLine(spans, mx, my, x1, y1, B_ROUND_CAP);
		} else
			_AddWideLine(spans, x0, y0, x1, y1, B_ROUND_CAP);
	}
}

void
Painter::StrokePolygon(const BPoint* points, int32 count, bool closed, const pattern& p)
{
	if (points == nullptr || count < 2)
		return;
	SpanList spans(fClipping.FrameInt());
	// Two points are drawn as an open line: closing them would add the same segment again
	// backwards and lose the caps. `disjoint` is not set, as neighbouring segments share their
	// corner.
	_AddPolygonOutline(spans, points, count, closed && count > 2, _WidePen());
	_FillSpans(spans, p);
}

void
Painter::FillPolygon(const BPoint* points, int32 count, const pattern& p)
{
	if (points == nullptr || count < 3)
		return;
	SpanList spans(fClipping.FrameInt());
	std::vector<double> xs(count), ys(count);
	for (int32 i = 0; i < count; i++) {
		xs[i] = (double)points[i].x + fOrigin.x;
		ys[i] = (double)points[i].y + fOrigin.y;
	}
	add_polygon(spans, xs.data(), ys.data(), count);
	// The outline belongs to the fill, so thin slivers stay connected and the fill covers
	// what StrokePolygon would draw with a one-pixel pen.
	_AddPolygonOutline(spans, points, count, true, false);
	_FillSpans(spans, p);
}

void
Painter::FillTriangle(BPoint a, BPoint b, BPoint c, const pattern& p)
{
	const BPoint points[3] = { a, b, c };
	FillPolygon(points, 3, p);
}

void
Painter::StrokeTriangle(BPoint a, BPoint b, BPoint c, const pattern& p)
{
	const BPoint points[3] = { a, b, c };
	StrokePolygon(points, 3, true, p);
}

// Filled or stroked rounded rectangles and ellipses (radii below 0 mean "half the size").
void
Painter::_FillEllipticShape(BRect rect, float xRadius, float yRadius, bool stroke,
	const pattern& p)
{
	if (!rect.IsValid())
		return;
	// Pixels have their centres on whole coordinates, so half a pixel is added on each side: a
	// rect from 0 to 9 becomes -0.5 to 9.5 and covers ten columns.
	double left = (double)rect.left - 0.5 + fOrigin.x;
	double top = (double)rect.top - 0.5 + fOrigin.y;
	double right = (double)rect.right + 0.5 + fOrigin.x;
	double bottom = (double)rect.bottom + 0.5 + fOrigin.y;
	bool ellipse = xRadius < 0;
	auto make = [&](double l, double t, double r, double b, double xr, double yr) {
		return ellipse ? RoundArea::Ellipse(l, t, r, b) : RoundArea(l, t, r, b, xr, yr);
	};
	RoundArea area = make(left, top, right, bottom, xRadius, yRadius);

	SpanList spans(fClipping.FrameInt());
	// Each row gives one span or two separate ones, so no pixel comes twice.
	spans.disjoint = true;
	if (!stroke)
		add_filled(spans, area);
	else if (!_WidePen())
		add_boundary(spans, area);
	else {
		// The band is centred on the rect's outermost pixels. With pen size 3, a left edge at -0.5
		// gives an outer edge of -1.5 and an inner one of 1.5, which is columns -1 to 1.
		double grow = (fPenSize - 1) / 2;
		RoundArea outer = ellipse
			? RoundArea::Ellipse(left - grow, top - grow, right + grow, bottom + grow)
			: area.Grown(grow);
		double shrink = fPenSize;
		// A pen wider than the shape turns this area inside out. Its rows are then empty, and
		// add_band fills the outer area completely.
		RoundArea inner = ellipse
			? RoundArea::Ellipse(outer.left + shrink, outer.top + shrink,
				outer.right - shrink, outer.bottom - shrink)
			: RoundArea(outer.left + shrink, outer.top + shrink, outer.right - shrink,
				outer.bottom - shrink, outer.xRadius - shrink, outer.yRadius - shrink);
		add_band(spans, outer, inner);
	}
	_FillSpans(spans, p);
}

void
Painter::FillRoundRect(BRect rect, float xRadius, float yRadius, const pattern& p)
{
	// Raising negative radii to 0 matters: below 0 they would select an ellipse.
	_FillEllipticShape(rect, std::max(0.0f, xRadius), std::max(0.0f, yRadius), false, p);
}

void
Painter::StrokeRoundRect(BRect rect, float xRadius, float yRadius, const pattern& p)
{
	_FillEllipticShape(rect, std::max(0.0f, xRadius), std::max(0.0f, yRadius), true, p);
}

void
Painter::FillEllipse(BRect rect, const pattern& p)
{
	_FillEllipticShape(rect, -1, -1, false, p);
}

void
Painter::StrokeEllipse(BRect rect, const pattern& p)
{
	_FillEllipticShape(rect, -1, -1, true, p);
}

void
Painter::_Arc(BRect rect, float startAngle, float arcAngle, bool stroke, const pattern& p)
{
	if (!rect.IsValid() || !std::isfinite(startAngle) || !std::isfinite(arcAngle))
		return;
	RoundArea area = RoundArea::Ellipse((double)rect.left - 0.5 + fOrigin.x,
		(double)rect.top - 0.5 + fOrigin.y, (double)rect.right + 0.5 + fOrigin.x,
		(double)rect.bottom + 0.5 + fOrigin.y);
	AngleRange range(startAngle, arcAngle, area);
	// A full turn needs no angle test.
	if (range.Whole()) {
		_FillEllipticShape(rect, -1, -1, stroke, p);
		return;
	}

	// The complete ellipse or its band is collected first, then cut by angle. The cut follows the
	// bounding rays, so a filled arc is a wedge to the centre and a stroked one gets no caps.
	SpanList shape(fClipping.FrameInt());
	if (!stroke)
		add_filled(shape, area);
	else if (!_WidePen())
		add_boundary(shape, area);
	else {
		double grow = (fPenSize - 1) / 2;
		RoundArea outer = RoundArea::Ellipse(area.left - grow, area.top - grow,
			area.right + grow, area.bottom + grow);
		RoundArea inner = RoundArea::Ellipse(outer.left + fPenSize, outer.top + fPenSize,
			outer.right - fPenSize, outer.bottom - fPenSize);
		add_band(shape, outer, inner);
	}
	SpanList spans(fClipping.FrameInt());
	spans.disjoint = true;
	filter_by_angle(spans, shape, range);
	_FillSpans(spans, p);
}

void
Painter::FillArc(BRect rect, float startAngle, float arcAngle, const pattern& p)
{
	_Arc(rect, startAngle, arcAngle, false, p);
}

void
Painter::StrokeArc(BRect rect, float startAngle, float arcAngle, const pattern& p)
{
	_Arc(rect, startAngle, arcAngle, true, p);
}

}
