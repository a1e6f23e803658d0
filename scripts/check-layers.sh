#!/usr/bin/env bash
# The areas of src/ are layered bottom up; a file of an area may include headers of its own area
# and of the areas below it, never of one above. Tests follow their area's rule (tests/<area>
# mirrors src/<area>). Prints every include that breaks the rule and fails when there is one;
# then does the same for the links between the library targets (below).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
layers=(platform cipher store program menupaint pages dialogs editors tools app)

declare -A rank
for i in "${!layers[@]}"; do rank[${layers[$i]}]=$i; done

broken=0
while IFS= read -r -d '' file; do
  rel=${file#"$here"/}
  area=${rel#*/}
  area=${area%%/*}
  [[ -n ${rank[$area]+x} ]] || continue
  while IFS=: read -r line target; do
    [[ -n ${rank[$target]+x} ]] || continue
    if ((rank[$target] > rank[$area])); then
      echo "$rel:$line: $area includes $target, which lies above it"
      broken=1
    fi
  done < <(awk 'match($0, /^[ \t]*#[ \t]*include[ \t]+"[a-z]+\//) {
                  t = substr($0, RSTART, RLENGTH); sub(/^[^"]*"/, "", t); sub(/\/$/, "", t)
                  print FNR ":" t }' "$file")
done < <(find "$here/src" "$here/tests" -type f \( -name '*.h' -o -name '*.cpp' \) -print0)

if ((broken)); then
  echo "Layer check: FAILED (bottom up: ${layers[*]})"
  exit 1
fi
echo "Layer check: clean (bottom up: ${layers[*]})"

# The library targets, read from the calls qb_library(NAME x SOURCES ... LIBS ...),
# add_library(x ...) and target_link_libraries(x ...) of every CMakeLists.txt of the project.
# Faults are printed one a line, as "<kind> <text>":
#   circle   a library links one that links it back, however far round;
#   sideways a window's library (one declaring a T...Form class) links another window's library
#            of its own area: what two windows share lies in a library below both, and the one
#            that wires windows together is the main window's;
#   unused   a library of src/ links a library of the project, a system library or a Qt module
#            that none of its sources includes a header of: each links only what it uses, so
#            that a window needing a guard does not pull in X11 or printing.
faults=$(find "$here/src" "$here/tests" "$here/bench" "$here/emptydiary" "$here/fuzz" \
           -name CMakeLists.txt -print0 | sort -z |
         while IFS= read -r -d '' list; do
           dir=${list%/CMakeLists.txt}
           echo "@@DIR=${dir#"$here"/}"
           cat "$list"
           echo
         done | awk -v root="$here" '
  { sub(/#.*/, ""); text = text " " $0 }
  END {
    # The headers whose inclusion a system library or a Qt module stands for.
    uses["Qt6::PrintSupport"] = "<Q(Print|PageSetup|AbstractPrint)"
    uses["Qt6::Multimedia"] = "<Q(Audio|Media|Sound)"
    uses["PkgConfig::XCB"] = "<xcb/"
    uses["JPEG::JPEG"] = "<jpeglib\\.h>"
    uses["PkgConfig::SQLITE3"] = "<sqlite3\\.h>"
    gsub(/\(/, " ( ", text); gsub(/\)/, " ) ", text)
    n = split(text, tok, /[ \t]+/)
    for (i = 1; i <= n; ++i) {
      if (tok[i] ~ /^@@DIR=/) { dir = substr(tok[i], 7); continue }
      if (tok[i + 1] != "(") continue
      call = tok[i]; j = i + 2; depth = 1; args = 0
      while (j <= n && depth > 0) {
        if (tok[j] == "(") depth++; else if (tok[j] == ")") depth--; else if (tok[j] != "") arg[++args] = tok[j]
        j++
      }
      if (call == "qb_library") {
        name = ""; part = ""
        for (a = 1; a <= args; ++a) {
          if (arg[a] == "NAME") { name = arg[++a]; isLib[name] = 1; libDir[name] = dir; continue }
          if (arg[a] == "SOURCES" || arg[a] == "LIBS") { part = arg[a]; continue }
          if (part == "LIBS") edge[name, ++edges[name]] = arg[a]
          else if (part == "SOURCES" && arg[a] !~ /\$/) source[name, ++sources[name]] = dir "/" arg[a]
        }
      } else if (call == "add_library" && args > 0) {
        isLib[arg[1]] = 1
      } else if (call == "target_link_libraries" && args > 0) {
        for (a = 2; a <= args; ++a)
          if (arg[a] !~ /^(PUBLIC|PRIVATE|INTERFACE)$/) edge[arg[1], ++edges[arg[1]]] = arg[a]
      }
      i = j - 1
    }
    for (lib in isLib) if (!(lib in state)) visit(lib, "")
    # The headers each library of src/ holds, by their include path.
    for (lib in libDir)
      for (k = 1; k <= sources[lib]; ++k)
        if (source[lib, k] ~ /^src\/.*\.h$/) {
          header = substr(source[lib, k], 5); owner[header] = lib; hasHeaders[lib] = 1
        }
    for (lib in libDir) readSources(lib)
    for (lib in libDir) {
      for (k = 1; k <= edges[lib]; ++k) {
        other = edge[lib, k]
        if (isWindow[lib] && isWindow[other] && areaOf(lib) == areaOf(other))
          print "sideways " lib " -> " other " (both hold windows of src/" areaOf(lib) ")"
        if ((other in uses || (other in hasHeaders && areaOf(lib) != "")) && !((lib, other) in used))
          print "unused " lib " links " other ", which none of its sources uses"
      }
    }
  }
  # Depth first: a library met again while it is still on the path closes a circle.
  function visit(lib, path,    k, next_) {
    state[lib] = 1
    for (k = 1; k <= edges[lib]; ++k) {
      next_ = edge[lib, k]
      if (!(next_ in isLib)) continue
      if (!(next_ in state)) visit(next_, path lib " -> ")
      else if (state[next_] == 1) print "circle " path lib " -> " next_
    }
    state[lib] = 2
  }
  # What the sources of a library include and declare.
  function readSources(lib,    k, path, line, module, header) {
    for (k = 1; k <= sources[lib]; ++k) {
      path = root "/" source[lib, k]
      while ((getline line < path) > 0) {
        if (line ~ /^class T[A-Za-z0-9_]*Form[ \t]*:[ \t]*public Q/) isWindow[lib] = 1
        if (match(line, /^[ \t]*#[ \t]*include[ \t]*"[^"]*"/)) {
          header = substr(line, RSTART, RLENGTH); sub(/^[^"]*"/, "", header); sub(/"$/, "", header)
          if (header in owner) used[lib, owner[header]] = 1
        }
        if (line !~ /^[ \t]*#[ \t]*include[ \t]*</) continue
        for (module in uses) if (line ~ ("include[ \t]*" uses[module])) used[lib, module] = 1
      }
      close(path)
    }
  }
  # The area of src/ a library is built in ("" outside src/).
  function areaOf(lib,    parts) {
    if (libDir[lib] !~ /^src\//) return ""
    split(libDir[lib], parts, "/")
    return parts[2]
  }')

report() {  # kind, heading of the failure
  local found
  found=$(grep "^$1 " <<<"$faults" | cut -d' ' -f2- || true)
  if [[ -n "$found" ]]; then
    echo "$found" | sed "s/^/$2: /"
    return 1
  fi
}
failed=0
report circle "circle among the library targets" || failed=1
report sideways "link between two windows of one area" || failed=1
report unused "link to what no source uses" || failed=1
if ((failed)); then
  echo "Library check: FAILED (no circle, no link between two windows of one area, no link to"
  echo "what no source uses)"
  exit 1
fi
echo "Library check: no circle, no link between two windows of one area, no unused link"
