#!/usr/bin/env bash
# Drives the real program as a person at the keyboard would, under a bare X server with
# no window manager: nobody but the program itself puts the keyboard focus anywhere.
#   - keystrokes reach the active document's editor right after start;
#   - Ctrl+S saves it;
#   - a dialog (Save All's save dialog for the untitled document) closed with Escape
#     hands the keyboard back to the editor;
#   - Ctrl+F finds and selects what is typed into its dialog;
#   - the open dialog opens every file named in it, also names without a dot;
#   - Alt+F4 leaves through the exit sequence, which writes the settings file.
# Then under a window manager (openbox), which frames the window: two restarts in a row
# put the frame at the same place.
# Usage: desktop_session.sh PATH-TO-NORVEL
set -euo pipefail
exe=$1
work=$(mktemp -d)
xpid="" npid="" wmpid=""
cleanup() {
    [ -n "$npid" ] && kill "$npid" 2>/dev/null || true
    [ -n "$wmpid" ] && kill "$wmpid" 2>/dev/null || true
    [ -n "$xpid" ] && kill "$xpid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

fail() { echo "FAIL: $*" >&2; [ -n "${SHOT:-}" ] && import -window root "$SHOT"; od -c "$work/doc.txt" >&2; [ -f "$work/norvel.log" ] && cat "$work/norvel.log" >&2; [ -f "$work/wm.log" ] && cat "$work/wm.log" >&2; exit 1; }
# until TIMEOUT-SECONDS COMMAND...: polls the command until it succeeds.
until_ok() {
    local limit=$(( $1 * 10 )); shift
    for ((i = 0; i < limit; i++)); do
        "$@" >/dev/null 2>&1 && return 0
        sleep 0.1
    done
    return 1
}
focused_name() { xdotool getwindowfocus getwindowname 2>/dev/null; }
frame_focused() { focused_name | grep -q '\[doc.txt\]'; }
dialog_focused() { local n; n=$(focused_name) && [ -n "$n" ] && ! grep -q '\[doc.txt\]' <<<"$n"; }
document_is() { [ "$(tr -d '\r' < "$work/doc.txt")" = "$1" ]; }

# The server picks a free display and writes its number once it accepts clients.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xpid=$!
until_ok 20 grep -q '[0-9]' "$work/display" || fail "Xvfb did not start"
display=$(tr -dc '0-9' <"$work/display")

export DISPLAY=":$display" XDG_CONFIG_HOME="$work/config" QT_QPA_PLATFORM=xcb
printf 'one\n' >"$work/doc.txt"
mkdir "$work/more"
printf 'n\n' >"$work/more/notes"
printf 'z\n' >"$work/more/zz.txt"
"$exe" "$work/doc.txt" >"$work/norvel.log" 2>&1 &
npid=$!

until_ok 30 frame_focused || fail "the frame never got the keyboard focus"
xdotool type --delay 20 "Z"
xdotool key ctrl+s
until_ok 10 document_is "Zone" || fail "typing and Ctrl+S right after start did not save 'Zone'"

xdotool key ctrl+shift+s
until_ok 10 dialog_focused || fail "Save All did not show the save dialog for the untitled document"
xdotool key Escape
until_ok 10 frame_focused || fail "the keyboard did not come back to the frame after the dialog closed"
xdotool type --delay 20 "Y"
xdotool key ctrl+s
until_ok 10 document_is "ZYone" || fail "keystrokes after the dialog did not reach the editor"

# Find: Ctrl+F, the pattern, Return selects the occurrence; typing replaces it.
xdotool key ctrl+f
until_ok 10 dialog_focused || fail "Ctrl+F did not show the find dialog"
xdotool type --delay 20 "one"
xdotool key Return
until_ok 10 frame_focused || fail "the keyboard did not come back after the find dialog"
xdotool type --delay 20 "1"
xdotool key ctrl+s
until_ok 10 document_is "ZY1" || fail "the find dialog did not select the occurrence"

# Several files chosen in the open dialog, one without a dot: all of them open.
title_has() { focused_name | grep -qF "[$1]"; }
xdotool key ctrl+o
until_ok 10 dialog_focused || fail "Ctrl+O did not show the open dialog"
xdotool type --delay 20 "$work/more/"
xdotool key Return
sleep 0.5
xdotool type --delay 20 '"notes" "zz.txt"'
xdotool key Return
until_ok 10 title_has zz.txt || fail "the open dialog did not open zz.txt"
xdotool key alt+comma
until_ok 10 title_has notes || fail "the open dialog dropped the file without a dot"
xdotool key alt+period

xdotool key alt+F4
until_ok 20 bash -c "! kill -0 $npid" || fail "Alt+F4 did not exit"
wait "$npid" || fail "the program exited with an error"
npid=""
settings="$work/config/Norvel/Norvel.ini"
grep -q '^\[~ini\]' "$settings" || fail "the exit sequence wrote no settings file"
grep -qF "$work/doc.txt" "$settings" || fail "the document is missing from the recent files"
echo "desktop session: ok"

# ---- under a window manager ----------------------------------------------------------
openbox --sm-disable >"$work/wm.log" 2>&1 &
wmpid=$!
# Ready once it has made its own windows (which it does after taking over the screen):
# a window mapped before that would not be framed.
until_ok 20 xdotool search --class OPENBOX_FOCUS_CYCLE_POPUP || fail "the window manager did not start"
# The active window's position once it is the frame and the window manager has framed it.
frame_position() {
    local w
    w=$(xdotool getactivewindow 2>/dev/null) || return 1
    xdotool getwindowname "$w" | grep -q '^Norvel' || return 1
    xdotool getwindowgeometry "$w" | sed -n 's/ *Position: \([0-9-]*,[0-9-]*\).*/\1/p'
}
# Starts the program, waits for its frame to stand still, prints where, and leaves.
start_and_place() {
    "$exe" >"$work/norvel.log" 2>&1 &
    npid=$!
    until_ok 30 frame_position || fail "the window manager never activated the frame"
    local before now
    before=$(frame_position)
    for ((k = 0; k < 20; k++)); do
        sleep 0.2
        now=$(frame_position) || break
        [ "$now" = "$before" ] && break
        before=$now
    done
    echo "$before"
    xdotool key alt+F4
    until_ok 20 bash -c "! kill -0 $npid" || fail "Alt+F4 did not exit under the window manager"
    wait "$npid" || fail "the program exited with an error"
    npid=""
}
first=$(start_and_place)
second=$(start_and_place)
[ -n "$first" ] && [ "$first" = "$second" ] || fail "the frame moved between two starts: $first, then $second"
echo "desktop session under a window manager: ok"
