#!/usr/bin/env bash
# Runs window tests under a window manager: a display of its own with Openbox
# (scripts/desktop-session.sh), where dialogs are placed, decorated and
# focused as on a desktop. The checks of size and focus run here as well as
# under bare Xvfb, since a window manager changes both.
#
#   bash tests/window/under-openbox.sh BINARY [GTEST ARGUMENTS...]
set -euo pipefail
binary=${1:?usage: under-openbox.sh BINARY [GTEST ARGUMENTS...]}
shift
source "$(dirname "$0")/../../scripts/desktop-session.sh"
trap stop_desktop EXIT
# SUBTRAK_TEST_SCREEN: another screen's size (800x600x24) for the run.
start_desktop "${SUBTRAK_TEST_SCREEN:-1280x1024x24}"
status=0
"$binary" "$@" || status=$?
exit "$status"
