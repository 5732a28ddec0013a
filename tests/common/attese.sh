# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright 2026 The Zelto 4 developers
# Waits with a deadline, for the scripts that build the tests' private worlds (sourced).
# ATTESA_S, set by the script: the upper bound in seconds, so a broken daemon fails instead of hanging.

# Waits until the command succeeds, checking every 50 ms, at most ATTESA_S seconds.
aspetta() {
  local giri=$((ATTESA_S * 20))
  until "$@"; do
    giri=$((giri - 1))
    ((giri > 0)) || return 1
    sleep 0.05
  done
}

# Gone, or a zombie waiting for its world's first process to reap it.
spento() { ! kill -0 "$1" 2>/dev/null || grep -q '^State:.*Z' "/proc/$1/status" 2>/dev/null; }
