# Sourced by the scripts that run the real game in a window under Xvfb: installs and checks the
# tools, checks the games, keeps a work folder ($WORK, removed at the end) and starts and ends
# the screen and the game. Set BINS (the games) and ME (the script's name) before.
"$(dirname "${BASH_SOURCE[0]}")/../scripts/bootstrap" measure
for tool in Xvfb xdotool python3; do
    command -v "$tool" >/dev/null || { echo "$ME: $tool is missing (Debian: xvfb, xdotool, python3)" >&2; exit 2; }
done
for bin in "${BINS[@]}"; do
    [ -x "$bin" ] || { echo "$ME: no game at $bin (make bench builds build/release/flumora)" >&2; exit 2; }
done

WORK=$(mktemp -d)
XVFB_PID=""
GAME_PID=""
cleanup() {
    if [ -n "$GAME_PID" ]; then kill "$GAME_PID" 2>/dev/null || true; fi
    if [ -n "$XVFB_PID" ]; then kill "$XVFB_PID" 2>/dev/null || true; fi
    rm -rf "$WORK"
}
trap cleanup EXIT

stop() { # ends a process of ours and waits until it is gone
    kill "$1" 2>/dev/null || true
    for _ in $(seq 50); do kill -0 "$1" 2>/dev/null || return 0; sleep 0.1; done
    kill -9 "$1" 2>/dev/null || true
}

# A virtual screen of its own (1280 x 800, or the size given as WxH), with DISPLAY pointing at it.
open_screen() {
    exec 3>"$WORK/display"
    Xvfb -displayfd 3 -screen 0 "${1:-1280x800}x24" -nolisten tcp >/dev/null 2>&1 &
    XVFB_PID=$!
    for _ in $(seq 50); do [ -s "$WORK/display" ] && break; sleep 0.1; done
    export DISPLAY=":$(cat "$WORK/display")"
}

# Ends the game and then the screen.
close_screen() {
    stop "$GAME_PID"; GAME_PID=""
    stop "$XVFB_PID"; XVFB_PID=""
}
