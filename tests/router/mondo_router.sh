#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright 2026 The Zelto 4 developers
# Runs a command at home behind a real home router, in a private world that reaches no real
# network: network, mount and PID namespaces of its own, holding three networks:
#   home      the namespace the command runs in: casa0 192.168.77.2/24, default route and
#             multicast (SSDP) through the router;
#   router    lan0 192.168.77.1/24 and wan0 11.0.77.1/24, forwarding, nftables (a forward
#             chain and nat chains that jump to miniupnpd's own, masquerade out of wan0) and
#             miniupnpd, listening on the LAN side only;
#   internet  net0 11.0.77.2/24, where a caller from outside stands.
# With --due-case, a second home behind a second router, the same on 78 in place of 77: home 2
# (namespace zr-casa2, 192.168.78.2) and router 2 (192.168.78.1, outside 11.0.78.1), whose outside
# link ends in the internet as net1 11.0.78.2; the internet forwards between the two routers.
# The router forwards only its port 911 (to 911 or a port above 1023): a NAT-PMP request for an
# internal port no rule allows makes miniupnpd try every external port, for minutes.
# 11.0.77.0/24 is public to miniupnpd, which refuses private and documentation ranges, and
# exists only on the link between the two private namespaces.
# Usage: mondo_router.sh [--due-case] COMMAND [ARG...]
# Exit code 77: the namespaces cannot be made here (not root); under CI=true that is a failure.
#
# Inside, ZELTO4_ROUTER is this script:
#   "$ZELTO4_ROUTER avvia KIND"  starts the router daemon afresh as KIND (and returns once it
#                                answers): igd2 (UPnP IGD:2 and NAT-PMP, Debian's build),
#                                igd1 (the same describing itself as IGD:1), natpmp (NAT-PMP
#                                only), condiviso (outside address 100.64.77.1, shared),
#                                aperto (IGD:2 without secure mode, for mapping to another
#                                address), muto (UPnP only, its HTTP side dropped: it answers
#                                the search and never the requests);
#   "$ZELTO4_ROUTER ferma"       stops it (its mappings stay in the firewall, as after a crash);
#   "$ZELTO4_ROUTER mappature"   prints the router's forwardings, one "PORT ADDRESS:PORT" a line;
#   "$ZELTO4_ROUTER internet CMD..." runs a command in the internet namespace;
#   "$ZELTO4_ROUTER esterno"     prints the router's outside address;
#   "$ZELTO4_ROUTER casa2 CMD..." runs a command in home 2 (with --due-case).
# avvia, ferma, mappature and esterno take router 2 with a last argument 2.
# ZELTO4_ROUTER_LOG is the daemons' log.
set -euo pipefail
qui="$(cd "$(dirname "$0")" && pwd)"
io="$qui/$(basename "$0")"
ATTESA_S=60 # upper bound for the daemon to start or stop
I=(ip netns exec zr-internet)

# Router $1 (1 or 2): its namespace R, its folder, the third byte of its networks, and the
# internet's end of its outside link.
router() {
  case "${1:-1}" in
    1) R=(ip netns exec zr-router) dati=/run/zelto4-router b=77 fuori=net0 ;;
    2) R=(ip netns exec zr-router2) dati=/run/zelto4-router2 b=78 fuori=net1 ;;
    *) muori "no router $1" ;;
  esac
}
router 1

muori() { echo "mondo_router: $*" >&2; exit 1; }

source "$qui/../common/attese.sh"

ferma() {
  local pid
  [[ -s "$dati/pid" ]] || return 0
  pid=$(tr -dc 0-9 <"$dati/pid")
  rm -f "$dati/pid"
  [[ -n "$pid" ]] || return 0
  kill -TERM "$pid" 2>/dev/null || true
  aspetta spento "$pid" || muori "miniupnpd did not stop"
}

esterno() { cat "$dati/esterno"; }

# The outside link's addresses: public, or the provider's shared range; the rest of the internet
# lies beyond its far end.
indirizzi() {
  local rete=$1
  "${R[@]}" ip addr flush dev wan0
  "${I[@]}" ip addr flush dev "$fuori"
  "${R[@]}" ip addr add "$rete.1/24" dev wan0
  "${I[@]}" ip addr add "$rete.2/24" dev "$fuori"
  "${R[@]}" ip route replace default via "$rete.2"
  echo "$rete.1" >"$dati/esterno"
}

avvia() {
  local tipo=$1 upnp=yes natpmp=yes v1=no sicuro=yes rete=11.0.$b
  case "$tipo" in
    igd2) ;;
    igd1) v1=yes ;;
    natpmp) upnp=no ;;
    condiviso) rete=100.64.$b ;;
    aperto) sicuro=no ;;
    muto) natpmp=no ;;
    *) muori "no router kind $tipo" ;;
  esac
  ferma
  # Each start begins with no forwarding, as a router does after a reboot.
  "${R[@]}" nft flush chain inet filter miniupnpd
  "${R[@]}" nft flush chain inet filter prerouting_miniupnpd
  "${R[@]}" nft flush chain inet filter postrouting_miniupnpd
  "${R[@]}" nft flush chain inet filter input
  [[ "$(esterno)" == "$rete.1" ]] || indirizzi "$rete"
  cat >"$dati/miniupnpd.conf" <<CONF
ext_ifname=wan0
listening_ip=lan0
http_port=5000
enable_upnp=$upnp
enable_natpmp=$natpmp
force_igd_desc_v1=$v1
secure_mode=$sicuro
system_uptime=no
notify_interval=60
clean_ruleset_interval=600
uuid=3d3cec3a-8cf0-11e0-98ee-001a6bd2d07b
upnp_table_name=filter
upnp_nat_table_name=filter
upnp_forward_chain=miniupnpd
upnp_nat_chain=prerouting_miniupnpd
upnp_nat_postrouting_chain=postrouting_miniupnpd
allow 911 192.168.$b.0/24 911
allow 911 192.168.$b.0/24 1024-65535
deny 0-65535 0.0.0.0/0 0-65535
CONF
  if [[ "$tipo" == muto ]]; then
    "${R[@]}" nft add rule inet filter input iifname lan0 tcp dport 5000 drop
  fi
  local inizio
  inizio=$(($(wc -l <"$ZELTO4_ROUTER_LOG") + 1))
  "${R[@]}" miniupnpd -d -f "$dati/miniupnpd.conf" -P "$dati/pid" </dev/null >>"$ZELTO4_ROUTER_LOG" 2>&1 &
  pronto() {
    [[ -s "$dati/pid" ]] || return 1
    if [[ $upnp == yes ]]; then
      tail -n +"$inizio" "$ZELTO4_ROUTER_LOG" | grep -q 'HTTP listening on port'
    else
      tail -n +"$inizio" "$ZELTO4_ROUTER_LOG" | grep -q 'Listening for NAT-PMP'
    fi
  }
  aspetta pronto || muori "miniupnpd did not start; its log: $(tail -n +"$inizio" "$ZELTO4_ROUTER_LOG")"
}

mappature() {
  # "tcp dport 911 dnat ip to 192.168.77.2:911" and the like.
  "${R[@]}" nft list chain inet filter prerouting_miniupnpd |
    sed -n 's/.*dport \([0-9]*\) .*dnat ip to \([0-9.:]*\).*/\1 \2/p'
}

due=no
if [[ "${1:-}" == --due-case ]]; then
  due=si
  shift
fi
case "${1:-}" in
  avvia) router "${3:-1}"; avvia "$2"; exit 0 ;;
  ferma) router "${2:-1}"; ferma; exit 0 ;;
  mappature) router "${2:-1}"; mappature; exit 0 ;;
  esterno) router "${2:-1}"; esterno; exit 0 ;;
  internet) shift; exec "${I[@]}" "$@" ;;
  casa2) shift; exec ip netns exec zr-casa2 "$@" ;;
  --dentro) due=$2; shift 2 ;;
  "") muori "usage: $0 [--due-case] COMMAND [ARG...]" ;;
  *)
    for p in unshare ip nft miniupnpd; do
      command -v "$p" >/dev/null || { [[ "${CI:-}" == true ]] && muori "$p is missing"; echo "skipped: $p missing"; exit 77; }
    done
    if ! unshare --net --mount --pid --fork true 2>/dev/null; then
      [[ "${CI:-}" == true ]] && muori "cannot make namespaces (CI needs root)"
      echo "skipped: cannot make namespaces here (needs root)"
      exit 77
    fi
    exec unshare --net --mount --pid --fork --kill-child --mount-proc -- bash "$io" --dentro "$due" "$@"
    ;;
esac

# Router $1 and the home behind it: the home's end of the LAN, casa0, goes to namespace $2 (none:
# this one).
costruisci() {
  router "$1"
  local C=()
  [[ -z "${2:-}" ]] || C=(ip netns exec "$2")
  mkdir -p "$dati"
  mount -t tmpfs -o mode=755 tmpfs "$dati"
  ip netns add "${R[3]}"
  "${R[@]}" ip link set lo up
  "${C[@]}" ip link add casa0 type veth peer name lan0 netns "${R[3]}"
  "${R[@]}" ip link add wan0 type veth peer name "$fuori" netns zr-internet
  "${C[@]}" ip addr add "192.168.$b.2/24" dev casa0
  "${C[@]}" ip link set casa0 multicast on up
  "${C[@]}" ip route add default via "192.168.$b.1"
  "${C[@]}" ip route add 224.0.0.0/4 dev casa0
  "${R[@]}" ip addr add "192.168.$b.1/24" dev lan0
  "${R[@]}" ip link set lan0 multicast on up
  "${R[@]}" ip link set wan0 up
  "${I[@]}" ip link set "$fuori" up
  echo none >"$dati/esterno"
  indirizzi "11.0.$b"
  "${R[@]}" sysctl -qw net.ipv4.ip_forward=1
  "${R[@]}" nft -f - <<'NFT'
table inet filter {
    chain input {
        type filter hook input priority 0; policy accept;
    }
    chain forward {
        type filter hook forward priority 0; policy drop;
        ct state established,related accept
        iifname "lan0" oifname "wan0" accept
        jump miniupnpd
    }
    chain miniupnpd {
    }
    chain prerouting {
        type nat hook prerouting priority -100; policy accept;
        jump prerouting_miniupnpd
    }
    chain postrouting {
        type nat hook postrouting priority 100; policy accept;
        jump postrouting_miniupnpd
        oifname "wan0" masquerade
    }
    chain prerouting_miniupnpd {
    }
    chain postrouting_miniupnpd {
    }
}
NFT
}

# Inside the world, as its PID 1.
mount --make-rprivate /
mkdir -p /run/netns
mount -t tmpfs -o mode=755 tmpfs /run/netns
# A /tmp of its own: an X server started here names its display by the socket it can make, and a
# copy in another namespace of this world reaches it only by the socket's path. On the machine's
# /tmp, an X server in any other network namespace would take that path over.
mount -t tmpfs -o mode=1777 tmpfs /tmp
ip link set lo up
ip netns add zr-internet
"${I[@]}" ip link set lo up
costruisci 1
if [[ $due == si ]]; then
  ip netns add zr-casa2
  ip netns exec zr-casa2 ip link set lo up
  costruisci 2 zr-casa2
  "${I[@]}" sysctl -qw net.ipv4.ip_forward=1
fi
router 1
# The machine's own links never show here.
[[ "$(ip -o link | wc -l)" == 2 ]] || muori "home has more than loopback and casa0"
ZELTO4_ROUTER_LOG="$dati/miniupnpd.log"
touch "$ZELTO4_ROUTER_LOG"
export ZELTO4_ROUTER="$io" ZELTO4_ROUTER_LOG
esito=0
"$@" || esito=$?
ferma || true
if [[ $due == si ]]; then
  router 2
  ferma || true
fi
exit "$esito"
