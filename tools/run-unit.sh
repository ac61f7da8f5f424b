#!/usr/bin/env bash
# The whole unit on the host: the model program, the simulated front panel on
# a pseudo-terminal and the controller program on it, with this terminal as
# the front panel (or, with --headless, key lines in and LCD frames out on
# ports only). "bash tools/run-unit.sh --help" tells the options.
#
# Before it builds anything or touches the flash root it takes the flash
# root's lock and one lock per port, and checks that nothing listens on the
# unit's ports: a second unit on the same ports or flash root is refused
# with nothing written. Every program it starts reads /dev/null as standard
# input and writes a log into a folder that outlives the run; ending the run
# (quit, Ctrl-C, the end of the controller) ends exactly those programs.
#
# The run itself is tools/run-unit.py: a process that owns the run's signals
# and children (bash's own handling of a burst of SIGINTs cannot be made to
# end a run every time). It takes this script's process with SIGINT blocked
# (env --block-signal): a Ctrl-C that comes before its handler is in place
# waits for it (an ignored one would be lost, and Python installs no handler
# of its own for a signal it starts with ignored). A Ctrl-C before the exec
# ends this script as it ends any command, before anything has started;
# SIGQUIT, SIGTERM and SIGHUP keep their default until the handlers are in
# place, which ends a run that has started nothing with the status they ask
# for.
case "$0" in
  */*) exec env --block-signal=INT python3 "${0%/*}/run-unit.py" "$@" ;;
  *) exec env --block-signal=INT python3 run-unit.py "$@" ;;
esac
