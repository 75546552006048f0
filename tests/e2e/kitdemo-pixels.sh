#!/bin/bash
# Draws the kit demo's two windows on the headless backend and through SDL on a real X server
# (Xvfb), before and after dragging the tile onto the drop window, and compares the pixels of
# each window: the two backends must show exactly the same.
#
#	tests/e2e/kitdemo-pixels.sh [--static] BUILD_DIR [OUTPUT_DIR]
#
# --static compares the windows as they first show and leaves the drag out.
#
# Exit status: 0 same pixels, 1 a difference or a failure (the pictures stay in OUTPUT_DIR),
# 77 a tool is missing (Xvfb, xdotool, ImageMagick).

set -u
static=0
if [ "${1:-}" = "--static" ]; then
	static=1
	shift
fi
build=$(cd "${1:?usage: kitdemo-pixels.sh BUILD_DIR [OUTPUT_DIR]}" && pwd)
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
out=${2:-$build/test-output/kitdemo-pixels}
demo=$build/example-kitdemo

for tool in Xvfb xdotool import compare convert; do
	if ! command -v "$tool" > /dev/null; then
		echo "skipped: $tool is not installed"
		exit 77
	fi
done
if [ ! -x "$demo" ]; then
	echo "no $demo: build the examples first"
	exit 1
fi

rm -rf "$out"
mkdir -p "$out/headless" "$out/headless-drag" "$out/sdl" "$out/sdl-drag"
export FONTCONFIG_FILE=$source_dir/tests/fonts.conf
export XDG_CACHE_HOME=$build/test-cache

xvfb_pid=
demo_pid=
cleanup() {
	[ -n "$demo_pid" ] && kill "$demo_pid" 2> /dev/null && wait "$demo_pid" 2> /dev/null
	[ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2> /dev/null && wait "$xvfb_pid" 2> /dev/null
}
trap cleanup EXIT

fail() {
	echo "FAILED: $*"
	echo "pictures in $out"
	exit 1
}

# The windows' places on the screen, as the demo sets them: WIDTHxHEIGHT+LEFT+TOP.
fonts_geometry=400x300+40+40
drop_geometry=300x300+480+40

GLYPHRA_BACKEND=headless "$demo" --screenshot "$out/headless" \
	|| fail "the headless run did not finish"
GLYPHRA_BACKEND=headless "$demo" --screenshot "$out/headless-drag" --drag \
	|| fail "the headless run with a drag did not finish"

# A private X server; it tells its display number on a descriptor.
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

GLYPHRA_BACKEND=sdl "$demo" > "$out/demo.log" 2>&1 &
demo_pid=$!
xdotool search --sync --onlyvisible --name "Kit demo: drop here" > /dev/null 2>&1 \
	|| fail "the demo's windows did not appear"

# Takes the screen once it has stopped changing.
capture() {
	local target=$1 previous=$out/previous.png
	import -window root "$previous"
	for _ in $(seq 60); do
		sleep 0.1
		import -window root "$target"
		if [ "$(compare -metric AE "$previous" "$target" null: 2>&1)" = "0" ]; then
			return 0
		fi
		cp "$target" "$previous"
	done
	return 1
}

# Cuts both windows out of a screenshot and compares them with the headless pictures.
check() {
	local screen=$1 folder=$2 expected=$3 name geometry difference status=0
	for name in fonts drop; do
		geometry=${name}_geometry
		convert "$screen" -crop "${!geometry}" +repage "$folder/$name.png"
		difference=$(compare -metric AE "$folder/$name.png" "$expected/$name.png" \
			"$folder/$name-difference.png" 2>&1)
		if [ "$difference" != "0" ]; then
			echo "$folder/$name.png: $difference pixels differ from $expected/$name.png"
			status=1
		else
			echo "$name window: same pixels ($(basename "$folder"))"
		fi
	done
	return $status
}

capture "$out/sdl-screen.png" || fail "the screen never came to rest"
check "$out/sdl-screen.png" "$out/sdl" "$out/headless" || fail "the windows differ"
if [ $static = 1 ]; then
	echo "PASSED: headless and SDL show the same pixels"
	exit 0
fi

# Drag the tile from the fonts window onto the drop window, as the headless run did. The pauses
# let a slow build (the sanitizers') start the drag before the button comes up and take the drop
# before the pointer moves away; xdotool itself does not wait for the program.
start_x=$((40 + 70))
start_y=$((40 + 275))
end_x=$((480 + 150))
end_y=$((40 + 170))
xdotool mousemove "$start_x" "$start_y"
sleep 0.2
xdotool mousedown 1
for step in $(seq 1 12); do
	xdotool mousemove $((start_x + (end_x - start_x) * step / 12)) \
		$((start_y + (end_y - start_y) * step / 12))
	sleep 0.05
done
sleep 0.5
xdotool mouseup 1
sleep 0.5
# The pointer leaves the windows, so that neither shows a hover state.
xdotool mousemove 1000 700
capture "$out/sdl-drag-screen.png" || fail "the screen never came to rest after the drag"
check "$out/sdl-drag-screen.png" "$out/sdl-drag" "$out/headless-drag" \
	|| fail "the windows differ after the drag"

echo "PASSED: headless and SDL show the same pixels"
