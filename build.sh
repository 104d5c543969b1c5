#!/usr/bin/env bash
# Builds the library, the editor and the tests on a Debian or Ubuntu machine.
#
#   ./build.sh run [args...]      build, then start the editor with args
#   ./build.sh test [--sanitize]  build, then run every test (--sanitize: address and
#                                 undefined-behaviour sanitizers, in build-sanitize/)
#   ./build.sh bench [filter]     build, then run the benchmarks
#   ./build.sh deps               install the missing build packages only
#
# Missing packages are installed with apt-get when running as root or through sudo;
# otherwise the script stops and lists them.
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
cd "$top"

install_missing() {
    local missing=() pkg
    while read -r pkg; do
        [[ -z "$pkg" || "$pkg" == \#* ]] && continue
        if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
            missing+=("$pkg")
        fi
    done < "$top/.ci/packages"
    [[ ${#missing[@]} -eq 0 ]] && return 0
    local apt=()
    if [[ $(id -u) -eq 0 ]]; then
        apt=(apt-get)
    elif command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
        apt=(sudo apt-get)
    else
        echo "Missing build packages: ${missing[*]}" >&2
        echo "Install them with: sudo apt-get install ${missing[*]}" >&2
        exit 1
    fi
    echo "Installing: ${missing[*]}"
    DEBIAN_FRONTEND=noninteractive "${apt[@]}" update -q
    DEBIAN_FRONTEND=noninteractive "${apt[@]}" install -y -q --no-install-recommends "${missing[@]}"
}

configure_and_build() {
    local dir=$1; shift
    cmake -S "$top" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
    cmake --build "$dir" --parallel "$(nproc)"
}

cmd=${1:-}
[[ $# -gt 0 ]] && shift
case "$cmd" in
    deps)
        install_missing
        ;;
    run)
        install_missing
        configure_and_build build
        exec "$top/build/torv" "$@"
        ;;
    test)
        install_missing
        dir=build
        flags=()
        if [[ "${1:-}" == "--sanitize" ]]; then
            dir=build-sanitize
            flags=(-DTORV_SANITIZE=ON)
        fi
        configure_and_build "$dir" "${flags[@]}"
        cd "$dir"
        ctest --output-on-failure --parallel "$(nproc)" --timeout 600
        ;;
    bench)
        install_missing
        configure_and_build build -DTORV_BENCH=ON
        for b in build/bench/bench_*; do
            [[ -x "$b" ]] || continue
            "$b" ${1:+--benchmark_filter="$1"}
        done
        ;;
    *)
        sed -n '2,11p' "$0" | sed 's/^# \{0,1\}//'
        exit 2
        ;;
esac
