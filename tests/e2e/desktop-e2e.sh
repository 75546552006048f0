#!/bin/bash
# The program as a citizen of the Linux desktop, on private X servers: under a window manager
# (openbox) and without one.
#
#	tests/e2e/desktop-e2e.sh BUILD_DIR [OUTPUT_DIR]
#
# Under openbox:
#  0. Every window shows the program's icon (_NET_WM_ICON), the splash screen is typed as one,
#     the about box as a dialog of the list window; no window names a group leader; the desktop
#     entry validates (when desktop-file-validate is installed).
#  1. Restarts put the list window's content exactly at the stored frame, which stays as it is;
#     Ctrl+Q works right after start, without a click.
#  2. A window maximised when the program ends comes back maximised, and back from maximised
#     at the stored frame.
#  3. A stored frame off every screen opens on the screen with its title bar reachable.
#  4. A second start brings a minimised list window back.
# Without a window manager:
#  5. Ctrl+Q works after the X input focus was given to the list window, without a click, also
#     once the splash screen has gone.
#  6. Ctrl+C in the list window puts the selected font's name (and its HTML) on the clipboard,
#     which xclip reads.
#  7. A font dragged out of the grid (xdotool in steps) drops its name into another program
#     over XDND (tests/e2e/xdnd-peer.c); text dropped from another program onto the list window
#     is taken and changes nothing.
#  8. SIGHUP saves the frame and quits; "Fonts found" is in the output file while the program
#     runs; a settings file that cannot be written gives one line naming it and the reason.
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

step "openbox: the icon on every window, the splash and the about box typed, no false group leader"
start_glyphra "$out/props-settings" "$out/wm-props.log"
wait_until 15 count_windows 2 || fail "the splash screen and the list window did not both show"
wait_for_list "" "properties"
splash=$(window_at "312 264 400 240")
for window in "$list" "$splash"; do
	xprop -id "$window" _NET_WM_ICON | grep -q 'Icon (128 x 128)' \
		|| fail "window $window shows no icon of ours"
	xprop -id "$window" WM_HINTS | grep -q 'group leader' \
		&& fail "window $window names a group leader: $(xprop -id "$window" WM_HINTS)"
done
xprop -id "$splash" _NET_WM_WINDOW_TYPE | grep -q '= _NET_WM_WINDOW_TYPE_SPLASH$' \
	|| fail "the splash screen is typed $(xprop -id "$splash" _NET_WM_WINDOW_TYPE)"
xprop -id "$list" _NET_WM_WINDOW_TYPE | grep -q '= _NET_WM_WINDOW_TYPE_NORMAL$' \
	|| fail "the list window is typed $(xprop -id "$list" _NET_WM_WINDOW_TYPE)"
wait_until 15 count_windows 1 || fail "the splash screen stayed"
# File > About Glyphra...
xdotool mousemove 62 60 click 1
sleep 0.5
xdotool mousemove 120 130 click 1
wait_until 10 count_windows 2 || fail "no about box"
about=$(window_at "312 264 400 240")
shot wm-about
xprop -id "$about" _NET_WM_WINDOW_TYPE | grep -q '= _NET_WM_WINDOW_TYPE_DIALOG$' \
	|| fail "the about box is typed $(xprop -id "$about" _NET_WM_WINDOW_TYPE)"
[ "$(xprop -id "$about" WM_TRANSIENT_FOR | awk '{ print $NF }')" = "$(printf '0x%x' "$list")" ] \
	|| fail "the about box belongs to $(xprop -id "$about" WM_TRANSIENT_FOR), not the list window"
xprop -id "$about" _NET_WM_ICON | grep -q 'Icon (128 x 128)' || fail "the about box shows no icon"
xdotool mousemove 500 380 click 1
wait_until 10 count_windows 1 || fail "a click did not close the about box"
quit_with_ctrl_q "Ctrl+Q after the about box"
if command -v desktop-file-validate > /dev/null; then
	desktop-file-validate "$source_dir/glyphra.desktop" || fail "the desktop entry does not validate"
fi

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

step "no window manager: SIGHUP saves and quits like SIGTERM; \"Fonts found\" is out at once"
start_glyphra "$config" "$out/bare-hup.log"
wait_until 15 count_windows 2 || fail "run 3: the windows did not show"
list=$(window_at "50 50 601 436")
# Standard output is a file: the line is there while the program runs.
grep -q '^Fonts found: [0-9]*$' "$out/bare-hup.log" || fail "no \"Fonts found\" line while running"
xdotool windowmove "$list" 140 110
wait_until 10 bash -c "[ \"\$('$out/wm-request' frame $list)\" = '140 110 601 436' ]" \
	|| fail "the window did not move"
kill -HUP "$app_pid"
expect_exit "SIGHUP"
[ "$(stored_frame "$config")" = "140 110 740 545" ] \
	|| fail "stored frame after SIGHUP: $(stored_frame "$config")"

step "no window manager: Ctrl+C puts the selected font on the clipboard as text and HTML"
if command -v xclip > /dev/null; then
	start_glyphra "$out/copy-settings" "$out/bare-copy.log"
	wait_until 15 count_windows 2 || fail "the windows did not show for the copy"
	list=$(window_at "50 50 601 436")
	wait_until 15 count_windows 1 || fail "the splash screen stayed"
	# The first box of the tests' fonts.
	xdotool mousemove 150 100 click 1
	xdotool windowfocus --sync "$list" key ctrl+c
	wait_until 5 bash -c "[ \"\$(xclip -o -selection clipboard 2> /dev/null)\" = 'C059 Roman' ]" \
		|| fail "the clipboard holds \"$(xclip -o -selection clipboard 2>&1)\", not the font's name"
	[ "$(xclip -o -selection clipboard -t text/html)" = '<FONT FACE="C059"></FONT>' ] \
		|| fail "the clipboard's HTML is \"$(xclip -o -selection clipboard -t text/html 2>&1)\""
	xdotool key ctrl+q
	expect_exit "Ctrl+Q after the copy"
else
	echo "desktop-e2e: xclip is not installed; the clipboard is not checked"
fi

step "no window manager: a font dragged out of the grid drops its name into another program"
cc -O2 -o "$out/xdnd-peer" "$source_dir/tests/e2e/xdnd-peer.c" -lX11 \
	|| fail "cannot build the xdnd-peer helper"
start_glyphra "$out/drag-settings" "$out/bare-drag.log"
wait_until 15 count_windows 2 || fail "the windows did not show for the drag"
list=$(window_at "50 50 601 436")
wait_until 15 count_windows 1 || fail "the splash screen stayed"
"$out/xdnd-peer" target 700 100 > "$out/xdnd-target.out" 2>&1 &
peer=$!
wait_until 5 grep -q '^ready' "$out/xdnd-target.out" || fail "the XDND target did not start"
# The first box of the tests' fonts, dragged in steps to the other program's window.
xdotool mousemove 150 100 mousedown 1
for x in 160 200 300 400 500 600 650 700 750 800; do
	xdotool mousemove "$x" 180
	sleep 0.05
done
shot drag-over-other-program
xdotool mouseup 1
wait_until 10 grep -q '^dropped' "$out/xdnd-target.out" \
	|| { kill "$peer" 2> /dev/null; fail "the other program got no drop: $(cat "$out/xdnd-target.out")"; }
wait "$peer"
[ "$(grep '^dropped' "$out/xdnd-target.out")" = "dropped text/plain;charset=utf-8 C059 Roman" ] \
	|| fail "the other program got $(grep '^dropped' "$out/xdnd-target.out")"

step "no window manager: text dropped from another program changes nothing"
xdotool mousemove 300 250
sleep 0.2
shot before-foreign-drop
"$out/xdnd-peer" source "$list" 300 250 "dropped text" > "$out/xdnd-source.out" 2>&1
[ "$(cat "$out/xdnd-source.out")" = "$(printf 'status accepted\nfinished')" ] \
	|| fail "the list window did not take the drop: $(cat "$out/xdnd-source.out")"
sleep 0.2
shot after-foreign-drop
[ "$(compare -metric AE -crop 601x436+50+50 "$out/before-foreign-drop.png" "$out/after-foreign-drop.png" null: 2>&1)" = 0 ] \
	|| fail "the drop changed the list window"
xdotool windowfocus --sync "$list" key ctrl+q
expect_exit "Ctrl+Q after the drops"

step "a settings file that cannot be written is reported in one line"
config=$out/blocked-settings
mkdir -p "$config/Glyphra_prefs/inside"
start_glyphra "$config" "$out/blocked.log"
wait_until 15 count_windows 2 || fail "the windows did not show with a blocked settings file"
list=$(window_at "50 50 601 436")
xdotool windowfocus --sync "$list" key ctrl+q
expect_exit "Ctrl+Q with a blocked settings file"
said=$(grep -c "^glyphra: cannot save the settings to $config/Glyphra_prefs: Is a directory$" "$out/blocked.log")
[ "$said" -eq 1 ] || fail "the failed save was reported $said times: $(cat "$out/blocked.log")"

echo "desktop-e2e passed; screenshots in $out"
