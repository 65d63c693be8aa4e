#!/bin/sh
# The terminal display as an operator meets it: pinoscom in a tmux terminal with a test plug on
# COM1, driven by keys sent to it; checks that R and D show on the plug's inputs, that Esc and
# SIGTERM end it, and that the terminal settings (stty -a) are the same before and after.
# Usage: tools/terminal-check.sh [build folder, default build]; needs tmux. Prints the screens.
set -e
build=$(cd "${1:-build}" && pwd)
work=$(mktemp -d)
session="cascata-check-$$"
trap 'tmux kill-session -t "$session" 2>/dev/null; rm -rf "$work"' EXIT
tmux new-session -d -s "$session" -x 80 -y 25 "sh"

# Waits until the pane shows the text (at most 5 s).
wait_for() {
  tries=0
  until tmux capture-pane -t "$session" -p | grep -qF -- "$1"; do
    tries=$((tries + 1))
    [ "$tries" -lt 100 ] || { echo "not shown: $1"; tmux capture-pane -t "$session" -p; exit 1; }
    sleep 0.05
  done
}

run_tester() {
  tmux send-keys -t "$session" "clear; stty -a > $work/before; CASCATA_COM1=loopback $build/bin/pinoscom; echo status=\$?; stty -a > $work/after" Enter
  wait_for "Entre o numero da porta"
  tmux send-keys -t "$session" 1 Enter
  wait_for "(Esc. para sair)"
}

same_settings() {
  wait_for "status=$1"
  cmp -s "$work/before" "$work/after" || { echo "terminal settings changed:"; diff "$work/before" "$work/after"; exit 1; }
  echo "ended with status $1, terminal settings as before"
}

run_tester
tmux send-keys -t "$session" r
wait_for "CTS =  1"
tmux send-keys -t "$session" d
wait_for "DCD =  1"
tmux capture-pane -t "$session" -p -e > "$work/screen.ansi"
tmux capture-pane -t "$session" -p
grep -q "$(printf '\033')\[93m" "$work/screen.ansi" || { echo "no colours on the screen"; exit 1; }
tmux send-keys -t "$session" Escape
same_settings 0

run_tester
kill -TERM "$(pgrep -P "$(tmux display-message -p -t "$session" '#{pane_pid}')" -x pinoscom)"
same_settings 143
