#!/usr/bin/env bash
# A private PostgreSQL server in a folder of its own, for the tests and the demo:
#
#   pgcluster.sh start DIR     # creates DIR (once), starts the server on a free port of 127.0.0.1, prints the port
#   pgcluster.sh stop DIR      # stops it (the folder stays; start again reuses it and its port)
#
# The server listens on 127.0.0.1 only, with its socket inside DIR. User "vtr" is its superuser; the
# password is in DIR/password, asked for on TCP connections. When run as root, the server runs as the
# postgres user (it refuses to run as root): DIR belongs to that user, and its parent folder is made
# passable (not readable) for it.
set -euo pipefail

cmd=${1:?start or stop}
dir=${2:?folder}

bin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n1)
if [[ -z $bin || ! -x $bin/pg_ctl ]]; then
    echo "pgcluster: no PostgreSQL server installed (Debian package postgresql)" >&2
    exit 1
fi

as_owner() {
    if ((EUID == 0)); then
        runuser -u postgres -- "$@"
    else
        "$@"
    fi
}

free_port() {
    local port
    for _ in $(seq 1 50); do
        port=$((20000 + RANDOM % 40000))
        if ! (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then
            echo "$port"
            return 0
        fi
    done
    return 1
}

start() {
    mkdir -p "$dir"
    if ((EUID == 0)); then
        chmod o+x "$(dirname "$dir")"
        chown postgres: "$dir"
    fi
    chmod 700 "$dir"
    if [[ ! -f $dir/data/PG_VERSION ]]; then
        as_owner bash -c "umask 077; head -c 18 /dev/urandom | base64 | tr -d '/+=' >'$dir/password'"
        as_owner "$bin/initdb" -D "$dir/data" -U vtr --pwfile="$dir/password" --auth-local=trust \
            --auth-host=scram-sha-256 --encoding=UTF8 --locale=C.UTF-8 >"$dir/initdb.log" 2>&1 || {
            cat "$dir/initdb.log" >&2
            exit 1
        }
    fi
    local port tries=0
    while ((tries++ < 5)); do
        if [[ -f $dir/port ]] && ((tries == 1)); then
            port=$(cat "$dir/port")
        else
            port=$(free_port)
        fi
        if as_owner "$bin/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 30 start \
            -o "-p $port -k $dir -c listen_addresses=127.0.0.1 -c fsync=off -c max_connections=200" >/dev/null; then
            as_owner bash -c "echo $port >'$dir/port'"
            echo "$port"
            return 0
        fi
    done
    tail -n 30 "$dir/server.log" >&2 || true
    exit 1
}

stop() {
    [[ -f $dir/data/postmaster.pid ]] || return 0
    as_owner "$bin/pg_ctl" -D "$dir/data" -m fast -w -t 30 stop >/dev/null
}

case $cmd in
start) start ;;
stop) stop ;;
*)
    echo "pgcluster: unknown command $cmd" >&2
    exit 2
    ;;
esac
