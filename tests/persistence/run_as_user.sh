#!/bin/sh
# Runs a test program as an ordinary user: root ignores permission bits, so
# what they refuse can only be seen without it.
if [ "$(id -u)" -eq 0 ]; then
  exec setpriv --reuid=nobody --regid=nogroup --clear-groups "$@"
fi
exec "$@"
