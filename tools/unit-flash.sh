# The flash root of a unit run on the host, shared by tools/run-model.sh and
# tools/run-unit.sh (sourced, from the repository's top folder).
#
# Sourcing it takes write for group and others from the umask of the shell:
# nothing these scripts make, nor the programs they start, is written by
# others, whatever umask they were started under (the flash root holds the
# unit's password in its current settings).
umask go-w

# lock_flash_root ROOT: takes the lock ROOT.lock (beside the root, which
# stays untouched) on descriptor 9 for as long as this shell and every
# program it starts run. Another run on the same root holds it: then says so,
# naming the lock, and fails. A flock that a signal killed fails with its own
# status and no word: the caller ends as the signal asks. No command
# substitution (tools/run-unit.sh says why).
lock_flash_root() {
  local root=$1
  local lock="$root.lock"
  local folder=. tool=${0##*/}
  case "$root" in */*) folder=${root%/*} ;; esac
  mkdir -p "${folder:-/}"
  [ -e "$lock" ] || : >"$lock"
  exec 9<"$lock"
  flock -n 9 || {
    local status=$?
    [ "$status" = 1 ] || return "$status"
    echo "${tool%.sh}: another unit runs on the flash root $root (it holds the lock $lock)." >&2
    echo "End that unit first, or give this one a flash root of its own." >&2
    return 1
  }
}

# lay_flash_root ROOT: lays ROOT from the repository's flash tree
# (Firmware/Model/flash) unless it is there already. A root laid from other
# product data (class files, factory presets, tunings) is moved aside to
# ROOT.<date> first: presets made with other product data would not fit.
lay_flash_root() {
  local root=$1
  local stamp_file="$root/.product-data-stamp"
  local stamp
  stamp=$(cd Firmware/Model/flash && find . -type f -print0 | LC_ALL=C sort -z | xargs -0 sha1sum | sha1sum | cut -d' ' -f1)
  if [ -d "$root" ] && [ "$(cat "$stamp_file" 2>/dev/null)" != "$stamp" ]; then
    local aside n=1
    aside="$root.$(date +%Y%m%d-%H%M%S)"
    while [ -e "$aside" ]; do aside="$root.$(date +%Y%m%d-%H%M%S).$n"; n=$((n + 1)); done
    echo "The product data changed since $root was laid: moving it to $aside"
    mv "$root" "$aside"
  fi
  if [ ! -d "$root" ]; then
    mkdir -p "$root"
    cp -r Firmware/Model/flash/. "$root/"
    echo "$stamp" >"$stamp_file"
  fi
  # A root laid under a looser umask is closed again (the model closes the
  # folders below it that it writes).
  chmod go-w "$root" "$stamp_file"
}
