#!/usr/bin/env bash
# Builds the library, the editor and the tests on a Debian or Ubuntu machine.
#
#   ./build.sh run [args...]      build the editor and its data files, then start it with
#                                 args (its data files found in build/data)
#   ./build.sh test [--sanitize]  build, then run every test (--sanitize: address and
#                                 undefined-behaviour sanitizers, in build-sanitize/)
#   ./build.sh bench [filter]     build, then run the benchmarks
#   ./build.sh picture            build, then remake docs/editor.png, the README's picture
#                                 of the editor (tools/editor_picture/editor.script)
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

# configure_and_build DIR [TARGET...] [-- CMAKE OPTIONS...]: every target when none is named.
configure_and_build() {
    local dir=$1; shift
    local targets=() options=()
    while [[ $# -gt 0 && "$1" != "--" ]]; do targets+=(--target "$1"); shift; done
    [[ "${1:-}" == "--" ]] && shift
    options=("$@")
    cmake -S "$top" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${options[@]}" >/dev/null
    cmake --build "$dir" --parallel "$(nproc)" "${targets[@]}"
}

cmd=${1:-}
[[ $# -gt 0 ]] && shift
case "$cmd" in
    deps)
        install_missing
        ;;
    run)
        install_missing
        # The program and its data files only, not the tests.
        configure_and_build build torv data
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
        configure_and_build "$dir" -- "${flags[@]}"
        cd "$dir"
        ctest --output-on-failure --parallel "$(nproc)" --timeout 600
        ;;
    bench)
        install_missing
        configure_and_build build -- -DTORV_BENCH=ON
        for b in build/bench/bench_*; do
            [[ -x "$b" ]] || continue
            "$b" ${1:+--benchmark_filter="$1"}
        done
        ;;
    picture)
        install_missing
        configure_and_build build make_editor_picture
        mkdir -p "$top/docs"
        "$top/build/make_editor_picture" "$top/tools/editor_picture/editor.script" "$top/docs/editor.png"
        echo "Wrote docs/editor.png"
        ;;
    *)
        sed -n '2,14p' "$0" | sed 's/^# \{0,1\}//'
        exit 2
        ;;
esac
