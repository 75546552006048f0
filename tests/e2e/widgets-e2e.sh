#!/bin/bash
# The shared widgets on a real X server under a window manager (openbox), through the SDL
# backend, with the widgets demo (examples/widgets): its window's content sits at (60, 60),
# 500 x 300, a split pane with the bar at x = 249 holding a zoom view on the left and, on the
# right, a pane with the tooltip "Show next page".
#
#  1. Resting the pointer on the right pane shows the bubble 20 pixels below the pointer, in
#     its own window above the demo's, and the demo's window keeps the keyboard focus.
#  2. A move by one pixel hides the bubble.
#  3. Dragging the bar moves it; the left pane's zoom view grows with it.
#
#	tests/e2e/widgets-e2e.sh BUILD_DIR [OUTPUT_DIR]
#
# Exit status: 0 passed or skipped (a tool is missing: one line says which), 1 failed.

set -u
source "$(dirname "$0")/lib.sh"
e2e_init widgets-e2e "$@"

demo=$build/example-widgets
[ -x "$demo" ] || fail "no $demo; build first"

start_x --wm
"$demo" > "$out/demo.log" 2>&1 &
app_pid=$!
wait_until 10 bash -c "xdotool search --onlyvisible --name '^Widgets demo$' > /dev/null 2>&1" \
	|| fail "the demo's window did not show"
demo_window=$(xdotool search --onlyvisible --name '^Widgets demo$' | head -n 1)
wait_until 10 bash -c "[ \"\$(xdotool getactivewindow 2> /dev/null)\" = $demo_window ]" \
	|| fail "openbox did not give the demo's window the focus"

pixel_is() {
	shot "$1"
	[ "$(pixel "$1" "$2" "$3")" = "$4" ]
}

step "a resting pointer shows the tooltip below it"
xdotool mousemove 400 200
# The bubble's margin, just inside its left-top corner, 20 pixels below the pointer.
wait_until 10 pixel_is bubble 401 221 "250 250 200" || fail "no bubble below the pointer"
[ "$(xdotool getactivewindow)" = "$demo_window" ] || fail "the bubble took the focus"

step "a move by one pixel hides it"
xdotool mousemove 401 200
wait_until 10 pixel_is hidden 401 221 "190 200 230" || fail "the bubble stayed"

step "dragging the bar moves it"
shot before-drag
expect_pixel before-drag 316 250 "216 216 216" "the bar's face before the drag"
xdotool mousemove 313 250 mousedown 1
xdotool mousemove 330 250
xdotool mousemove 363 250
xdotool mouseup 1
# The left pane's white now reaches past the bar's old place, and the bar's face moved along.
wait_until 10 pixel_is dragged 316 250 "255 255 255" || fail "the bar did not move"
expect_pixel dragged 366 250 "216 216 216" "the bar's face after the drag"

echo "widgets-e2e: passed"
