#!/bin/bash
# The program as a citizen of the Linux desktop, on private X servers: under a window manager
# (openbox) and without one.
#
#	tests/e2e/desktop-e2e.sh BUILD_DIR [OUTPUT_DIR]
#
# Under openbox:
#  1. Restarts put the list window's content exactly at the stored frame, which stays as it is;
#     Ctrl+Q works right after start, without a click.
#  2. A window maximised when the program ends comes back maximised, and back from maximised
#     at the stored frame.
#  3. A stored frame off every screen opens on the screen with its title bar reachable.
#  4. A second start brings a minimised list window back.
# Without a window manager:
#  5. Ctrl+Q works after the X input focus was given to the list window, without a click, also
#     once the splash screen has gone.
#
# Exit status: 0 passed or skipped (a tool is missing: one line says which), 1 failed.

set -u
source "$(dirname "$0")/lib.sh"
e2e_init desktop-e2e "$@"

cc -O2 -o "$out/wm-request" "$source_dir/tests/e2e/wm-request.c" -lX11 \
	|| fail "cannot build the wm-request helper"
wm_request() {
	"$out/wm-request" "$@"
}

# The content's position and size on the screen, "X Y WIDTH HEIGHT" (xdotool's geometry counts
# the decorations' offset twice under a window manager).
content_frame() {
	wm_request frame "$1"
}

# The list window: the one called "Glyphra" of the given size ("WIDTH HEIGHT"), or of any size
# but the splash screen's.
list_window() {
	local id frame
	for id in $(xdotool search --onlyvisible --name '^Glyphra$' 2> /dev/null); do
		frame=$(content_frame "$id" 2> /dev/null)
		case "$frame" in
			*" 400 240") ;;
			*" $1") echo "$id"; return 0 ;;
			*) [ "$1" = any ] && [ -n "$frame" ] && { echo "$id"; return 0; } ;;
		esac
	done
	return 1
}

wait_for_list() {
	list=
	wait_until 15 list_window "${1:-601 436}" > /dev/null || fail "$2: no list window: $(glyphra_windows)"
	list=$(list_window "${1:-601 436}")
}

# Writes "left top right bottom" into the stored mainrect of a settings folder.
set_stored_frame() {
	local file=$1/Glyphra_prefs offset
	offset=$(grep -obUa 'mainrect' "$file" | head -n 1 | cut -d: -f1)
	[ -n "$offset" ] || fail "no mainrect in $file"
	perl -e 'print pack("f<4", @ARGV)' $2 $3 $4 $5 \
		| dd of="$file" bs=1 seek=$((offset + 9 + 4 + 1 + 4 + 4)) conv=notrunc status=none
}

is_maximized() {
	[ "$(wm_request state "$1" 2> /dev/null | grep -c '_NET_WM_STATE_MAXIMIZED_')" -eq 2 ]
}

is_iconic() {
	wm_request state "$1" 2> /dev/null | grep -q '^iconic$'
}

quit_with_ctrl_q() {
	xdotool key ctrl+q
	expect_exit "$1"
}

# --- Under openbox ----------------------------------------------------------------------------

start_x --wm
config=$out/wm-settings

step "openbox: restarts keep the content exactly at the stored frame"
start_glyphra "$config" "$out/wm-run1.log"
wait_for_list "" "first start"
[ "$(content_frame "$list")" = "50 50 601 436" ] \
	|| fail "first start: the content is at $(content_frame "$list"), not at (50, 50)"
# Moved from outside (the window manager puts the decorations at the point): what is stored is
# where the content went.
xdotool windowmove "$list" 200 120
wait_until 10 bash -c "[ \"\$('$out/wm-request' frame $list)\" != '50 50 601 436' ]" \
	|| fail "the window did not move"
read -r x y _ <<< "$(content_frame "$list")"
moved="$x $y 601 436"
stored="$x $y $((x + 600)) $((y + 435))"
# Ctrl+Q right after start: the window manager gave the list window the keyboard.
quit_with_ctrl_q "Ctrl+Q after a move"
[ "$(stored_frame "$config")" = "$stored" ] \
	|| fail "stored frame after the move to $moved: $(stored_frame "$config")"
for run in 2 3 4; do
	start_glyphra "$config" "$out/wm-run$run.log"
	wait_for_list "" "restart $run"
	[ "$(content_frame "$list")" = "$moved" ] \
		|| fail "restart $run: the content is at $(content_frame "$list"), not $moved"
	shot "wm-restart-$run"
	quit_with_ctrl_q "restart $run"
	[ "$(stored_frame "$config")" = "$stored" ] \
		|| fail "restart $run: stored frame $(stored_frame "$config")"
done

step "openbox: a maximised window restarts maximised over its stored frame"
start_glyphra "$config" "$out/wm-max1.log"
wait_for_list "" "before maximising"
wm_request maximize "$list"
wait_until 10 is_maximized "$list" || fail "openbox did not maximise the window"
shot wm-maximized
quit_with_ctrl_q "Ctrl+Q while maximised"
[ "$(stored_frame "$config")" = "$stored" ] \
	|| fail "a maximised window stored $(stored_frame "$config"), not its normal frame"
start_glyphra "$config" "$out/wm-max2.log"
wait_for_list any "the maximised restart"
wait_until 10 is_maximized "$list" || fail "the window did not come back maximised"
[ "$(content_frame "$list" | cut -d' ' -f3)" -gt 1000 ] \
	|| fail "the maximised window is only $(content_frame "$list")"
shot wm-maximized-again
wm_request restore "$list"
wait_until 10 bash -c "[ \"\$('$out/wm-request' frame $list)\" = '$moved' ]" \
	|| fail "back from maximised the content is at $(content_frame "$list"), not $moved"
quit_with_ctrl_q "Ctrl+Q after the restore"
[ "$(stored_frame "$config")" = "$stored" ] \
	|| fail "after the restore: stored frame $(stored_frame "$config")"

step "openbox: a stored frame off every screen opens on the screen"
set_stored_frame "$config" 3000 2000 3600 2435
[ "$(stored_frame "$config")" = "3000 2000 3600 2435" ] || fail "cannot write the stored frame"
start_glyphra "$config" "$out/wm-offscreen.log"
wait_for_list "" "off-screen frame"
read -r x y width height <<< "$(content_frame "$list")"
# The title bar (above the content) and the whole window lie on the 1024 x 768 screen.
[ "$x" -ge 0 ] && [ "$y" -ge 20 ] && [ $((x + width)) -le 1024 ] && [ $((y + height)) -le 768 ] \
	|| fail "the window opened at $x $y $width $height"
shot wm-offscreen
quit_with_ctrl_q "Ctrl+Q after the correction"
[ "$(stored_frame "$config")" = "$x $y $((x + width - 1)) $((y + height - 1))" ] \
	|| fail "stored after the correction: $(stored_frame "$config"), the window was at $x $y"

step "openbox: a second start brings the minimised list window back"
start_glyphra "$config" "$out/wm-minimized.log"
wait_for_list "" "before minimising"
wm_request minimize "$list"
wait_until 10 is_iconic "$list" || fail "openbox did not minimise the window"
"$glyphra" > "$out/wm-second.log" 2>&1 || fail "the second start ended with an error"
wait_until 10 bash -c "! '$out/wm-request' state $list | grep -q iconic" \
	|| fail "the second start left the window minimised"
shot wm-unminimized
quit_with_ctrl_q "Ctrl+Q after the second start"
e2e_cleanup
xvfb_pid=
wm_pid=

# --- Without a window manager -----------------------------------------------------------------

start_x
config=$out/bare-settings

step "no window manager: Ctrl+Q after the focus was given, while the splash shows"
start_glyphra "$config" "$out/bare-run1.log"
wait_until 15 count_windows 2 || fail "the splash screen and the list window did not both show"
list=$(window_at "50 50 601 436")
[ -n "$list" ] || fail "no list window at (50, 50): $(glyphra_windows)"
xdotool windowfocus --sync "$list" key ctrl+q
expect_exit "Ctrl+Q with the splash screen up"

step "no window manager: Ctrl+Q after the focus was given, the splash gone"
start_glyphra "$config" "$out/bare-run2.log"
wait_until 15 count_windows 2 || fail "run 2: the windows did not show"
list=$(window_at "50 50 601 436")
wait_until 15 count_windows 1 || fail "the splash screen stayed"
xdotool windowfocus --sync "$list" key ctrl+q
expect_exit "Ctrl+Q once the splash screen has gone"

echo "desktop-e2e passed; screenshots in $out"
