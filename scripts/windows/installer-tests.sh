# Stage 6, the installer under Wine, checked the way lintian checks a
# Debian package, by rules of our own: in a fresh prefix (not the cached
# one, which the unit tests have used), a silent install; its files, its
# Start-menu shortcut, "Open with" and the Uninstall key; the installed
# programs at work (subtrak-convert.exe on a golden file, subtrak.exe
# started with a file by the registered command up to its confirmation
# box); an upgrade over it with one entry in "Apps & features"; a silent
# uninstall after which the prefix's files and registry are what they were
# before the install. Then the same for a per-user install into a folder
# given with /D=.

installer_extensions=(.srt .ssa .ass .vtt .smi .sami .sub .txt .rt .js .jss .aqt)
installer_files=(subtrak.exe subtrak-convert.exe README.txt LICENSE.txt subtrak-manual.txt
  subtrak-convert-manual.txt uninstall.exe
  locale/cs/LC_MESSAGES/subtrak.mo locale/cs/LC_MESSAGES/wxstd.mo
  locale/pl/LC_MESSAGES/subtrak.mo locale/pl/LC_MESSAGES/wxstd.mo
  locale/en/LC_MESSAGES/subtrak.mo)
uninstall_key='Software\Microsoft\Windows\CurrentVersion\Uninstall\subtrak'

installer_fail() {
  fail "installer: $*"
}

# registry_dump FILE ROOT...: the values of every key the installer writes
# under each ROOT (HKLM, HKCU), and of all the Uninstall entries of both,
# as lines KEY<tab>NAME<tab>DATA (KEY beginning with its root, NAME
# "(Default)" for a key's default value), read by one run of cmd: each run
# of Wine costs a second or more.
registry_dump() {
  local file=$1 root_key extension key
  shift
  {
    printf '@echo off\r\n'
    for root_key in HKLM HKCU; do
      printf 'reg query "%s\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall" /s\r\n' "$root_key"
    done
    for root_key in "$@"; do
      for key in 'Software\Classes\Applications\subtrak.exe' 'Software\Classes\subtrak.subtitle'; do
        printf 'reg query "%s\\%s" /s\r\n' "$root_key" "$key"
      done
      for extension in "${installer_extensions[@]}"; do
        printf 'reg query "%s\\Software\\Classes\\%s" /s\r\n' "$root_key" "$extension"
      done
    done
  } >"$work/query.bat"
  # reg's lines: a key's name, then "    NAME    REG_TYPE    DATA" for
  # each of its values. The keys that do not exist make cmd's status
  # nonzero: what is missing shows in the checks.
  { (cd "$work" && DISPLAY= wine_run 120 cmd /c query.bat) 2>/dev/null || true; } | tr -d '\r' | awk '
    /^HKEY_/ {
      key = $0
      sub(/^HKEY_LOCAL_MACHINE/, "HKLM", key)
      sub(/^HKEY_CURRENT_USER/, "HKCU", key)
      next
    }
    /^    / {
      line = substr($0, 5)
      n = index(line, "    ")
      rest = substr(line, n + 4)
      m = index(rest, "    ")
      print key "\t" substr(line, 1, n - 1) "\t" (m ? substr(rest, m + 4) : "")
    }' >"$file"
}

# dump_value ROOT\KEY NAME: the data of a value in the last dump (NAME
# empty: the default value); fails when there is no such value.
dump_value() {
  KEY=$1 NAME=${2:-(Default)} awk -F '\t' '
    $1 == ENVIRON["KEY"] && $2 == ENVIRON["NAME"] { print $3; found = 1; exit }
    END { exit !found }' "$work/registry"
}

# expect_value ROOT\KEY NAME DATA: the value exists and holds DATA.
expect_value() {
  local data
  data=$(dump_value "$1" "$2") || installer_fail "no value ${2:-(default)} in $1"
  [[ $data == "$3" ]] || installer_fail "$1 ${2:-(default)} is '$data', not '$3'"
}

# The default values of the extensions' own keys: the programs that open
# them, which the installer must leave as they were.
extension_defaults() {
  awk -F '\t' '$1 ~ /^HK(LM|CU)\\Software\\Classes\\\.[a-z]+$/ && $2 == "(Default)"' "$work/registry"
}

# The Uninstall entries named subtrak, under both roots.
count_uninstall_entries() {
  awk -F '\t' '$1 ~ /\\Uninstall\\[^\\]+$/ && $2 == "DisplayName" && $3 == "subtrak"' "$work/registry" | wc -l
}

# The prefix's state after the Wine server has written the registry out:
# its files, and its registry as lines "ROOT [KEY] VALUE" (a key without
# values as "ROOT [KEY]"), without the times Wine stamps on keys and
# without what Wine itself rewrites as it starts: the device classes, the
# network cards and the drivers' dates. The uninstaller runs from a copy
# of itself in a folder of Temp, which it leaves for Windows to delete at
# the next start (PendingFileRenameOperations): that folder and that value
# are left out too.
prefix_state() {
  timeout 60 wineserver -w || true
  (cd "$WINEPREFIX" && find drive_c | grep -v '^drive_c/users/[^/]*/Temp/~nsu[0-9]*\.tmp\(/Un\.exe\)\?$' |
    LC_ALL=C sort) >"$1.files"
  local file
  for file in system:HKLM user:HKCU userdef:HKU.Default; do
    awk -v root="${file#*:}" '
      /^\[/ { key = $0; sub(/\] [0-9]+$/, "]", key); print root " " key; next }
      /^#time=/ || /^;/ || /^WINE REGISTRY/ || /^$/ { next }
      { print root " " key " " $0 }' "$WINEPREFIX/${file%%:*}.reg"
  done | grep -Ev '^HKLM \[(System\\\\CurrentControlSet\\\\Control\\\\Class|Software\\\\Microsoft\\\\Windows NT\\\\CurrentVersion\\\\NetworkCards)|"DriverDateData"=|"PendingFileRenameOperations"=.*~nsu[0-9]*\.tmp' >"$1.reg"
}

# expect_state_as BEFORE AFTER WHAT: nothing added, nothing gone.
expect_state_as() {
  local what
  for what in files reg; do
    diff "$1.$what" "$2.$what" >"$2.$what.diff" || {
      head -n 40 "$2.$what.diff" >&2
      installer_fail "$3: the prefix's $what differ from before the install"
    }
  done
}

# The Windows path of a file of this run, and the place in the prefix of a
# folder on C:.
windows_path() {
  printf 'Z:%s' "${1//\//\\}"
}
unix_path() {
  local path=${1#C:\\}
  printf '%s/drive_c/%s' "$WINEPREFIX" "${path//\\//}"
}

# check_install ROOT FOLDER: the files, shortcut and keys of an install into
# FOLDER (a Windows path on C:) registered under ROOT (HKLM or HKCU).
check_install() {
  local root_key=$1 folder=$2 unix_folder file extension
  unix_folder=$(unix_path "$folder")
  for file in "${installer_files[@]}"; do
    [[ -f $unix_folder/$file ]] || installer_fail "$folder\\$file is missing"
  done
  cmp -s "$unix_folder/subtrak.exe" build-win/subtrak.exe || installer_fail "the installed subtrak.exe is not the one built"
  local programs=$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start\ Menu/Programs
  if [[ $root_key == HKCU ]]; then
    programs=$(echo "$WINEPREFIX"/drive_c/users/*/AppData/Roaming/Microsoft/Windows/Start\ Menu/Programs)
  fi
  [[ -s $programs/subtrak.lnk ]] || installer_fail "no Start-menu shortcut subtrak.lnk in $programs"
  grep -aq 'subtrak\.exe' "$programs/subtrak.lnk" || installer_fail "the shortcut does not name subtrak.exe"
  # The desktop shortcut is offered unticked.
  if find "$WINEPREFIX/drive_c/users" -ipath '*/Desktop/subtrak.lnk' | grep -q .; then
    installer_fail "a desktop shortcut was made without being asked for"
  fi

  registry_dump "$work/registry" "$root_key"
  local classes="$root_key\\Software\\Classes" command="\"$folder\\subtrak.exe\" \"%1\""
  expect_value "$classes\\Applications\\subtrak.exe\\shell\\open\\command" "" "$command"
  expect_value "$classes\\Applications\\subtrak.exe" FriendlyAppName subtrak
  expect_value "$classes\\subtrak.subtitle\\shell\\open\\command" "" "$command"
  for extension in "${installer_extensions[@]}"; do
    expect_value "$classes\\Applications\\subtrak.exe\\SupportedTypes" "$extension" ""
    expect_value "$classes\\$extension\\OpenWithProgids" subtrak.subtitle ""
  done
  # No extension's default (the program that opens it) is taken.
  extension_defaults | cmp -s - <(grep "^$root_key" "$work/defaults-before") || {
    extension_defaults | diff <(grep "^$root_key" "$work/defaults-before") - >&2 || true
    installer_fail "the default program of an extension changed"
  }

  local key="$root_key\\$uninstall_key" size
  expect_value "$key" DisplayName subtrak
  expect_value "$key" DisplayVersion "$installer_version"
  expect_value "$key" Publisher "The subtrak developers"
  expect_value "$key" DisplayIcon "$folder\\subtrak.exe,0"
  expect_value "$key" URLInfoAbout "https://subtrak.example.org"
  expect_value "$key" InstallLocation "$folder"
  size=$(dump_value "$key" EstimatedSize) || installer_fail "no EstimatedSize in $key"
  if [[ ! $size =~ ^0x[0-9a-f]+$ ]] || (($(printf '%d' "$size") < 100)); then
    installer_fail "EstimatedSize is '$size', not a size in KiB"
  fi
  (($(count_uninstall_entries) == 1)) || installer_fail "$(count_uninstall_entries) Uninstall entries named subtrak"
}

# The installed subtrak-convert.exe on a golden file gives its bytes.
check_installed_convert() {
  local folder=$1 dir=$work/installed-convert
  rm -rf "$dir"
  mkdir -p "$dir"
  cp tests/fixtures/golden/subrip.srt "$dir/"
  (cd "$dir" && wine_run 60 "$folder\\subtrak-convert.exe" --fps 25 subrip.srt) >/dev/null 2>&1 ||
    installer_fail "the installed subtrak-convert.exe failed"
  cmp -s "$dir/subrip.mDVD" tests/fixtures/golden/subrip.mDVD ||
    installer_fail "the installed subtrak-convert.exe wrote other bytes than tests/fixtures/golden/subrip.mDVD"
}

# The registered "Open with" command, %1 being a SubRip file, reaches the
# box that asks whether to import it. The program is then ended.
check_open_with() {
  local command file program
  command=$(dump_value "$1\\Software\\Classes\\Applications\\subtrak.exe\\shell\\open\\command" "") ||
    installer_fail "no open command"
  [[ $command =~ ^\"([^\"]+)\"\ \"%1\"$ ]] || installer_fail "the open command is '$command'"
  program=${BASH_REMATCH[1]}
  file=$work/open-with/film.srt
  mkdir -p "$work/open-with"
  cp tests/fixtures/golden/subrip.srt "$file"
  start_display
  # A Wine session begun without the display (the runs above) would not
  # show the program's windows on it: this one begins afresh.
  timeout 60 wineserver -w || true
  gui_log=$work/open-with.log
  wine_run 120 "$program" "$(windows_path "$file")" >"$gui_log" 2>&1 &
  local pid=$!
  background_pids+=("$pid")
  press "Notice" Return
  wait_window "Confirmation" 60 >/dev/null ||
    gui_fail "the installed subtrak.exe started with a file shows no \"Confirmation\""
  timeout 20 wineserver -k 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
}

# run_uninstaller ROOT: runs the QuietUninstallString of the install under
# ROOT and waits for the copy of itself the uninstaller runs from.
run_uninstaller() {
  local quiet program arguments
  quiet=$(dump_value "$1\\$uninstall_key" QuietUninstallString) || installer_fail "no QuietUninstallString"
  [[ $quiet =~ ^\"([^\"]+)\"\ (.*)$ ]] || installer_fail "QuietUninstallString is '$quiet'"
  program=${BASH_REMATCH[1]}
  read -r -a arguments <<<"${BASH_REMATCH[2]}"
  DISPLAY= wine_run 120 "$program" "${arguments[@]}" || installer_fail "the uninstaller failed"
  timeout 120 wineserver -w || installer_fail "the uninstaller did not end"
}

test_installer() {
  log "Installer under Wine, in a fresh prefix"
  installer_version=$(cat build-win/version.txt)
  local setup=$root/build-win/subtrak-$installer_version-win64-setup.exe started=$SECONDS
  local -x WINEPREFIX=$work/installer-prefix
  wine_prefixes_used+=("$WINEPREFIX")
  DISPLAY= wine_run 300 wineboot --init >/dev/null 2>&1 || installer_fail "wineboot failed or took over 300 s"
  # A folder of the user's, for the install with /D= (a parent folder the
  # installer had to make would stay after the uninstall, as with any
  # NSIS installer).
  mkdir "$WINEPREFIX/drive_c/Tools"
  log "fresh prefix made in $((SECONDS - started)) s"
  # Wine's second start rewrites a few of the machine's keys: the state to
  # come back to is the one after it.
  registry_dump "$work/registry" HKLM HKCU
  extension_defaults >"$work/defaults-before"
  prefix_state "$work/before"

  # Per machine, the default for an administrator (as Wine's user is);
  # then the same again, as an upgrade does.
  local folder='C:\Program Files\subtrak'
  DISPLAY= wine_run 120 "$setup" /S || installer_fail "the silent install failed"
  check_install HKLM "$folder"
  check_installed_convert "$folder"
  check_open_with HKLM
  DISPLAY= wine_run 120 "$setup" /S || installer_fail "the install over the first failed"
  check_install HKLM "$folder"
  run_uninstaller HKLM
  prefix_state "$work/after-machine"
  expect_state_as "$work/before" "$work/after-machine" "after the uninstall"
  log "per machine: installed, checked, started with a file, upgraded, uninstalled without a trace"

  # Per user, into a folder of the user's choice.
  folder='C:\Tools\subtrak'
  DISPLAY= wine_run 120 "$setup" /CurrentUser /S "/D=$folder" || installer_fail "the per-user install failed"
  check_install HKCU "$folder"
  dump_value "HKLM\\$uninstall_key" DisplayName >/dev/null &&
    installer_fail "a per-user install wrote the machine's Uninstall key"
  check_installed_convert "$folder"
  run_uninstaller HKCU
  prefix_state "$work/after-user"
  expect_state_as "$work/before" "$work/after-user" "after the per-user uninstall"
  timeout 20 wineserver -k 2>/dev/null || true
  log "per user, with /D=: installed, checked, uninstalled without a trace; the installer tests took $((SECONDS - started)) s"
}
