# The network interface whose MAC address a unit run on the host shows (its
# SYSTEM INFO page), for tools/run-unit.sh (sourced, from the repository's
# top folder). The unit's own interface, emac0, is missing on a PC.

# pick_net_interface ROUTES NET: sets net_interface to the interface of the
# IPv4 default route in the routing table ROUTES (as /proc/net/route lists
# it), else to the first interface in the folder NET (as /sys/class/net)
# that is not a loopback one, else to nothing. Builtins only, no command
# substitution (tools/run-unit.sh says why).
pick_net_interface() {
  local routes=$1 net=$2 name destination gateway flags references uses metric mask rest entry type
  net_interface=""
  if [ -r "$routes" ]; then
    # Columns: Iface Destination Gateway Flags RefCnt Use Metric Mask ...
    while read -r name destination gateway flags references uses metric mask rest; do
      if [ "$name" != Iface ] && [ "$destination" = 00000000 ] && [ "$mask" = 00000000 ]; then
        net_interface=$name
        return 0
      fi
    done <"$routes"
  fi
  for entry in "$net"/*; do
    [ -e "$entry/type" ] || continue
    type=""
    read -r type <"$entry/type" || true
    # 772: a loopback device (ARPHRD_LOOPBACK).
    if [ "$type" != 772 ]; then
      net_interface=${entry##*/}
      return 0
    fi
  done
  return 0
}
