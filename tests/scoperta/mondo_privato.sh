#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright 2026 The Zelto 4 developers
# Runs a command in a private world with its own system bus and Avahi daemon, so that nothing of
# it reaches a real network or the machine's own daemons:
#   - its own network namespace, with only loopback (multicast on) - the daemon is allowed on lo only;
#   - its own mount namespace, with a tmpfs over /run/dbus, /run/avahi-daemon and /etc/avahi/services;
#   - its own PID namespace, so that everything started in it ends with it;
#   - dbus-daemon --system and avahi-daemon -f avahi-daemon.conf (beside this script), started here.
# Usage: mondo_privato.sh COMMAND [ARG...]
# Exit code 77: the namespaces cannot be made here (not root); under CI=true that is a failure.
#
# One side of a virtual link instead, for a caller that has made the namespaces (network and
# mount, no PID namespace: the command keeps its process id) and moves the interface in:
#   mondo_privato.sh --lato INTERFACE ADDRESS/PREFIX HOST COMMAND [ARG...]
# waits for INTERFACE, gives it the address, starts the daemons on it alone (Avahi under the host
# name HOST, its log in $ZELTO4_AVAHI_LOG if set) and becomes COMMAND.
# Inside, ZELTO4_MONDO is this script: "$ZELTO4_MONDO avahi-ferma|avahi-avvia|bus-ferma|bus-avvia"
# stops or starts a daemon and returns once it is gone or ready (bus-ferma stops Avahi too, as it
# would exit anyway); ZELTO4_AVAHI_LOG is Avahi's log.
set -euo pipefail
qui="$(cd "$(dirname "$0")" && pwd)"
io="$qui/$(basename "$0")"
ATTESA_S=60 # upper bound for a daemon to start or stop: a broken one fails instead of hanging
conf="$qui/avahi-daemon.conf"

muori() { echo "mondo_privato: $*" >&2; exit 1; }

source "$qui/../common/attese.sh"

avahi_pronto() {
  # A "startup complete" written after this start's mark, and the name owned on the bus.
  tail -n +"$1" "$ZELTO4_AVAHI_LOG" | grep -q 'Server startup complete' &&
    dbus-send --system --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
      org.freedesktop.DBus.NameHasOwner string:org.freedesktop.Avahi 2>/dev/null | grep -q 'boolean true'
}

avahi_avvia() {
  local inizio
  inizio=$(($(wc -l <"$ZELTO4_AVAHI_LOG") + 1))
  avahi-daemon -f "$conf" --no-chroot --no-rlimits </dev/null >>"$ZELTO4_AVAHI_LOG" 2>&1 &
  aspetta avahi_pronto "$inizio" || muori "avahi-daemon did not start; its log: $(cat "$ZELTO4_AVAHI_LOG")"
}

ferma_da_pidfile() {
  local pid
  [[ -s "$1" ]] || return 0
  pid=$(tr -dc 0-9 <"$1")
  [[ -n "$pid" ]] || return 0
  kill -TERM "$pid" 2>/dev/null || true
  aspetta spento "$pid" || muori "$2 did not stop"
  rm -f "$1"
}

bus_avvia() {
  [[ -s /run/dbus/pid ]] && kill -0 "$(tr -dc 0-9 </run/dbus/pid)" 2>/dev/null && return 0
  rm -f /run/dbus/pid /run/dbus/system_bus_socket
  dbus-daemon --system --fork >/dev/null || muori "dbus-daemon did not start"
}

case "${1:-}" in
  avahi-avvia) avahi-daemon -c 2>/dev/null || avahi_avvia; exit 0 ;;
  avahi-ferma) ferma_da_pidfile /run/avahi-daemon/pid avahi-daemon; exit 0 ;;
  bus-avvia) bus_avvia; exit 0 ;;
  # Avahi 0.8 exits when the system bus goes (a service manager would start it again), so
  # it is stopped first: then nothing is left half-gone when the bus comes back.
  bus-ferma)
    ferma_da_pidfile /run/avahi-daemon/pid avahi-daemon
    ferma_da_pidfile /run/dbus/pid dbus-daemon
    exit 0
    ;;
  --dentro) shift ;;
  --lato)
    (($# >= 5)) || muori "usage: $0 --lato INTERFACE ADDRESS/PREFIX HOST COMMAND [ARG...]"
    lato=("$2" "$3" "$4")
    shift 4
    ;;
  "") muori "usage: $0 COMMAND [ARG...]" ;;
  *)
    # Outside: make the world, or say why not.
    for p in unshare ip dbus-daemon dbus-send avahi-daemon; do
      command -v "$p" >/dev/null || { [[ "${CI:-}" == true ]] && muori "$p is missing"; echo "skipped: $p missing"; exit 77; }
    done
    if ! unshare --net --mount --pid --fork true 2>/dev/null; then
      [[ "${CI:-}" == true ]] && muori "cannot make namespaces (CI needs root)"
      echo "skipped: cannot make namespaces here (needs root)"
      exit 77
    fi
    exec unshare --net --mount --pid --fork --kill-child --mount-proc -- bash "$io" --dentro "$@"
    ;;
esac

# Inside the namespaces: as PID 1 of ours, or as one side of a link.
mount --make-rprivate /
ip link set lo up
mkdir -p /run/dbus /run/avahi-daemon
mount -t tmpfs -o mode=755 tmpfs /run/dbus
mount -t tmpfs -o mode=755 tmpfs /run/avahi-daemon
[[ -d /etc/avahi/services ]] && mount -t tmpfs -o mode=755 tmpfs /etc/avahi/services
if [[ -n "${lato:-}" ]]; then
  interfaccia="${lato[0]}"
  aspetta ip link show dev "$interfaccia" >/dev/null 2>&1 || muori "no interface $interfaccia came"
  ip addr add "${lato[1]}" dev "$interfaccia"
  ip link set "$interfaccia" multicast on up
  [[ "$(ip -o link | wc -l)" == 2 ]] || muori "the namespace has more than loopback and $interfaccia"
  conf=/run/avahi-daemon/zelto4.conf
  sed -e "s/^allow-interfaces=.*/allow-interfaces=$interfaccia/" -e "s/^host-name=.*/host-name=${lato[2]}/" \
    "$qui/avahi-daemon.conf" >"$conf"
  [[ -n "${ZELTO4_AVAHI_LOG:-}" ]] || ZELTO4_AVAHI_LOG=/run/avahi-daemon/zelto4.log
  touch "$ZELTO4_AVAHI_LOG"
else
  interfaccia=lo
  ip link set lo multicast on
  [[ "$(ip -o link | wc -l)" == 1 ]] || muori "the namespace has more than loopback"
  ZELTO4_AVAHI_LOG="$(mktemp /tmp/zelto4-avahi.XXXXXX.log)"
  trap 'rm -f "$ZELTO4_AVAHI_LOG"' EXIT
fi
export ZELTO4_AVAHI_LOG ZELTO4_MONDO="$io"
bus_avvia
avahi_avvia
# Avahi leaves out loopback unless it is named, and a link until both its ends are up: make sure
# it took the interface.
avahi_su() { grep -q "New relevant interface $interfaccia.IPv4" "$ZELTO4_AVAHI_LOG"; }
aspetta avahi_su || muori "avahi-daemon did not take $interfaccia: $(cat "$ZELTO4_AVAHI_LOG")"
[[ -z "${lato:-}" ]] || exec "$@"
esito=0
"$@" || esito=$?
ferma_da_pidfile /run/avahi-daemon/pid avahi-daemon || true
ferma_da_pidfile /run/dbus/pid dbus-daemon || true
exit "$esito"
