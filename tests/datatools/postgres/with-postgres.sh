#!/usr/bin/env bash
# Starts a throwaway PostgreSQL cluster in a temporary folder (trust
# authentication, no TCP: only a Unix socket in that folder; run as a user
# other than root, as the server insists), runs the test program given with
# the cluster's place in its environment, and stops the cluster whatever
# happens. Without a server binary the tests are skipped with a message.
set -u
program="$1"
shift

bindir=""
for d in $(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V -r); do
  if [ -x "$d/initdb" ] && [ -x "$d/pg_ctl" ]; then bindir="$d"; break; fi
done
if [ -z "$bindir" ] && command -v initdb >/dev/null 2>&1 && command -v pg_ctl >/dev/null 2>&1; then
  bindir="$(dirname "$(command -v initdb)")"
fi
if [ -z "$bindir" ]; then
  echo "no PostgreSQL server binary (initdb, pg_ctl) found: the PostgreSQL query tests are skipped"
  exit 0
fi

work="$(mktemp -d "${TMPDIR:-/tmp}/vorn-pg-XXXXXX")"
chmod 755 "$work"
as=()
if [ "$(id -u)" -eq 0 ]; then
  user=postgres
  id -u "$user" >/dev/null 2>&1 || user=nobody
  chown "$user" "$work"
  as=(runuser -u "$user" --)
fi
cleanup() {
  "${as[@]}" "$bindir/pg_ctl" -D "$work/data" -m immediate stop >/dev/null 2>&1
  rm -rf "$work"
}
trap cleanup EXIT

port=54329
if ! "${as[@]}" "$bindir/initdb" -D "$work/data" -U vorn -A trust -E UTF8 --no-locale >"$work/initdb.log" 2>&1; then
  cat "$work/initdb.log"
  exit 1
fi
if ! "${as[@]}" "$bindir/pg_ctl" -D "$work/data" -l "$work/server.log" -w -t 60 \
    -o "-k $work -c listen_addresses= -p $port" start >/dev/null 2>&1; then
  cat "$work/server.log"
  exit 1
fi
VORN_PG_HOST="$work" VORN_PG_PORT="$port" VORN_PG_USER=vorn "$program" "$@"
