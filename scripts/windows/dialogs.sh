# The Windows file dialogs answered each way a person answers them, in the
# window run of scripts/windows/wine-tests.sh with subtrak.exe up and its main
# window free: the Open dialog with a full path to another folder, relative
# paths, a name typed in the folder shown, a name of no file and a double
# click on a file in its list; the Save as dialog (by Ctrl+Shift+S and by its
# button) with a name typed in the folder shown, a full path to another
# folder, and over an existing file, whose question is answered No and then,
# in a new Save as, Yes. What each writes must be the Linux build's bytes for the file chosen.
# Uses that run's helpers and its $work.
#
# Not tried here:
# - a relative path with slashes ("../other/film.srt"): Wine's dialog
#   refuses "/" in a name ("Invalid character(s) in path");
# - a typed name with an extension the type list does not name
#   ("second.sub" with MicroDVD listed): Wine's dialog appends the listed
#   type's extension to it (docs/windows.md); the names typed here end in
#   ".mDVD".

# answer_file_dialogs: the steps above, each checked.
answer_file_dialogs() {
  local ways=$work/gui/ways linux=$work/gui-linux/ways file
  mkdir -p "$ways/shown" "$ways/other" "$ways/saved"
  # Two formats and texts, so that the bytes written tell which file was read.
  printf '%s\r\n' 1 '00:00:01,000 --> 00:00:02,000' 'Shown' >"$ways/shown/film.srt"
  printf '%s\r\n' 1 '00:00:03,000 --> 00:00:04,000' 'Second' >"$ways/shown/second.srt"
  printf '%s\r\n' '00:00:01:Other' '00:00:02:Bye' >"$ways/other/film.srt"
  mkdir -p "$linux"
  cp -R "$ways/." "$linux/"
  # No film beside them: the frame-rate dialog keeps the rate of the imports
  # before, 23.976.
  for file in shown/film shown/second other/film; do
    "$root/build/subtrak-convert" --fps 23.976 "$linux/$file.srt" 2>/dev/null
  done

  # The dialog shows the folder of the last file, $work/gui: a full path to
  # a file in another folder.
  open_file "$(windows_path "$ways/other/film.srt")"
  confirm_import
  save
  written_as_on_linux other/film.mDVD
  # From "other": a relative path with backslashes.
  open_file '..\shown\film.srt'
  confirm_import
  save
  written_as_on_linux shown/film.mDVD
  # In "shown": a name typed; saved by Ctrl+Shift+S under a name typed in
  # the folder the dialog shows, the table's.
  open_file second.srt
  confirm_import
  until_window "Save as" 60 press "Subtitle importer and converter" ctrl+shift+s
  answer_save_dialog second-typed.mDVD
  press "Successful" Return
  cmp -s "$ways/shown/second-typed.mDVD" "$linux/shown/second.mDVD" ||
    gui_fail "shown/second-typed.mDVD is missing or differs from the Linux build's shown/second.mDVD"
  # A relative path again, back to "other"; saved by Ctrl+Shift+S in
  # another folder, under a name a player wants.
  open_file '..\other\film.srt'
  confirm_import
  until_window "Save as" 60 press "Subtitle importer and converter" ctrl+shift+s
  answer_save_dialog "$(windows_path "$ways/saved/film.mDVD")"
  press "Successful" Return
  cmp -s "$ways/saved/film.mDVD" "$linux/other/film.mDVD" ||
    gui_fail "saved/film.mDVD is missing or differs from the Linux build's other/film.mDVD"
  # A name of no file: taken, and one box that says it cannot be read.
  open_file gone.srt
  press "I/O Error" Return
  wait_no_window "I/O Error" 30 || gui_fail "the box of a file that cannot be read stayed"
  [[ ! -e $ways/other/gone.srt ]] || gui_fail "the dialog made other/gone.srt"
  # Back in "other": a double click on its one subtitle file, the first row
  # of the dialog's list.
  rm "$ways/other/film.mDVD"
  until_window "Open" 60 click "Subtitle importer and converter" 38 19  # Import
  # Until the file is read: a double click before the list is filled hits
  # no row and does nothing.
  until_window "Confirmation" 60 double_click_first_file
  confirm_import
  save
  written_as_on_linux other/film.mDVD
  # Save as, by its button, over the file just written: No keeps it and the
  # dialog, Yes replaces it.
  open_file "$(windows_path "$ways/shown/film.srt")"
  confirm_import
  until_window "Save as" 60 click "Subtitle importer and converter" 237 19  # Save as
  answer_save_dialog "$(windows_path "$ways/saved/film.mDVD")" alt+n
  cmp -s "$ways/saved/film.mDVD" "$linux/other/film.mDVD" || gui_fail "saved/film.mDVD changed after No"
  # The question comes after the dialog, about the name written: No ends
  # that Save as, and a new one is answered Yes.
  until_window "Save as" 60 click "Subtitle importer and converter" 237 19  # Save as
  answer_save_dialog "$(windows_path "$ways/saved/film.mDVD")" alt+y
  press "Successful" Return
  cmp -s "$ways/saved/film.mDVD" "$linux/shown/film.mDVD" ||
    gui_fail "saved/film.mDVD differs from the Linux build's shown/film.mDVD after Yes"
  log "Open dialog: a full path, relative paths, a name, a missing file, a double click; Save as: a name, another folder, over a file"
}

# answer_save_dialog TEXT [ANSWER]: TEXT over the name in the Save as dialog
# (the name proposed kept when TEXT is empty), Enter, and with ANSWER the
# question whether to replace the file answered by those keys. The question
# bears the dialog's caption, "Save as", and comes once the dialog is gone.
answer_save_dialog() {
  local dialog prompt
  dialog=$(wait_window "Save as" 60) || gui_fail "no Save as dialog"
  if [[ -n $1 ]]; then
    answer_file_dialog "Save as" "$1"
  else
    timeout 10 xdotool windowactivate --sync "$dialog" >/dev/null 2>&1 || true
    sleep 0.5
    timeout 10 xdotool key Return
  fi
  [[ -n ${2:-} ]] || return 0
  prompt=$(wait_window "Save as" 60 "$dialog") || gui_fail "no prompt to replace the file"
  timeout 10 xdotool windowactivate --sync "$prompt" >/dev/null 2>&1 || true
  sleep 0.5
  timeout 10 xdotool key --clearmodifiers "$2"
  wait_gone "$prompt" 30 || gui_fail "the prompt to replace the file stayed"
}

# wait_gone ID SECONDS: until the window ID is no longer shown.
wait_gone() {
  local deadline=$((SECONDS + $2))
  while ((SECONDS < deadline)); do
    timeout 5 xdotool search --onlyvisible --name '' 2>/dev/null | grep -qx "$1" || return 0
    sleep 0.3
  done
  return 1
}

# written_as_on_linux NAME: ways/NAME is the Linux build's bytes.
written_as_on_linux() {
  cmp -s "$work/gui/ways/$1" "$work/gui-linux/ways/$1" ||
    gui_fail "ways/$1 is missing or differs from the Linux build's"
}

# double_click_first_file: a double click on the first row of the Open
# dialog's list of files. Wine draws the dialog's parts inside its one X
# window, so the row is found by where Wine's dialog puts it: a left pane of
# folders, then the list, its first row at the top.
double_click_first_file() {
  local id
  # Gone: the last double click was taken.
  id=$(wait_window "Open" 5) || return 0
  timeout 10 xdotool windowactivate --sync "$id" >/dev/null 2>&1 || true
  sleep 0.5
  timeout 10 xdotool mousemove --window "$id" 190 49 click --repeat 2 --delay 100 1 ||
    gui_fail "xdotool double click failed"
}
