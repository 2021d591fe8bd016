; SPDX-License-Identifier: GPL-3.0-or-later
; What the Start-menu entry starts: the lab in the student's own copy of the
; lesson, made from the installed one on the first start and never touched
; again (a teacher's edits stay), so that the installed folder is only read.
; No window of its own; it waits for the lab and ends with its exit status.
;   makensis -DOUTFILE=ocklab-start.exe launcher.nsi
Target amd64-unicode
RequestExecutionLevel user
SilentInstall silent
Name "ocklab"
OutFile "${OUTFILE}"
Icon "${ICON}"

Section
  StrCpy $0 "$DOCUMENTS\ОЦК"
  IfFileExists "$0\*.*" start
  CreateDirectory "$0"
  CopyFiles /SILENT "$EXEDIR\*.rtf" "$0"
  CopyFiles /SILENT "$EXEDIR\*.jpg" "$0"
  CopyFiles /SILENT "$EXEDIR\титульный лист.txt" "$0"
start:
  ; The lab reads its lesson from its working folder, which Exec takes from here.
  SetOutPath "$0"
  ExecWait '"$EXEDIR\ocklab.exe"' $1
  SetErrorLevel $1
SectionEnd
