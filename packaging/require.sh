# shellcheck shell=bash
# Sourced by the scripts that install what they need.
#
# require PACKAGE...: installs the Debian packages that are missing, after one
# apt-get update per process; does nothing when all are installed. Without
# root it prints the one install line to run and stops.
require() {
    local missing=() package
    for package; do
        [[ $(dpkg-query -W -f='${db:Status-Abbrev}' "$package" 2>/dev/null) == ?i* ]] || missing+=("$package")
    done
    ((${#missing[@]})) || return 0
    ((EUID == 0)) || { printf '%s\n' "missing packages; run as root:" \
        "apt-get install -y --no-install-recommends ${missing[*]}" >&2; exit 1; }
    [[ -n ${require_updated:-} ]] || apt-get update -qq || exit 1
    require_updated=1
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null || exit 1
}
