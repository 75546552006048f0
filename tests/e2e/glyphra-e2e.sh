#!/bin/bash
# End-to-end test of the glyphra binary on a private X server (Xvfb) through the SDL backend,
# driven with xdotool as a user would, with the tests' font set and fresh settings folders.
#
#	tests/e2e/glyphra-e2e.sh BUILD_DIR [OUTPUT_DIR]
#
# Three runs:
#  1. A first start without settings: the splash screen in front of the list window at
#     (50, 50, 650, 485); the splash goes by itself; a click selects a font, the wheel scrolls
#     the grid by a column; Ctrl+Q ends the program, which leaves a settings file with all
#     its keys and the frame.
#  2. A click closes the splash; a second start only brings the first instance forward; the
#     window is moved and closed by its close box: the settings keep the new frame.
#  3. SIGTERM ends the program like "Quit": the settings keep the frame it had.
#  4. Quick drags of a font that end outside the window: the drag image goes, the next click
#     selects, Ctrl+Q ends the program and the settings are written.
#
# Screenshots and logs stay in OUTPUT_DIR. Exit status: 0 passed or skipped (a tool is
# missing: one line says which), 1 failed.

set -u
build=$(cd "${1:?usage: glyphra-e2e.sh BUILD_DIR [OUTPUT_DIR]}" && pwd)
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
out=${2:-$build/test-output/glyphra-e2e}
glyphra=$build/glyphra

for tool in Xvfb xdotool import convert cc; do
	if ! command -v "$tool" > /dev/null; then
		echo "e2e skipped: $tool is not installed (scripts/install-deps installs it)"
		exit 0
	fi
done
if [ ! -x "$glyphra" ]; then
	echo "e2e FAILED: no $glyphra; build first"
	exit 1
fi

rm -rf "$out"
mkdir -p "$out"
export FONTCONFIG_FILE=$source_dir/tests/fonts.conf
export XDG_CACHE_HOME=$build/test-cache
export GLYPHRA_BACKEND=sdl
# A runtime folder of our own, so that a Glyphra the user runs does not take our start as a
# second launch.
export XDG_RUNTIME_DIR=$out/runtime
mkdir -m 0700 "$XDG_RUNTIME_DIR"

xvfb_pid=
app_pid=
cleanup() {
	[ -n "$app_pid" ] && kill -9 "$app_pid" 2> /dev/null && wait "$app_pid" 2> /dev/null
	[ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2> /dev/null && wait "$xvfb_pid" 2> /dev/null
}
trap cleanup EXIT

fail() {
	echo "e2e FAILED: $*"
	echo "screenshots and logs in $out"
	exit 1
}

step() {
	echo "e2e: $*"
}

cc -O2 -o "$out/close-window" "$source_dir/tests/e2e/close-window.c" -lX11 \
	|| fail "cannot build the close-window helper"

exec 3> "$out/display"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp > "$out/xvfb.log" 2>&1 &
xvfb_pid=$!
exec 3>&-
for _ in $(seq 100); do
	[ -s "$out/display" ] && break
	sleep 0.05
done
[ -s "$out/display" ] || fail "Xvfb did not start"
export DISPLAY=:$(head -n 1 "$out/display")

# --- Helpers -------------------------------------------------------------------------------

# Waits (a guard against a hang, not a measure) until the command succeeds.
wait_until() {
	local seconds=$1
	shift
	local tries=$((seconds * 20))
	for _ in $(seq "$tries"); do
		"$@" && return 0
		sleep 0.05
	done
	return 1
}

# The visible windows called "Glyphra", as "ID X Y WIDTH HEIGHT" lines.
glyphra_windows() {
	local id
	for id in $(xdotool search --onlyvisible --name '^Glyphra$' 2> /dev/null); do
		eval "$(xdotool getwindowgeometry --shell "$id")"
		echo "$id $X $Y $WIDTH $HEIGHT"
	done
}

count_windows() {
	[ "$(glyphra_windows | wc -l)" -eq "$1" ]
}

# The window with that geometry ("X Y WIDTH HEIGHT"), or nothing.
window_at() {
	glyphra_windows | awk -v g="$1" '{ if ($2 " " $3 " " $4 " " $5 == g) print $1 }'
}

shot() {
	import -display "$DISPLAY" -window root "$out/$1.png" || fail "no screenshot $1"
}

# "R G B" of a pixel of a screenshot.
pixel() {
	convert "$out/$1.png" -format "%[fx:int(255*p{$2,$3}.r+0.5)] %[fx:int(255*p{$2,$3}.g+0.5)] %[fx:int(255*p{$2,$3}.b+0.5)]" info:
}

expect_pixel() {
	local got
	got=$(pixel "$1" "$2" "$3")
	[ "$got" = "$4" ] || fail "$5: pixel ($2, $3) of $1.png is ($got), not ($4)"
}

# The share of dark pixels (0 ... 1000) in a rectangle WxH+X+Y of a screenshot.
dark_share() {
	convert "$out/$1.png" -crop "$2" -colorspace gray -threshold 50% -format "%[fx:int(1000*(1-mean))]" info:
}

# Screen rows (or columns) of black pixels along a line: "column X Y0 Y1" or "row Y X0 X1".
black_along() {
	local kind=$2 at=$3 from=$4 to=$5 geometry
	if [ "$kind" = column ]; then
		geometry=1x$((to - from + 1))+$at+$from
	else
		geometry=$((to - from + 1))x1+$from+$at
	fi
	convert "$out/$1.png" -crop "$geometry" txt:- \
		| awk -F'[ ,:]+' -v kind="$kind" -v from="$from" \
			'NR > 1 && /#000000/ { print (kind == "column" ? $2 : $1) + from }'
}

# The settings file's "mainrect" as "left top right bottom". The flattened field is its name
# (with the NUL), the type, the flags, the count and the item size, then four floats.
stored_frame() {
	local file=$1/Glyphra_prefs offset
	offset=$(grep -obUa 'mainrect' "$file" | head -n 1 | cut -d: -f1)
	[ -n "$offset" ] || return 1
	od -An -tf4 -j $((offset + 9 + 4 + 1 + 4 + 4)) -N16 "$file" | awk '{ printf "%g %g %g %g", $1, $2, $3, $4 }'
}

start_glyphra() {
	export XDG_CONFIG_HOME=$1
	mkdir -p "$XDG_CONFIG_HOME"
	"$glyphra" > "$2" 2>&1 &
	app_pid=$!
}

# Waits for the program to end by itself; its exit status must be 0.
expect_exit() {
	wait_until 15 bash -c "! kill -0 $app_pid 2> /dev/null" || fail "$1: glyphra is still running"
	wait "$app_pid"
	local status=$?
	app_pid=
	[ "$status" -eq 0 ] || fail "$1: glyphra ended with status $status"
}

splash_geometry="312 264 400 240"
list_geometry="50 50 601 436"
selection="160 200 240"
white="255 255 255"

# --- Run 1: first start, splash, selection, scrolling, Ctrl+Q --------------------------------

step "first start without settings"
config1=$out/run1-settings
start_glyphra "$config1" "$out/run1.log"
wait_until 15 count_windows 2 || fail "the splash screen and the list window did not both show"
shot 01-splash
splash=$(window_at "$splash_geometry")
list=$(window_at "$list_geometry")
[ -n "$splash" ] || fail "no splash screen of 400 x 240 at (312, 264): $(glyphra_windows)"
[ -n "$list" ] || fail "no list window at (50, 50, 650, 485): $(glyphra_windows)"
expect_pixel 01-splash 312 264 "0 0 0" "the splash screen's outline"
expect_pixel 01-splash 711 503 "0 0 0" "the splash screen's outline"
[ "$(dark_share 01-splash 380x40+322+280)" -gt 30 ] || fail "the splash screen shows no title"
[ "$(dark_share 01-splash 120x30+326+464)" -gt 30 ] || fail "the splash screen shows no version"

step "the splash screen closes by itself"
wait_until 15 count_windows 1 || fail "the splash screen stayed"
[ "$(window_at "$list_geometry")" = "$list" ] || fail "the list window moved or went"

shot 02-list
# The grid's rows: the black lines along a column just left of the first column's right edge,
# which no text reaches (texts end 10 pixels short of their column).
columns=($(black_along 02-list row 120 50 650))
[ "${#columns[@]}" -ge 2 ] || fail "no box borders in the list window"
rows=($(black_along 02-list column $((columns[1] - 4)) 50 485))
[ "${#rows[@]}" -ge 4 ] || fail "fewer than three rows of boxes"
# The grid starts below the menu bar.
[ "${rows[0]}" -gt 60 ] || fail "the grid's top (${rows[0]}) lies under the menu bar"
[ "$(dark_share 02-list 150x10+55+52)" -gt 20 ] || fail "the menu bar shows no titles"
row_height=$((rows[1] - rows[0]))
column_width=$((columns[1] - columns[0]))
[ "$(dark_share 02-list $((column_width - 20))x$((row_height - 8))+$((columns[0] + 6))+$((rows[0] + 4)))" -gt 20 ] \
	|| fail "the first box shows no sample"

step "a click selects a font"
# The box in the second column, second row; its right end shows the box colour.
click_x=$((columns[1] + column_width / 2))
click_y=$((rows[1] + row_height / 2))
probe_y=$((rows[1] + row_height / 2))
xdotool mousemove "$click_x" "$click_y" click 1
selected() {
	shot "$1"
	[ "$(pixel "$1" "$2" "$probe_y")" = "$selection" ]
}
wait_until 10 selected 03-selected $((columns[2] - 4)) || fail "the clicked box is not selected"
expect_pixel 03-selected $((columns[1] - 4)) "$probe_y" "$white" "the box left of the selection"

step "the wheel scrolls the grid by a column"
xdotool click 5
# The selected font is now in the first column.
wait_until 10 selected 04-scrolled $((columns[1] - 4)) || fail "the grid did not scroll by a column"
expect_pixel 04-scrolled $((columns[2] - 4)) "$probe_y" "$white" "the box right of the selection"

step "Ctrl+Q ends the program"
xdotool windowfocus --sync "$list" key ctrl+q
expect_exit "Ctrl+Q"
# Standard output, a file here, is written out when the program ends.
grep -q '^Fonts found: [0-9]*$' "$out/run1.log" || fail "no \"Fonts found\" line"
[ -f "$config1/Glyphra_prefs" ] || fail "no settings file after Ctrl+Q"
for key in fontsize numcols drawheights drawborder autoadjust splashscreen tooltips liveupdate \
		displaytext mbgcolor mdisplaycolor minfocolor mstrokecolor mheightscolor mselectcolor \
		pbgcolor pdisplaycolor pselectcolor pstrokecolor mainrect propsrect prefsrect \
		splitpanepos; do
	grep -qa "$key" "$config1/Glyphra_prefs" || fail "the settings file has no \"$key\""
done
[ "$(stored_frame "$config1")" = "50 50 650 485" ] \
	|| fail "stored frame after Ctrl+Q: $(stored_frame "$config1")"

# --- Run 2: a click on the splash, a second start, a move and the close box -------------------

step "a click closes the splash screen"
config2=$out/run2-settings
start_glyphra "$config2" "$out/run2.log"
wait_until 15 count_windows 2 || fail "run 2: the windows did not show"
list=$(window_at "$list_geometry")
xdotool mousemove 512 384 click 1
wait_until 2 count_windows 1 || fail "a click did not close the splash screen"

step "a second start brings the running one forward and ends"
"$glyphra" > "$out/run2-second.log" 2>&1 &
second_pid=$!
wait_until 15 bash -c "! kill -0 $second_pid 2> /dev/null" || fail "the second start kept running"
wait "$second_pid" || fail "the second start ended with an error"
count_windows 1 || fail "the second start opened windows: $(glyphra_windows)"

step "the close box ends the program and the frame is kept"
xdotool windowmove "$list" 120 90
wait_until 10 bash -c "xdotool getwindowgeometry --shell $list | grep -q '^X=120$'" \
	|| fail "the window did not move"
shot 05-moved
"$out/close-window" "$list"
expect_exit "the close box"
[ "$(stored_frame "$config2")" = "120 90 720 525" ] \
	|| fail "stored frame after the close box: $(stored_frame "$config2")"

# --- Run 3: SIGTERM ---------------------------------------------------------------------------

step "SIGTERM ends the program like Quit"
start_glyphra "$config2" "$out/run3.log"
wait_until 15 bash -c "xdotool search --onlyvisible --name '^Glyphra$' > /dev/null" \
	|| fail "run 3: no window"
# The stored frame brings the window back where it was closed.
list=
for _ in $(seq 100); do
	list=$(window_at "120 90 601 436")
	[ -n "$list" ] && break
	sleep 0.05
done
[ -n "$list" ] || fail "run 3: the list window is not at the stored frame: $(glyphra_windows)"
xdotool mousemove 512 384 click 1
xdotool windowmove "$list" 200 150
wait_until 10 bash -c "xdotool getwindowgeometry --shell $list | grep -q '^Y=150$'" \
	|| fail "run 3: the window did not move"
kill -TERM "$app_pid"
expect_exit "SIGTERM"
[ "$(stored_frame "$config2")" = "200 150 800 585" ] \
	|| fail "stored frame after SIGTERM: $(stored_frame "$config2")"

# --- Run 4: drags released outside the window --------------------------------------------------

step "drags released outside the window end there"
config4=$out/run4-settings
start_glyphra "$config4" "$out/run4.log"
wait_until 15 count_windows 2 || fail "run 4: the windows did not show"
list=$(window_at "$list_geometry")
xdotool mousemove 512 384 click 1
wait_until 2 count_windows 1 || fail "run 4: the splash screen stayed"
# Press on the first column's second box, leave the window in steps and let go outside it,
# three times, quickly.
for drag in 1 2 3; do
	xdotool mousemove 150 $((rows[1] + row_height / 2)) mousedown 1
	for point in "160 200" "300 320" "640 480" "800 600" "900 700"; do
		xdotool mousemove $point
	done
	xdotool mouseup 1
done
sleep 0.5
shot 06-dragged-out
# Nothing of the drag is left on the bare screen right of the window and below it.
[ "$(dark_share 06-dragged-out 370x768+654+0)" -eq 1000 ] \
	&& [ "$(dark_share 06-dragged-out 1024x280+0+488)" -eq 1000 ] \
	|| fail "the drag image stayed on the screen"
click_y=$((rows[2] + row_height / 2))
xdotool mousemove "$click_x" "$click_y" click 1
probe_y=$click_y
wait_until 10 selected 07-after-drags $((columns[2] - 4)) || fail "a click after the drags did not select"
xdotool windowfocus --sync "$list" key ctrl+q
expect_exit "Ctrl+Q after the drags"
[ "$(stored_frame "$config4")" = "50 50 650 485" ] \
	|| fail "stored frame after the drags: $(stored_frame "$config4")"

echo "e2e passed; screenshots in $out"
