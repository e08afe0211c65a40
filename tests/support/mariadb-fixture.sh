#!/usr/bin/env bash
# A throwaway MariaDB server for the shop-database tests, started and stopped
# by CTest (fixture "mariadb"):
#
#   mariadb-fixture.sh start DIR   data directory, logs and pid in DIR; prints
#                                  nothing on success but writes DIR/connection.ini
#   mariadb-fixture.sh stop DIR    stops the server started in DIR, by its pid
#
# The server listens on 127.0.0.1 on a free port; the tests log in over TCP
# as user "zef_test" with a password generated here, read from
# DIR/connection.ini (readable by the owner only). Table names ignore case
# as on the shops' Windows servers. Failing to start is an error, never a skip.
set -euo pipefail

action=${1:-}
dir=${2:-}
if [[ -z "$action" || -z "$dir" ]]; then
  echo "usage: $0 start|stop DIR" >&2
  exit 2
fi

find_program() {
  local name=$1
  command -v "$name" 2>/dev/null && return 0
  for folder in /usr/sbin /usr/bin /usr/local/sbin /usr/local/bin; do
    [[ -x "$folder/$name" ]] && { echo "$folder/$name"; return 0; }
  done
  echo "MariaDB: $name not found; run tools/install-deps.sh (package mariadb-server)" >&2
  return 1
}

server_pid() {
  [[ -s "$dir/mariadbd.pid" ]] && cat "$dir/mariadbd.pid"
}

is_running() {
  local pid=$1
  [[ -n "$pid" ]] && kill -0 "$pid" 2>/dev/null
}

stop_server() {
  local pid
  pid=$(server_pid || true)
  if is_running "$pid"; then
    kill -TERM "$pid"
    for _ in $(seq 1 300); do
      is_running "$pid" || break
      sleep 0.1
    done
    if is_running "$pid"; then
      echo "MariaDB: the server (pid $pid) did not stop within 30 s; killing it" >&2
      kill -KILL "$pid" 2>/dev/null || true
    fi
  fi
  rm -f "$dir/mariadbd.pid" "$dir/connection.ini"
  if [[ -f "$dir/socket-dir" ]]; then
    rm -rf "$(cat "$dir/socket-dir")"
    rm -f "$dir/socket-dir"
  fi
}

start_server() {
  local install_db mariadbd admin client user
  install_db=$(find_program mariadb-install-db)
  mariadbd=$(find_program mariadbd)
  admin=$(find_program mariadb-admin)
  client=$(find_program mariadb)
  # mariadbd runs as root only when told so (as in CI containers).
  user=$(id -un)

  # A server left over by an interrupted run would hold the data directory.
  # (Inside "if ! start_server" set -e is off: every step checks itself.)
  stop_server
  mkdir -p "$dir" || return 1
  dir=$(cd "$dir" && pwd) || return 1
  rm -rf "$dir/data" || return 1

  # The socket path must stay under the system's limit (~107 bytes).
  local socket="$dir/mariadbd.sock"
  if (( ${#socket} > 100 )); then
    local socket_dir
    socket_dir=$(mktemp -d /tmp/zef-mariadb.XXXXXX) || return 1
    echo "$socket_dir" > "$dir/socket-dir"
    socket="$socket_dir/mariadbd.sock"
  fi

  if ! "$install_db" --no-defaults --user="$user" --datadir="$dir/data" \
      --auth-root-authentication-method=socket --skip-test-db --lower-case-table-names=1 \
      > "$dir/install.log" 2>&1; then
    echo "MariaDB: mariadb-install-db failed:" >&2
    cat "$dir/install.log" >&2
    return 1
  fi

  local port="" attempt
  for attempt in $(seq 1 20); do
    local candidate=$(( 20000 + (RANDOM * 32768 + RANDOM) % 40000 ))
    # Taken when something answers there already.
    if (exec 3<>"/dev/tcp/127.0.0.1/$candidate") 2>/dev/null; then
      continue
    fi
    rm -f "$dir/error.log"
    # The data is thrown away after the run: no waiting for the disk at commit.
    setsid "$mariadbd" --no-defaults --user="$user" --datadir="$dir/data" --socket="$socket" \
      --port="$candidate" --bind-address=127.0.0.1 --pid-file="$dir/mariadbd.pid" \
      --log-error="$dir/error.log" --skip-name-resolve --lower-case-table-names=1 \
      --character-set-server=utf8mb4 --collation-server=utf8mb4_general_ci \
      --innodb-buffer-pool-size=64M --max-connections=200 \
      --innodb-flush-log-at-trx-commit=0 --innodb-doublewrite=0 \
      < /dev/null > /dev/null 2>&1 &
    local pid=$!
    echo "$pid" > "$dir/mariadbd.pid"
    local ready=0
    for _ in $(seq 1 600); do
      if "$admin" --no-defaults --socket="$socket" -u"$user" ping > /dev/null 2>&1; then
        ready=1
        break
      fi
      is_running "$pid" || break
      sleep 0.05
    done
    if (( ready )); then
      port=$candidate
      break
    fi
    if is_running "$pid"; then
      kill -KILL "$pid" 2>/dev/null || true
      echo "MariaDB: the server did not answer within 30 s:" >&2
      cat "$dir/error.log" >&2 || true
      return 1
    fi
    # Another program took the port between the check and the start: try the next.
    if grep -q -i "bind on tcp/ip port\|address already in use" "$dir/error.log" 2>/dev/null; then
      continue
    fi
    echo "MariaDB: the server did not start:" >&2
    cat "$dir/error.log" >&2 || true
    return 1
  done
  if [[ -z "$port" ]]; then
    echo "MariaDB: no free port found" >&2
    return 1
  fi

  local password
  password=$(head -c 24 /dev/urandom | base64 | tr -dc 'A-Za-z0-9' | head -c 24)
  if (( ${#password} < 16 )); then
    echo "MariaDB: no password could be generated" >&2
    return 1
  fi
  "$client" --no-defaults --socket="$socket" -u"$user" -e \
    "CREATE USER 'zef_test'@'127.0.0.1' IDENTIFIED BY '$password';
     GRANT ALL ON *.* TO 'zef_test'@'127.0.0.1' WITH GRANT OPTION;" || return 1

  (
    umask 077
    cat > "$dir/connection.ini" <<EOF
[MariaDB]
Host=127.0.0.1
Port=$port
User=zef_test
Password=$password
Pid=$(cat "$dir/mariadbd.pid")
EOF
  ) || return 1
}

case "$action" in
  start)
    if ! start_server; then
      stop_server
      exit 1
    fi
    ;;
  stop)
    stop_server
    rm -rf "$dir/data"
    ;;
  *)
    echo "usage: $0 start|stop DIR" >&2
    exit 2
    ;;
esac
