#!/usr/bin/env bash
# Crash recovery with the real program, under a bare X server, driven from the keyboard:
#   - text typed into a file's document and into an untitled one survives kill -9: the
#     next start offers both, and Return restores them in the order their tabs had;
#   - each restored document saves exactly the bytes it held before the crash;
#   - after a clean exit no journal is left behind.
# Usage: recovery_session.sh PATH-TO-NORVEL
set -euo pipefail
exe=$1
work=$(mktemp -d)
xpid="" npid=""
cleanup() {
    [ -n "$npid" ] && kill -9 "$npid" 2>/dev/null || true
    [ -n "$xpid" ] && kill "$xpid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    [ -n "${SHOT:-}" ] && import -window root "$SHOT"
    ls -la "$work" "$work/config/Norvel/recovery" >&2 || true
    [ -f "$work/norvel.log" ] && cat "$work/norvel.log" >&2
    exit 1
}
# until_ok TIMEOUT-SECONDS COMMAND...: polls the command until it succeeds. The limits are
# tripled: a busy machine (a parallel build, other tests) slows every step, and a passing
# run never waits for them.
until_ok() {
    local limit=$(( $1 * 30 )); shift
    for ((i = 0; i < limit; i++)); do
        "$@" >/dev/null 2>&1 && return 0
        sleep 0.1
    done
    return 1
}
focused_name() { xdotool getwindowfocus getwindowname 2>/dev/null; }
focused_is() { focused_name | grep -qF "$1"; }
journals() { find "$work/config/Norvel/recovery" -name '*.journal' 2>/dev/null | wc -l; }
journals_are() { [ "$(journals)" -eq "$1" ]; }
journal_bytes() { find "$work/config/Norvel/recovery" -name '*.journal' -printf '%s\n' 2>/dev/null | sort; }
# The journals have stopped growing for a second: the writer has flushed what was typed.
journals_settled() { local a; a=$(journal_bytes); sleep 1; [ "$a" = "$(journal_bytes)" ]; }
file_is() { [ -f "$1" ] && [ "$(od -An -c "$1")" = "$(printf "$2" | od -An -c)" ]; }
start() {
    "$exe" "$@" >>"$work/norvel.log" 2>&1 &
    npid=$!
}

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xpid=$!
until_ok 20 grep -q '[0-9]' "$work/display" || fail "Xvfb did not start"
export DISPLAY=":$(tr -dc '0-9' <"$work/display")" XDG_CONFIG_HOME="$work/config" QT_QPA_PLATFORM=xcb
printf 'one\n' >"$work/doc.txt"

# ---- a run that is killed in the middle of editing ----
start "$work/doc.txt"
until_ok 30 focused_is "[doc.txt]" || fail "the frame never got the keyboard focus"
xdotool type --delay 20 "abc"
xdotool key ctrl+n
until_ok 10 focused_is "[Untitled1]" || fail "Ctrl+N did not make a new document"
xdotool type --delay 20 "hello world"
xdotool key Return
xdotool type --delay 20 "second line"
until_ok 10 journals_are 2 || fail "the two modified documents have no journals"
# Everything typed is on disk within a second of the last keystroke.
sleep 1.2
until_ok 10 journals_settled || fail "the journals never stopped growing"
kill -9 "$npid"
wait "$npid" 2>/dev/null || true
npid=""
file_is "$work/doc.txt" 'one\n' || fail "the file changed although it was never saved"

# ---- the next start offers both; Return restores them in the order their tabs had ----
start
until_ok 30 focused_is "Recover documents" || fail "the next start did not offer to restore the documents"
xdotool key Return
# The untitled document, the last tab, is the active one; saving it asks for a name.
until_ok 10 focused_is "Untitled" || fail "the restored untitled document (the last tab) is not the active one"
xdotool key ctrl+s
until_ok 10 focused_is "Save" || fail "saving the untitled document did not ask for a name"
xdotool type --delay 10 "$work/untitled.txt"
xdotool key Return
until_ok 10 file_is "$work/untitled.txt" 'hello world\r\nsecond line\r\n' \
    || fail "the restored untitled document did not save what was typed before the crash"

# The file's document is the tab before it.
until_ok 10 focused_is "[untitled.txt]" || fail "the saved document did not get the keyboard focus back"
xdotool key alt+comma
until_ok 10 focused_is "[doc.txt]" || fail "Alt+, did not reach the restored file's document"
xdotool key ctrl+s
until_ok 10 file_is "$work/doc.txt" 'abcone\n' || fail "the restored document did not save what was typed before the crash"

# ---- a clean exit leaves no journal ----
xdotool key alt+F4
until_ok 20 bash -c "! kill -0 $npid" || fail "Alt+F4 did not exit"
wait "$npid" || fail "the program exited with an error"
npid=""
journals_are 0 || fail "journals were left behind after a clean exit"
echo "recovery session: ok"
