#!/usr/bin/env bash
# rfb_login.sh PORT [PASSWORD]: the start of a VNC session (RFB 3.8) with the
# server on 127.0.0.1:PORT. Prints "types:" and the security types the server
# offers (1 is none, 2 VNC authentication); given a PASSWORD, then answers
# the VNC authentication challenge with it and prints "accepted" or "refused".
set -euo pipefail
port="$1"
exec 3<>"/dev/tcp/127.0.0.1/$port"

# recv N: the server's next N bytes, in hex. send HEX: bytes to the server.
recv() { dd bs=1 count="$1" status=none <&3 | od -An -v -tx1 | tr -d ' \n'; }
bytes() { printf "$(sed 's/../\\x&/g' <<<"$1")"; }

version=$(dd bs=1 count=12 status=none <&3)
[[ $version == "RFB 003."* ]] || { echo "not a VNC server: $version"; exit 1; }
printf 'RFB 003.008\n' >&3
count=$((16#$(recv 1)))
offered=""
for hex in $(recv "$count" | sed 's/../& /g'); do offered+=" $((16#$hex))"; done
echo "types:$offered"
[ $# -ge 2 ] || exit 0

bytes 02 >&3
challenge=$(recv 16)
# VNC authentication: the challenge encrypted with DES, keyed by the password
# (NUL-padded to 8 bytes) with the bits of each byte reversed. Triple DES with
# one key three times is single DES, and needs no legacy provider.
key=""
for ((i = 0; i < 8; i++)); do
    byte=0
    [ $i -ge ${#2} ] || byte=$(printf '%d' "'${2:i:1}")
    reversed=0
    for ((bit = 0; bit < 8; bit++)); do reversed=$(((reversed << 1) | ((byte >> bit) & 1))); done
    key+=$(printf '%02x' "$reversed")
done
response=$(bytes "$challenge" | openssl enc -des-ede3-ecb -K "$key$key$key" -nopad |
    od -An -v -tx1 | tr -d ' \n')
bytes "$response" >&3
if [ "$(recv 4)" = 00000000 ]; then echo accepted; else echo refused; fi
