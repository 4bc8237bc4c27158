; Kestrune's Windows installer and uninstaller (NSIS 3).
;
; tools/windows/build.sh runs this with makensis over the installed tree:
;   makensis -DKESTRUNE_GENERATED=DIR -DKESTRUNE_STAGE=DIR -DKESTRUNE_PLUGINS=DIR kestrune.nsi
; DIR/installer.nsh (from CMake) names the version and the rest;
; DIR/files.nsh (from build.sh) lists every file of the installed tree;
; KESTRUNE_PLUGINS holds the NSIS plug-ins to pack (signed when the rest is).
;
; The rule: nothing of the installed version is removed until the new one
; can be put in its place, and no run reports success unless the installed
; files are the ones it promised.
;  - Only where only administrators can change anything: a folder under
;    Program Files. Any other folder, given with /D= or chosen on the folder
;    page, is refused (exit code 7; on the page, the message and the page
;    again), and so is a /D= that is no full path (C:Tools, %ProgramFiles%,
;    forward slashes), which NSIS would put aside for the default folder,
;    and an installed version in such a folder (1.0.0 allowed one): its
;    files, its uninstaller among them, may have been changed by any user,
;    so it is not upgraded in place, and the message says how to remove it
;    by hand, never by its uninstaller.
;  - Folders above its own that an install made (C:\Program Files\Tools for
;    C:\Program Files\Tools\Kestrune) go with the uninstall once empty; one
;    that was there before stays.
;  - Kestrune running (the named mutex the program holds in this session,
;    or any of the installed files in use): interactive, "Kestrune is
;    running. Close it, then press Retry." (a file in use is named);
;    silent, exit code 3 and nothing changed. The program is never closed
;    for the user: it holds text the user typed. The Global\ mutex is not
;    asked: any user may hold that name.
;  - An installed version is upgraded (or, the same version, repaired) in its
;    own folder: the new files are unpacked beside the old ones first, then
;    the old files are moved aside and the new ones moved in. Should a move
;    fail, everything is moved back. Only then is the old version removed
;    (files it had that this one does not have included).
;  - A newer installed version is never replaced (exit code 4).
;  - One installer or uninstaller at a time (exit code 5), told by a lock
;    file in a folder of Setup's own in Program Files, which only
;    administrators can make and which no other user may open.
;  - Nothing is moved or deleted through a link: the working folders
;    (.kestrune-new, .kestrune-old) are emptied by the list of what the
;    installer puts there, never recursively, and a link (a reparse point)
;    in place of one of them, or of anything in them at any depth, is never
;    entered: before anything is moved or deleted there it is removed as a
;    link, and a run that cannot remove it stops with exit code 2, nothing
;    changed.
;  - Only where Kestrune runs: Windows 10 from version 1809 (build 17763)
;    and Windows 11. An older Windows is refused before any page, with
;    nothing written (exit code 6). The uninstaller runs anywhere.
;  - An upgrade cut off while it moves the files (End task, a power cut) is
;    put right at the next sign-in: before the move a RunOnce entry is
;    registered that puts back what was moved aside; it goes once the move
;    is whole.
;
; Exit codes, installer and uninstaller alike:
!define EXIT_DONE      0 ; installed, upgraded, repaired or removed
!define EXIT_CANCELLED 1 ; the user cancelled; nothing changed
!define EXIT_FAILED    2 ; files could not be written; nothing changed
!define EXIT_RUNNING   3 ; Kestrune is running; nothing changed
!define EXIT_NEWER     4 ; a newer version is installed; nothing changed
!define EXIT_BUSY      5 ; another Kestrune installer or uninstaller is at work
!define EXIT_WINDOWS   6 ; this Windows is older than Kestrune needs; nothing changed
!define EXIT_FOLDER    7 ; the folder is not under Program Files, or no full path; nothing changed

Unicode true
Target amd64-unicode
; After Target, whose default plug-ins these take the place of.
!addplugindir /amd64-unicode "${KESTRUNE_PLUGINS}"
SetCompressor /SOLID lzma
RequestExecutionLevel admin
; Every Windows named, so that GetWinVer reports the true version (an
; installer without the GUID of Windows 8.1 or 10 is told it runs on 8).
ManifestSupportedOS all
ManifestDPIAware true
; The packed files carry no time of their own: the installed ones get the
; time of the installation, and the installer's bytes depend on the files'
; contents only.
SetDateSave off

!include "${KESTRUNE_GENERATED}\installer.nsh"
!include "${KESTRUNE_GENERATED}\files.nsh"
!include MUI2.nsh
!include LogicLib.nsh
!include WordFunc.nsh
!include FileFunc.nsh

!ifdef KESTRUNE_SIGN
  ; The uninstaller inside the installer, and the installer itself, signed
  ; as they are written (tools/windows/sign.sh).
  !uninstfinalize '"${KESTRUNE_SIGN_TOOL}" "%1"'
  !finalize '"${KESTRUNE_SIGN_TOOL}" "%1"'
!endif

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${KESTRUNE_TITLE}"
; In that entry, when the first install made folders above its own (a new
; C:\Program Files\Tools for C:\Program Files\Tools\Kestrune): how many,
; for the uninstaller to remove again once they are empty.
!define MADE_PARENTS_VALUE "ParentFoldersMade"
; Where the installer of version 1.0.0 (made by CPack) kept its folder.
!define FORMER_FOLDER_KEY "Software\${KESTRUNE_VENDOR}\${KESTRUNE_TITLE}"
; Beside the installed files while a run is under way.
!define NEW ".kestrune-new"
!define OLD ".kestrune-old"
; While the files are moved: what puts them back at the next sign-in (the
; uninstaller, told so), and the RunOnce entry that starts it. Started
; without _?=, it runs from a copy in Temp, in the folder it is in.
!define RECOVER ".kestrune-recover.exe"
!define RECOVER_OPTION "/KESTRUNE-RECOVER"
!define RUNONCE_KEY "Software\Microsoft\Windows\CurrentVersion\RunOnce"
!define RUNONCE_VALUE "${KESTRUNE_TITLE} Setup recovery"

Name "${KESTRUNE_TITLE}"
OutFile "${KESTRUNE_INSTALLER}"
InstallDir "$PROGRAMFILES64\${KESTRUNE_TITLE}"
BrandingText "${KESTRUNE_TITLE} ${KESTRUNE_VERSION} Setup"
ShowInstDetails nevershow
ShowUninstDetails nevershow

VIProductVersion "${KESTRUNE_VERSION_QUAD}"
VIFileVersion "${KESTRUNE_VERSION_QUAD}"
VIAddVersionKey /LANG=1033 "ProductName" "${KESTRUNE_TITLE}"
VIAddVersionKey /LANG=1033 "ProductVersion" "${KESTRUNE_VERSION_QUAD}"
VIAddVersionKey /LANG=1033 "FileVersion" "${KESTRUNE_VERSION_QUAD}"
VIAddVersionKey /LANG=1033 "CompanyName" "${KESTRUNE_VENDOR}"
VIAddVersionKey /LANG=1033 "FileDescription" "${KESTRUNE_TITLE} Setup"
VIAddVersionKey /LANG=1033 "LegalCopyright" "Copyright 2026 ${KESTRUNE_VENDOR}"
VIAddVersionKey /LANG=1033 "OriginalFilename" "kestrune-${KESTRUNE_VERSION}-windows-x64-setup.exe"

Var Installed       ; the version installed now, or empty
Var InstalledFolder ; its folder
Var WelcomeText
Var Holder          ; the installed file in use that tells Kestrune runs, or empty
Var Lock            ; Setup's lock while this run holds it, else 0
Var MadeParents     ; how many folders above INSTDIR the first install made

; A run that holds Setup's lock (ONE_AT_A_TIME) ends through END_RUN, or,
; ending by itself, through the callbacks by the lock, which let go of it.
!macro END_RUN UN CODE
  SetErrorLevel ${CODE}
  Call ${UN}ReleaseLock
  Quit
!macroend

; --- pages -------------------------------------------------------------------
!define MUI_ICON "${KESTRUNE_ICO}"
!define MUI_UNICON "${KESTRUNE_ICO}"
!define MUI_HEADERIMAGE
!define MUI_HEADERIMAGE_RIGHT
!define MUI_HEADERIMAGE_BITMAP "${KESTRUNE_SOURCE}\resources\windows\installer-header.bmp"
!define MUI_HEADERIMAGE_UNBITMAP "${KESTRUNE_SOURCE}\resources\windows\installer-header.bmp"
!define MUI_WELCOMEFINISHPAGE_BITMAP "${KESTRUNE_SOURCE}\resources\windows\installer-side.bmp"
!define MUI_UNWELCOMEFINISHPAGE_BITMAP "${KESTRUNE_SOURCE}\resources\windows\installer-side.bmp"
!define MUI_ABORTWARNING

!define MUI_WELCOMEPAGE_TEXT "$WelcomeText"
!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_LICENSE "${KESTRUNE_SOURCE}\LICENSE"
; An installed version is upgraded where it is: no folder to choose.
!define MUI_PAGE_CUSTOMFUNCTION_PRE SkipWhenInstalled
!define MUI_PAGE_CUSTOMFUNCTION_LEAVE RefuseChosenFolder
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_RUN
!define MUI_FINISHPAGE_RUN_TEXT "Run ${KESTRUNE_TITLE}"
!define MUI_FINISHPAGE_RUN_FUNCTION RunKestrune
!insertmacro MUI_PAGE_FINISH

!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES

!insertmacro MUI_LANGUAGE "English"

; --- the files ---------------------------------------------------------------
; Files an earlier version installed that this one does not: moved aside and
; removed with the old version on an upgrade. None so far (1.0.0 shipped the
; same files); the uninstaller is handled on its own.
!macro KESTRUNE_EACH_FORMER_FILE M
!macroend

!macro FOLDER_IN BASE DIR
  CreateDirectory "${BASE}\${DIR}"
!macroend
!macro FOLDER_OUT BASE DIR
  RMDir "${BASE}\${DIR}"
!macroend
; Moves FILE from one folder to another if it is there; the error flag tells
; a move that failed.
!macro MOVE_FILE FROM TO FILE
  ${If} ${FileExists} "${FROM}\${FILE}"
    Rename "${FROM}\${FILE}" "${TO}\${FILE}"
  ${EndIf}
!macroend
!macro MOVE_ASIDE FILE
  !insertmacro MOVE_FILE "$INSTDIR" "$INSTDIR\${OLD}" "${FILE}"
!macroend
!macro MOVE_IN FILE
  !insertmacro MOVE_FILE "$INSTDIR\${NEW}" "$INSTDIR" "${FILE}"
!macroend
; Rolling back: a new file that was moved in goes back out, then the old one
; comes back.
!macro TAKE_OUT FILE
  ${IfNot} ${FileExists} "$INSTDIR\${NEW}\${FILE}"
    !insertmacro MOVE_FILE "$INSTDIR" "$INSTDIR\${NEW}" "${FILE}"
  ${EndIf}
!macroend
!macro PUT_BACK FILE
  !insertmacro MOVE_FILE "$INSTDIR\${OLD}" "$INSTDIR" "${FILE}"
!macroend
; Deletes FILE, waiting up to 10 s while a program that has just ended still
; holds it.
!macro DELETE_WHEN_FREE FILE
  ${ForEach} $R9 1 100 + 1
    Delete "${FILE}"
    ${IfNot} ${FileExists} "${FILE}"
      ${Break}
    ${EndIf}
    Sleep 100
  ${Next}
!macroend
; A file that cannot be opened for writing is in use: a running program, or
; a DLL it loaded.
!macro IN_USE FILE
  ${If} ${FileExists} "$INSTDIR\${FILE}"
    ClearErrors
    FileOpen $R1 "$INSTDIR\${FILE}" a
    ${If} ${Errors}
      StrCpy $R0 1
      ${If} $Holder == ""
        StrCpy $Holder "$INSTDIR\${FILE}"
      ${EndIf}
    ${Else}
      FileClose $R1
    ${EndIf}
  ${EndIf}
!macroend

; --- nothing deleted through a link --------------------------------------------
; A folder that is a link (a reparse point: a junction, a symbolic link) may
; point anywhere; one in place of a working folder is never entered.
!define FILE_ATTRIBUTE_REPARSE_POINT 0x400
; Sets R7 to 1 when PATH is a link, else 0 (also when there is nothing).
!macro IS_LINK PATH
  System::Call 'kernel32::GetFileAttributesW(w "${PATH}") i .R7'
  ${If} $R7 = -1
    StrCpy $R7 0
  ${Else}
    IntOp $R7 $R7 & ${FILE_ATTRIBUTE_REPARSE_POINT}
    ${If} $R7 <> 0
      StrCpy $R7 1
    ${EndIf}
  ${EndIf}
!macroend
; A link at PATH goes as a link: RemoveDirectory takes a junction or a
; folder's symbolic link away, never what it points to, and DeleteFile a
; file's. Sets R6 to 1 when a link is still there; with R6 1 already, looks
; no further (nothing is looked at through a link that stays).
!macro UNLINK PATH
  ${If} $R6 = 0
    !insertmacro IS_LINK "${PATH}"
    ${If} $R7 = 1
      System::Call 'kernel32::RemoveDirectoryW(w "${PATH}")'
      System::Call 'kernel32::DeleteFileW(w "${PATH}")'
      !insertmacro IS_LINK "${PATH}"
      ${If} $R7 = 1
        StrCpy $R6 1
      ${EndIf}
    ${EndIf}
  ${EndIf}
!macroend
!macro UNLINK_IN BASE DIR
  !insertmacro UNLINK "${BASE}\${DIR}"
!macroend
; In ClearLinksIn and RemoveWorkFolder: a file of the list in the working
; folder R8.
!macro UNLINK_FILE FILE
  !insertmacro UNLINK "$R8\${FILE}"
!macroend
!macro DELETE_IN FILE
  Delete "$R8\${FILE}"
!macroend

!macro WORK_FOLDERS UN
; Before anything is moved into, out of or deleted in the working folder on
; the stack: a link in its place, or in place of anything the installer
; puts there, at any depth (its folders parents first), goes as a link.
; Should one stay (it could not be removed), the run stops with nothing
; changed.
Function ${UN}ClearLinksIn
  Exch $R8
  Push $R7
  Push $R6
  StrCpy $R6 0
  !insertmacro UNLINK "$R8"
  ${If} ${FileExists} "$R8\*.*"
    !insertmacro KESTRUNE_EACH_FOLDER UNLINK_IN "$R8"
    !insertmacro KESTRUNE_EACH_FILE UNLINK_FILE
    !insertmacro KESTRUNE_EACH_FORMER_FILE UNLINK_FILE
    !insertmacro UNLINK_FILE "Uninstall.exe"
  ${EndIf}
  ${If} $R6 <> 0
    MessageBox MB_OK|MB_ICONSTOP "$R8 holds a link that Setup could not remove. Nothing was changed." /SD IDOK
    !insertmacro END_RUN "${UN}" ${EXIT_FAILED}
  ${EndIf}
  Pop $R6
  Pop $R7
  Pop $R8
FunctionEnd

; Removes the working folder on the stack by the list of what the installer
; puts there (its files, the uninstaller, its folders children first), never
; recursively: anything else stays, and so does the folder then. Links go
; first (ClearLinksIn).
Function ${UN}RemoveWorkFolder
  Exch $R8
  Push $R8
  Call ${UN}ClearLinksIn
  ${If} ${FileExists} "$R8\*.*"
    !insertmacro KESTRUNE_EACH_FILE DELETE_IN
    !insertmacro KESTRUNE_EACH_FORMER_FILE DELETE_IN
    !insertmacro DELETE_IN "Uninstall.exe"
    !insertmacro KESTRUNE_EACH_FOLDER_UP FOLDER_OUT "$R8"
    RMDir "$R8"
  ${EndIf}
  Pop $R8
FunctionEnd

; Both working folders, before a run moves anything.
Function ${UN}ClearLinks
  Push "$INSTDIR\${NEW}"
  Call ${UN}ClearLinksIn
  Push "$INSTDIR\${OLD}"
  Call ${UN}ClearLinksIn
FunctionEnd
!macroend
!insertmacro WORK_FOLDERS ""
!insertmacro WORK_FOLDERS "un."
!macro REMOVE_WORK_FOLDER UN DIR
  Push "${DIR}"
  Call ${UN}RemoveWorkFolder
!macroend

; --- Kestrune running --------------------------------------------------------
; Sets R0 to 1 when the mutex NAME exists. One that exists but may not be
; opened (another user's) counts all the same: only "not found" (2) does not.
!macro MUTEX_HELD NAME
  System::Call 'kernel32::OpenMutexW(i 0x00100000, i 0, w "${NAME}") p .R1 ?e'
  Pop $R2
  ${If} $R1 P<> 0
    System::Call 'kernel32::CloseHandle(p R1)'
    StrCpy $R0 1
  ${ElseIf} $R2 <> 2
    StrCpy $R0 1
  ${EndIf}
!macroend

; Leaves 1 on the stack when a Kestrune is running: one that holds its named
; mutex in this session (wherever it was started from), or any program that
; holds one of the installed files (named in Holder). Only this session's
; mutex counts: another user's programs cannot make objects in this
; session's namespace, but any user may hold the Global\ name. In session 0
; (an installer run as SYSTEM by a deployment tool) Local\ is the global
; namespace, so there the installed files alone tell.
!macro RUNNING_TEST UN
Function ${UN}KestruneRunning
  Push $R0
  Push $R1
  Push $R2
  StrCpy $R0 0
  StrCpy $Holder ""
  System::Call 'kernel32::GetCurrentProcessId() i .R1'
  System::Call 'kernel32::ProcessIdToSessionId(i R1, *i .R2)'
  ${If} $R2 <> 0
    !insertmacro MUTEX_HELD "Local\${KESTRUNE_APP_ID}"
  ${EndIf}
  ${If} $R0 = 0
    !insertmacro KESTRUNE_EACH_FILE IN_USE
    !insertmacro KESTRUNE_EACH_FORMER_FILE IN_USE
  ${EndIf}
  Pop $R2
  Pop $R1
  Exch $R0
FunctionEnd

; Returns when Kestrune is not running. While it is: silent, ends the run with
; EXIT_RUNNING; interactive, asks the user to close it and try again, and
; ends the run with EXIT_CANCELLED on Cancel. Nothing has been changed by then
; but the unpacked new files, which go.
Function ${UN}WaitUntilClosed
  ${Do}
    Call ${UN}KestruneRunning
    Pop $0
    ${If} $0 != 1
      Return
    ${EndIf}
    ${If} ${Silent}
      !insertmacro REMOVE_WORK_FOLDER "${UN}" "$INSTDIR\${NEW}"
      !insertmacro END_RUN "${UN}" ${EXIT_RUNNING}
    ${EndIf}
    ${If} $Holder == ""
      StrCpy $1 "${KESTRUNE_TITLE} is running. Close it, then press Retry."
    ${Else}
      StrCpy $1 "${KESTRUNE_TITLE} is running: $Holder is in use. Close ${KESTRUNE_TITLE}, or the program that holds that file, then press Retry."
    ${EndIf}
    MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "$1" IDRETRY retry
      !insertmacro REMOVE_WORK_FOLDER "${UN}" "$INSTDIR\${NEW}"
      !insertmacro END_RUN "${UN}" ${EXIT_CANCELLED}
    retry:
  ${Loop}
FunctionEnd
!macroend
!insertmacro RUNNING_TEST ""
!insertmacro RUNNING_TEST "un."

; Two runs at once would move each other's files: the second one stops. The
; lock is a file in a folder of Setup's own in Program Files, where only
; administrators can make one (a named mutex, even in Global\, any user
; could hold), opened shared with nobody and deleted when this run ends,
; however it ends: while one run holds it no other can open it. (A private
; namespace whose boundary only administrators can make would do as well;
; Wine lacks them, and the lock would go untested.) The folder and the file
; let SYSTEM and Administrators alone in, not inherited: anyone who may list
; a folder may open what is in it for its attributes, without a share check,
; and a handle another user kept so would leave the lock pending deletion
; after the run, failing every later one. The folder goes when a run ends
; and no other run holds its lock there, deleted so that its name is free at
; once even while another program still holds the folder open; after a run
; that was killed it stays, empty, for the next run to take.
!define SETUP_LOCK_FOLDER "$PROGRAMFILES64\${KESTRUNE_TITLE} Setup"
!define SETUP_LOCK "${SETUP_LOCK_FOLDER}\Setup.lock"
!define SETUP_LOCK_SDDL "D:P(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)"
!macro ONE_AT_A_TIME UN
  StrCpy $Lock 0
  System::Call 'advapi32::ConvertStringSecurityDescriptorToSecurityDescriptorW(w "${SETUP_LOCK_SDDL}", i 1, *p .r2, p 0) i .r0 ?e'
  Pop $1
  ${If} $0 = 0
    MessageBox MB_OK|MB_ICONSTOP "Setup could not make its lock, ${SETUP_LOCK} (error $1). Nothing was changed." /SD IDOK
    SetErrorLevel ${EXIT_FAILED}
    Quit
  ${EndIf}
  ; SECURITY_ATTRIBUTES: nLength, (padding), lpSecurityDescriptor, bInheritHandle
  System::Call '*(i 24, i 0, p r2, i 0, i 0) p .r3'
  ; A run that ends removes the folder when it is empty: one removed between
  ; this run's making it and opening the file in it is made again.
  ${ForEach} $4 1 3 + 1
    System::Call 'kernel32::CreateDirectoryW(w "${SETUP_LOCK_FOLDER}", p r3)'
    ; Its DACL (DACL_SECURITY_INFORMATION) set again: the folder may be
    ; one a killed run left.
    System::Call 'advapi32::SetFileSecurityW(w "${SETUP_LOCK_FOLDER}", i 4, p r2)'
    ; GENERIC_READ | GENERIC_WRITE | DELETE, no sharing, OPEN_ALWAYS,
    ; FILE_FLAG_DELETE_ON_CLOSE | FILE_ATTRIBUTE_HIDDEN
    System::Call 'kernel32::CreateFileW(w "${SETUP_LOCK}", i 0xC0010000, i 0, p r3, i 4, i 0x04000002, p 0) p .r0 ?e'
    Pop $1
    ${If} $0 P<> -1
    ${OrIf} $1 <> 3 ; ERROR_PATH_NOT_FOUND
      ${Break}
    ${EndIf}
  ${Next}
  System::Free $3
  System::Call 'kernel32::LocalFree(p r2)'
  ${If} $0 P= -1
    ${If} $1 = 32 ; ERROR_SHARING_VIOLATION
      MessageBox MB_OK|MB_ICONSTOP "Another ${KESTRUNE_TITLE} Setup is at work. Let it finish, then try again." /SD IDOK
      !insertmacro END_RUN "${UN}" ${EXIT_BUSY}
    ${EndIf}
    MessageBox MB_OK|MB_ICONSTOP "Setup could not make its lock, ${SETUP_LOCK} (error $1). Nothing was changed." /SD IDOK
    !insertmacro END_RUN "${UN}" ${EXIT_FAILED}
  ${EndIf}
  StrCpy $Lock $0
!macroend

!macro RELEASE_LOCK UN
; The lock goes, and its folder when no other run has its lock there: with
; POSIX semantics (FILE_DISPOSITION_FLAG_DELETE | _POSIX_SEMANTICS, NTFS),
; the name is free at once whoever holds the folder open; where those are
; not known, as a folder is removed.
Function ${UN}ReleaseLock
  Push $0
  ${If} $Lock P<> 0
    System::Call 'kernel32::CloseHandle(p $Lock)'
    StrCpy $Lock 0
  ${EndIf}
  ; DELETE, shared with all, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS |
  ; FILE_FLAG_OPEN_REPARSE_POINT
  System::Call 'kernel32::CreateFileW(w "${SETUP_LOCK_FOLDER}", i 0x00010000, i 7, p 0, i 3, i 0x02200000, p 0) p .r0'
  ${If} $0 P<> -1
    ; FileDispositionInfoEx
    System::Call 'kernel32::SetFileInformationByHandle(p r0, i 21, *i 3, i 4) i .s'
    System::Call 'kernel32::CloseHandle(p r0)'
    Pop $0
    ${If} $0 = 0
      RMDir "${SETUP_LOCK_FOLDER}"
    ${EndIf}
  ${EndIf}
  Pop $0
FunctionEnd
!macroend
!insertmacro RELEASE_LOCK ""
!insertmacro RELEASE_LOCK "un."

Function .onGUIEnd
  Call ReleaseLock
FunctionEnd
Function .onInstSuccess
  Call ReleaseLock
FunctionEnd
Function .onInstFailed
  Call ReleaseLock
FunctionEnd
Function un.onGUIEnd
  Call un.ReleaseLock
FunctionEnd
Function un.onUninstSuccess
  Call un.ReleaseLock
FunctionEnd
Function un.onUninstFailed
  Call un.ReleaseLock
FunctionEnd

; --- only under Program Files ----------------------------------------------
; Only administrators can change anything under Program Files; a folder made
; anywhere else (C:\Tools) lets every user change the program, its
; uninstaller and the recovery that Windows runs elevated, or add a plug-in
; that Qt loads. Leaves 1 on the stack when the folder on the stack lies
; under Program Files, as a full path (. and .. resolved), else 0; INSTDIR
; becomes that full path.
Function SafeFolder
  Exch $0
  Push $1
  Push $2
  Push $3
  System::Call 'kernel32::GetFullPathNameW(w r0, i ${NSIS_MAX_STRLEN}, w .r1, p 0) i .r2'
  StrCpy $0 0
  ${If} $2 > 0
  ${AndIf} $2 < ${NSIS_MAX_STRLEN}
    StrCpy $3 $1 "" -1
    ${If} $3 == "\"
      StrCpy $1 $1 -1
    ${EndIf}
    StrLen $2 "$PROGRAMFILES64\"
    StrCpy $3 $1 $2
    ${If} $3 == "$PROGRAMFILES64\"
      StrLen $3 $1
      ${If} $3 > $2
        StrCpy $INSTDIR $1
        StrCpy $0 1
      ${EndIf}
    ${EndIf}
  ${EndIf}
  Pop $3
  Pop $2
  Pop $1
  Exch $0
FunctionEnd

!macro REFUSE_FOLDER TEXT
  MessageBox MB_OK|MB_ICONSTOP "${TEXT}" /SD IDOK
  !insertmacro END_RUN "" ${EXIT_FOLDER}
!macroend

; --- the Windows it runs on --------------------------------------------------
; Qt for Windows needs Windows 10 version 1809 (build 17763) or Windows 11
; (10.0, build 22000 on); its DLLs cannot even load on an older Windows. Anything
; older is refused here, first, before anything is written. (Builds only
; grow: every Windows before 10 version 1809 has a lower one.)
!define MIN_WINDOWS_BUILD 17763
!macro REFUSE_OLD_WINDOWS
  GetWinVer $0 Major
  GetWinVer $1 Minor
  GetWinVer $2 Build
  ${If} $0 < 10
  ${OrIf} $2 < ${MIN_WINDOWS_BUILD}
    ${If} $0 = 10
      StrCpy $3 "Windows 10"
    ${ElseIf} "$0.$1" == "6.3"
      StrCpy $3 "Windows 8.1"
    ${ElseIf} "$0.$1" == "6.2"
      StrCpy $3 "Windows 8"
    ${ElseIf} "$0.$1" == "6.1"
      StrCpy $3 "Windows 7"
    ${ElseIf} "$0.$1" == "6.0"
      StrCpy $3 "Windows Vista"
    ${Else}
      StrCpy $3 "Windows"
    ${EndIf}
    MessageBox MB_OK|MB_ICONSTOP "${KESTRUNE_TITLE} needs Windows 10 version 1809 (build ${MIN_WINDOWS_BUILD}) or later, or Windows 11.$\r$\n$\r$\nThis computer runs $3 (version $0.$1, build $2). Nothing was installed." /SD IDOK
    SetErrorLevel ${EXIT_WINDOWS}
    Quit
  ${EndIf}
!macroend

; --- the installed version ---------------------------------------------------
Function FindInstalled
  ReadRegStr $Installed HKLM "${UNINSTALL_KEY}" "DisplayVersion"
  ReadRegStr $InstalledFolder HKLM "${UNINSTALL_KEY}" "InstallLocation"
  ${If} $InstalledFolder == ""
    ReadRegStr $InstalledFolder HKLM "${FORMER_FOLDER_KEY}" ""
  ${EndIf}
  ${If} $InstalledFolder == ""
  ${AndIf} $Installed != ""
    ; Only an uninstaller's command: its folder.
    ReadRegStr $0 HKLM "${UNINSTALL_KEY}" "UninstallString"
    StrCpy $1 $0 1
    ${If} $1 == '"'
      StrCpy $0 $0 "" 1
      ${WordFind} $0 '"' "+1" $0
    ${EndIf}
    ${GetParent} $0 $InstalledFolder
  ${EndIf}
FunctionEnd

Function .onInit
  !insertmacro REFUSE_OLD_WINDOWS
  SetShellVarContext all
  SetRegView 64
  !insertmacro ONE_AT_A_TIME ""
  Call RefuseUnusableFolder
  Call FindInstalled
  StrCpy $WelcomeText "Setup will install ${KESTRUNE_TITLE} ${KESTRUNE_VERSION} on your computer.$\r$\n$\r$\nClick Next to continue."
  ${If} $Installed != ""
    ${VersionCompare} $Installed ${KESTRUNE_VERSION} $0
    ${If} $0 == 1
      MessageBox MB_OK|MB_ICONSTOP "${KESTRUNE_TITLE} $Installed is installed, which is newer than this installer's ${KESTRUNE_VERSION}. To install ${KESTRUNE_VERSION}, uninstall $Installed first (Settings, Apps)." /SD IDOK
      !insertmacro END_RUN "" ${EXIT_NEWER}
    ${EndIf}
    ; 1.0.0 could install anywhere: a folder outside Program Files may hold
    ; files any user put there, which are not upgraded in place.
    Push $InstalledFolder
    Call SafeFolder
    Pop $1
    ${If} $1 <> 1
      ; Its uninstaller, which Settings starts elevated, may be another
      ; user's program by now: it is removed by hand.
      !insertmacro REFUSE_FOLDER "${KESTRUNE_TITLE} $Installed is installed in $InstalledFolder, outside $PROGRAMFILES64, where other users may have changed its files, its uninstaller among them. Setup installs and upgrades ${KESTRUNE_TITLE} only under $PROGRAMFILES64.$\r$\n$\r$\nDo not run that uninstaller, nor remove it in Settings, Apps: remove it by hand. Delete the folder $InstalledFolder, the key ${KESTRUNE_TITLE} under HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall (Settings' entry) and the ${KESTRUNE_TITLE} entry or folder in the Start menu, then run Setup again. Nothing was changed."
    ${EndIf}
    ${If} $0 == 0
      StrCpy $WelcomeText "${KESTRUNE_TITLE} ${KESTRUNE_VERSION} is installed in $INSTDIR.$\r$\n$\r$\nSetup will repair it: every file is put back as this version installs it.$\r$\n$\r$\nClick Next to continue."
    ${Else}
      StrCpy $WelcomeText "${KESTRUNE_TITLE} $Installed is installed in $INSTDIR.$\r$\n$\r$\nSetup will upgrade it to ${KESTRUNE_VERSION} in the same folder. Until the new version is in place, $Installed stays installed as it is.$\r$\n$\r$\nClick Next to continue."
    ${EndIf}
  ${Else}
    ; A folder given with /D=.
    Push $INSTDIR
    Call SafeFolder
    Pop $1
    ${If} $1 <> 1
      !insertmacro REFUSE_FOLDER "$(^Name) installs only into a folder under $PROGRAMFILES64, where only administrators can change its files, not into $INSTDIR. Nothing was installed."
    ${EndIf}
  ${EndIf}
  Call WaitUntilClosed
FunctionEnd

; A folder given with /D= that NSIS cannot use (C:Tools, relative to the
; drive's current folder; %ProgramFiles%\KX, which nothing expands;
; C:/Program Files/KX) it replaces with the default folder without a word:
; the caller is told instead. (NSIS takes /D= off its own copy of the
; command line; Windows' copy keeps it, and NSIS takes the rest of the line.)
Function RefuseUnusableFolder
  System::Call 'kernel32::GetCommandLineW() w .r0'
  StrLen $1 $0
  ${ForEach} $2 0 $1 + 1
    StrCpy $3 $0 4 $2
    ${If} $3 S== " /D="
      IntOp $2 $2 + 4
      StrCpy $3 $0 "" $2
      ${If} $3 != $INSTDIR
        !insertmacro REFUSE_FOLDER "$(^Name) cannot install into $3, as given with /D=: that is no full path (a drive, a backslash after it, backslashes between the folders, no variables). Nothing was installed."
      ${EndIf}
      ${Break}
    ${EndIf}
  ${Next}
FunctionEnd

Function SkipWhenInstalled
  ${If} $Installed != ""
    Abort
  ${EndIf}
FunctionEnd

; The folder chosen on the folder page: one outside Program Files is
; refused, and the page stays.
Function RefuseChosenFolder
  Push $INSTDIR
  Call SafeFolder
  Pop $0
  ${If} $0 <> 1
    MessageBox MB_OK|MB_ICONSTOP "$(^Name) installs only into a folder under $PROGRAMFILES64, where only administrators can change its files, not into $INSTDIR. Choose a folder there."
    Abort
  ${EndIf}
FunctionEnd

; The installer runs as administrator; Explorer starts the program as the
; user who is logged in, as the Start menu would.
Function RunKestrune
  Exec '"$WINDIR\explorer.exe" "$INSTDIR\kestrune.exe"'
FunctionEnd

; A move failed, or was cut off: every file goes back where it was and the
; new ones go, and so does the recovery. The installer calls it when a move
; fails and before it starts (a run cut off before); the recovery at the
; next sign-in is the uninstaller calling it.
!macro ROLL_BACK UN
Function ${UN}RollBack
  Call ${UN}ClearLinks
  ; Only once the move has begun (the old files' folder is there) is a file
  ; missing from the new ones one that was moved in: before, it was never
  ; unpacked, and the file in its place is the installed version's.
  ${If} ${FileExists} "$INSTDIR\${OLD}\*.*"
    !insertmacro KESTRUNE_EACH_FILE TAKE_OUT
    !insertmacro TAKE_OUT "Uninstall.exe"
  ${EndIf}
  !insertmacro KESTRUNE_EACH_FILE PUT_BACK
  !insertmacro KESTRUNE_EACH_FORMER_FILE PUT_BACK
  !insertmacro PUT_BACK "Uninstall.exe"
  !insertmacro REMOVE_WORK_FOLDER "${UN}" "$INSTDIR\${NEW}"
  ; Only folders that are empty now: nothing old is lost if a file could
  ; not be put back. (Those of a fresh install go, and so does its folder.)
  !insertmacro KESTRUNE_EACH_FOLDER_UP FOLDER_OUT "$INSTDIR\${OLD}"
  RMDir "$INSTDIR\${OLD}"
  !insertmacro KESTRUNE_EACH_FOLDER_UP FOLDER_OUT "$INSTDIR"
  Call ${UN}EndRecovery
  RMDir "$INSTDIR"
FunctionEnd

; The recovery's entry and program go. (Run from Temp, the recovery removes
; the program that started it, which may hold its file a moment longer.)
Function ${UN}EndRecovery
  DeleteRegValue HKLM "${RUNONCE_KEY}" "${RUNONCE_VALUE}"
  !insertmacro DELETE_WHEN_FREE "$INSTDIR\${RECOVER}"
FunctionEnd
!macroend
!insertmacro ROLL_BACK ""
!insertmacro ROLL_BACK "un."

Function Failed
  Call RollBack
  MessageBox MB_OK|MB_ICONSTOP "Setup could not write the files of ${KESTRUNE_TITLE} ${KESTRUNE_VERSION} to $INSTDIR. Nothing was changed." /SD IDOK
  !insertmacro END_RUN "" ${EXIT_FAILED}
FunctionEnd

; --- installing ----------------------------------------------------------------
Section "${KESTRUNE_TITLE}" SectionProgram
  SectionIn RO
  SetShellVarContext all
  SetRegView 64
  ; The folders above INSTDIR that this install makes, or that the first
  ; install into it made.
  ClearErrors
  ReadRegDWORD $MadeParents HKLM "${UNINSTALL_KEY}" "${MADE_PARENTS_VALUE}"
  ${If} ${Errors}
  ${OrIfNot} ${FileExists} "$INSTDIR\*.*"
    StrCpy $MadeParents 0
  ${EndIf}
  ${IfNot} ${FileExists} "$INSTDIR\*.*"
    ${GetParent} "$INSTDIR" $0
    ${Do}
      ${If} $0 == ""
      ${OrIf} ${FileExists} "$0\*.*"
        ${ExitDo}
      ${EndIf}
      IntOp $MadeParents $MadeParents + 1
      ${GetParent} "$0" $0
    ${Loop}
  ${EndIf}
  ; A working folder that is a link goes first: nothing is moved through it.
  Call ClearLinks
  ; A run that was cut off (power, a killed process) and not yet put right
  ; at a sign-in may have left its new files, and old files it had moved
  ; aside: those go back first.
  ${If} ${FileExists} "$INSTDIR\${OLD}\*.*"
  ${OrIf} ${FileExists} "$INSTDIR\${RECOVER}"
    Call RollBack
  ${EndIf}
  !insertmacro REMOVE_WORK_FOLDER "" "$INSTDIR\${NEW}"
  !insertmacro REMOVE_WORK_FOLDER "" "$INSTDIR\${OLD}"

  ; 1. The new files, unpacked beside the installed ones.
  ClearErrors
  SetOutPath "$INSTDIR\${NEW}"
  File /r "${KESTRUNE_STAGE}\*.*"
  WriteUninstaller "$INSTDIR\${NEW}\Uninstall.exe"
  SetOutPath "$INSTDIR"
  ${If} ${Errors}
    Call Failed
  ${EndIf}

  ; 2. The program may have been started since the first look.
  Call WaitUntilClosed

  ; 3. The installed files aside, the new ones in. Should this run be cut
  ; off on the way, the recovery puts them back at the next sign-in (as
  ; Windows runs a RunOnce entry, elevated, for an administrator).
  ClearErrors
  WriteUninstaller "$INSTDIR\${RECOVER}"
  WriteRegStr HKLM "${RUNONCE_KEY}" "${RUNONCE_VALUE}" '"$INSTDIR\${RECOVER}" /S ${RECOVER_OPTION}'
  ${If} ${Errors}
    Call Failed
  ${EndIf}
  CreateDirectory "$INSTDIR\${OLD}"
  !insertmacro KESTRUNE_EACH_FOLDER FOLDER_IN "$INSTDIR\${OLD}"
  !insertmacro KESTRUNE_EACH_FILE MOVE_ASIDE
  !insertmacro KESTRUNE_EACH_FORMER_FILE MOVE_ASIDE
  !insertmacro MOVE_ASIDE "Uninstall.exe"
  ${If} ${Errors}
    Call Failed
  ${EndIf}
  !insertmacro KESTRUNE_EACH_FOLDER FOLDER_IN "$INSTDIR"
  !insertmacro KESTRUNE_EACH_FILE MOVE_IN
  !insertmacro MOVE_IN "Uninstall.exe"
  ${If} ${Errors}
    Call Failed
  ${EndIf}
  ; The move is whole: nothing to put right any more.
  Call EndRecovery

  ; 4. The new version is in: the old one goes.
  !insertmacro REMOVE_WORK_FOLDER "" "$INSTDIR\${OLD}"
  !insertmacro REMOVE_WORK_FOLDER "" "$INSTDIR\${NEW}"
  ; 1.0.0's Start-menu folder (the program and an uninstaller) and its key.
  Delete "$SMPROGRAMS\${KESTRUNE_TITLE}\${KESTRUNE_TITLE}.lnk"
  Delete "$SMPROGRAMS\${KESTRUNE_TITLE}\Uninstall.lnk"
  RMDir "$SMPROGRAMS\${KESTRUNE_TITLE}"
  DeleteRegKey HKLM "${FORMER_FOLDER_KEY}"
  DeleteRegKey /ifempty HKLM "Software\${KESTRUNE_VENDOR}"

  ; 5. One Start-menu entry and one entry in Settings, Apps.
  CreateShortcut "$SMPROGRAMS\${KESTRUNE_TITLE}.lnk" "$INSTDIR\kestrune.exe" "" "$INSTDIR\kestrune.exe" 0
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${KESTRUNE_TITLE}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${KESTRUNE_VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${KESTRUNE_VENDOR}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\kestrune.exe"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  SectionGetSize ${SectionProgram} $0
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" $0
  ; Settings runs the first; the second, silent, runs in place (_?=), so
  ; that its caller gets the exit code of the run that does the work.
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\Uninstall.exe" /S _?=$INSTDIR'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
  ${If} $MadeParents > 0
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "${MADE_PARENTS_VALUE}" $MadeParents
  ${EndIf}
  SetErrorLevel ${EXIT_DONE}
SectionEnd

; --- uninstalling ----------------------------------------------------------------
; Run in place (_?=), the uninstaller cannot remove its own file; a copy of it
; in the plug-ins folder (in Temp, made for this run alone and, run
; elevated, for administrators only), started with this option, waits until
; it can and removes it and the empty folder. Never a copy in Temp itself:
; run as SYSTEM that is C:\Windows\Temp, where any user may put files.
!define CLEAN_UP "/KESTRUNE-REMOVE-UNINSTALLER"
!define CLEAN_UP_COPY "${KESTRUNE_TITLE}-cleanup.exe"
; With it, how many of the folders above the installed one to remove, empty.
!define CLEAN_UP_PARENTS "/KESTRUNE-PARENTS="

; The empty folders above INSTDIR that the first install made, COUNT of
; them, go; never Program Files, nor a folder that holds anything.
!macro REMOVE_MADE_PARENTS COUNT
  IntOp $2 0 + ${COUNT}
  StrCpy $1 "$INSTDIR"
  ${DoWhile} $2 > 0
    ${GetParent} "$1" $1
    ${If} $1 == ""
    ${OrIf} $1 == "$PROGRAMFILES64"
      ${Break}
    ${EndIf}
    RMDir "$1"
    IntOp $2 $2 - 1
  ${Loop}
!macroend

Function un.onInit
  SetShellVarContext all
  SetRegView 64
  ${GetParameters} $0
  ClearErrors
  ${GetOptions} $0 "${CLEAN_UP}" $1
  ${IfNot} ${Errors}
    !insertmacro DELETE_WHEN_FREE "$INSTDIR\Uninstall.exe"
    RMDir "$INSTDIR"
    ClearErrors
    ${GetOptions} $0 "${CLEAN_UP_PARENTS}" $1
    ${IfNot} ${Errors}
      !insertmacro REMOVE_MADE_PARENTS $1
    ${EndIf}
    Delete /REBOOTOK "$EXEPATH"
    RMDir /REBOOTOK "$EXEDIR"
    SetErrorLevel ${EXIT_DONE}
    Quit
  ${EndIf}
  !insertmacro ONE_AT_A_TIME "un."
  ; The recovery of an upgrade or install cut off while it moved the files
  ; (the RunOnce entry): the old version back as it was, and nothing else.
  ${GetParameters} $0
  ClearErrors
  ${GetOptions} $0 "${RECOVER_OPTION}" $1
  ${IfNot} ${Errors}
    Call un.RollBack
    !insertmacro END_RUN "un." ${EXIT_DONE}
  ${EndIf}
  Call un.WaitUntilClosed
FunctionEnd

Function un.Failed
  !insertmacro KESTRUNE_EACH_FILE PUT_BACK
  !insertmacro KESTRUNE_EACH_FORMER_FILE PUT_BACK
  !insertmacro KESTRUNE_EACH_FOLDER_UP FOLDER_OUT "$INSTDIR\${OLD}"
  RMDir "$INSTDIR\${OLD}"
  MessageBox MB_OK|MB_ICONSTOP "${KESTRUNE_TITLE} could not be removed from $INSTDIR: a file is in use. Nothing was changed." /SD IDOK
  !insertmacro END_RUN "un." ${EXIT_FAILED}
FunctionEnd

Section "Uninstall"
  Call un.WaitUntilClosed
  Call un.ClearLinks
  ; Every file aside first, so that a file in use leaves the installation
  ; whole; then they go.
  ClearErrors
  CreateDirectory "$INSTDIR\${OLD}"
  !insertmacro KESTRUNE_EACH_FOLDER FOLDER_IN "$INSTDIR\${OLD}"
  !insertmacro KESTRUNE_EACH_FILE MOVE_ASIDE
  !insertmacro KESTRUNE_EACH_FORMER_FILE MOVE_ASIDE
  ${If} ${Errors}
    Call un.Failed
  ${EndIf}
  !insertmacro REMOVE_WORK_FOLDER "un." "$INSTDIR\${OLD}"
  !insertmacro REMOVE_WORK_FOLDER "un." "$INSTDIR\${NEW}"
  Call un.EndRecovery
  !insertmacro KESTRUNE_EACH_FOLDER_UP FOLDER_OUT "$INSTDIR"

  Delete "$SMPROGRAMS\${KESTRUNE_TITLE}.lnk"
  ReadRegDWORD $MadeParents HKLM "${UNINSTALL_KEY}" "${MADE_PARENTS_VALUE}"
  IntOp $MadeParents $MadeParents + 0
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
  DeleteRegKey HKLM "${FORMER_FOLDER_KEY}"
  DeleteRegKey /ifempty HKLM "Software\${KESTRUNE_VENDOR}"

  ${If} $EXEDIR == $INSTDIR
    InitPluginsDir
    CopyFiles /SILENT "$EXEPATH" "$PLUGINSDIR\${CLEAN_UP_COPY}"
    Exec '"$PLUGINSDIR\${CLEAN_UP_COPY}" /S ${CLEAN_UP} ${CLEAN_UP_PARENTS}$MadeParents _?=$INSTDIR'
  ${Else}
    Delete "$INSTDIR\Uninstall.exe"
    RMDir "$INSTDIR"
    !insertmacro REMOVE_MADE_PARENTS $MadeParents
  ${EndIf}
  SetErrorLevel ${EXIT_DONE}
SectionEnd
