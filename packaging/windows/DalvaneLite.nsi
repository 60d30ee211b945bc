; The Windows installer of Dalvane Lite. It puts "Dalvane Lite.scr" into the
; Windows folder, where the setup tool looks for it, and the pictures and
; documents into Program Files\<INSTALL_FOLDER>, the saver's default picture
; folder, with the index of places that place captions are named from; it
; registers an uninstaller that takes all of that away again. A
; picture or document the user put in the place of one of ours is theirs:
; neither a new install nor the uninstaller replaces or removes it.
;
; The build passes: VERSION (1.2.3), OUTFILE, SAVER, SETUP, PLACES, PICTURES,
; ICON, PAGE_PICTURE (the welcome and finish pages' 164 x 314 bitmap, from the
; project's picture generator), PUBLISHER, INSTALL_FOLDER (under Program
; Files), PRODUCT, WEB_ADDRESS, RIGHTS.

Unicode true
; The saver is a 64-bit program, so the installer is one too: it then sees the
; same Windows folder, Program Files and registry as the saver, with no
; 32-bit redirection to steer around.
Target amd64-unicode
!if ${NSIS_PTR_SIZE} < 8
  !error "Dalvane Lite's installer must be built for amd64"
!endif

!include MUI2.nsh
!include LogicLib.nsh
!include FileFunc.nsh

!define SAVER_FILE "Dalvane Lite.scr"
!define UNINSTALLER "Uninstall Dalvane Lite.exe"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\DalvaneLite"
!define DESKTOP_KEY "Control Panel\Desktop"
!define MAKE_SAVER_LINK "Make Dalvane Lite my screen saver.lnk"

Name "${PRODUCT}"
OutFile "${OUTFILE}"
; Not a choice: the saver finds its pictures here without any setting.
InstallDir "$PROGRAMFILES64\${INSTALL_FOLDER}"
RequestExecutionLevel admin
SetCompressor /SOLID lzma
ShowInstDetails show
ShowUninstDetails show
BrandingText "${PUBLISHER}"

VIProductVersion "${VERSION}.0"
VIFileVersion "${VERSION}.0"
VIAddVersionKey /LANG=1033 "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=1033 "FileDescription" "${PRODUCT} installer"
VIAddVersionKey /LANG=1033 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=1033 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "LegalCopyright" "${RIGHTS}"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
!define MUI_WELCOMEFINISHPAGE_BITMAP "${PAGE_PICTURE}"
!define MUI_UNWELCOMEFINISHPAGE_BITMAP "${PAGE_PICTURE}"
; The folder on a line of its own: the page wraps its text at blanks, and
; "Program Files" has one.
!define MUI_WELCOMEPAGE_TEXT "Setup will put the ${PRODUCT} screen saver into your Windows folder, and its pictures into:$\r$\n$\r$\n$INSTDIR$\r$\n$\r$\nClick Install to start."
!define MUI_FINISHPAGE_RUN
!define MUI_FINISHPAGE_RUN_TEXT "Make ${PRODUCT} my screen saver"
!define MUI_FINISHPAGE_RUN_FUNCTION MakeActiveSaver

!define MUI_UNCONFIRMPAGE_TEXT_TOP "${PRODUCT} will be removed from your computer. Pictures you put in its folder stay, and so do your settings (%APPDATA%\Dalvane) and the photo library's saved rounds (%LOCALAPPDATA%\Dalvane): delete those folders yourself if you want them gone."

!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

; The size and last write time of a file in the install folder, as one
; text, "" when there is none: what tells a file Setup put there from one
; the user put in its place. Takes the name from the stack, leaves the stamp.
!macro FileStampFunction PREFIX
Function ${PREFIX}FileStamp
  Exch $0
  Push $1
  Push $2
  Push $3
  ClearErrors
  GetFileTime "$INSTDIR\$0" $1 $2
  FileOpen $3 "$INSTDIR\$0" r
  ${If} ${Errors}
    StrCpy $0 ""
  ${Else}
    FileSeek $3 0 END $0
    FileClose $3
    StrCpy $0 "$0 $1 $2"
  ${EndIf}
  Pop $3
  Pop $2
  Pop $1
  Exch $0
FunctionEnd
!macroend
!insertmacro FileStampFunction ""
!insertmacro FileStampFunction "un."

; A shipped picture or document goes in unless the user put a file of that
; name there (one whose stamp is not the one recorded when Setup put ours).
!macro InstallOwnFile NAME
  Push "${NAME}"
  Call FileStamp
  Pop $0
  ReadRegStr $1 HKLM "${UNINSTALL_KEY}" "File ${NAME}"
  ${If} $0 == ""
  ${OrIf} $0 == $1
    File "${PICTURES}/${NAME}"
    Push "${NAME}"
    Call FileStamp
    Pop $0
    WriteRegStr HKLM "${UNINSTALL_KEY}" "File ${NAME}" "$0"
  ${Else}
    DetailPrint "Kept $INSTDIR\${NAME}: it is not the file Setup put there"
  ${EndIf}
!macroend

!macro RemoveOwnFile NAME
  Push "${NAME}"
  Call un.FileStamp
  Pop $0
  ReadRegStr $1 HKLM "${UNINSTALL_KEY}" "File ${NAME}"
  ${If} $0 == $1
    Delete "$INSTDIR\${NAME}"
  ${ElseIf} $0 != ""
    DetailPrint "Kept $INSTDIR\${NAME}: it is not the file Setup put there"
  ${EndIf}
!macroend

Section "${PRODUCT}" SectionMain
  SetRegView 64
  SetOutPath "$INSTDIR"
  !insertmacro InstallOwnFile "dalvane01.jpg"
  !insertmacro InstallOwnFile "dalvane02.jpg"
  !insertmacro InstallOwnFile "dalvane03.jpg"
  !insertmacro InstallOwnFile "dalvane04.jpg"
  !insertmacro InstallOwnFile "OrderForm.rtf"
  !insertmacro InstallOwnFile "Readme.doc"
  File "${SETUP}"
  ; Made at build time from GeoNames' files (CC BY 4.0); the saver reads it here.
  File "${PLACES}"
  ; Any user of the computer can make the saver theirs with it later.
  CreateShortCut "$INSTDIR\${MAKE_SAVER_LINK}" "$INSTDIR\dalvane-setup.exe" "/tx"
  SetOutPath "$WINDIR"
  File "/oname=${SAVER_FILE}" "${SAVER}"
  SetOutPath "$INSTDIR"
  WriteUninstaller "$INSTDIR\${UNINSTALLER}"
  Call RegisterUninstaller
SectionEnd

; The entry in the list of installed programs.
Function RegisterUninstaller
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$WINDIR\${SAVER_FILE},0"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "URLInfoAbout" "${WEB_ADDRESS}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\${UNINSTALLER}"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\${UNINSTALLER}" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
  ; In kilobytes, as the files of the section add up.
  SectionGetSize ${SectionMain} $0
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" $0
FunctionEnd

; The finish page's offer, ticked by default. A silent install makes no such
; choice for the user. Setup may run as another account than the user's
; (an administrator's, typed in over the user's shoulder), and a program it
; started would make the saver that account's: Explorer, the user's own
; shell, opens the shortcut instead, so the setup tool runs as the user.
Function MakeActiveSaver
  Exec '"$WINDIR\explorer.exe" "$INSTDIR\${MAKE_SAVER_LINK}"'
FunctionEnd

Section "Uninstall"
  SetRegView 64
  Call un.ForgetActiveSaver
  Delete "$WINDIR\${SAVER_FILE}"
  !insertmacro RemoveOwnFile "dalvane01.jpg"
  !insertmacro RemoveOwnFile "dalvane02.jpg"
  !insertmacro RemoveOwnFile "dalvane03.jpg"
  !insertmacro RemoveOwnFile "dalvane04.jpg"
  !insertmacro RemoveOwnFile "OrderForm.rtf"
  !insertmacro RemoveOwnFile "Readme.doc"
  Delete "$INSTDIR\dalvane-setup.exe"
  Delete "$INSTDIR\places.idx"
  Delete "$INSTDIR\${MAKE_SAVER_LINK}"
  Delete "$INSTDIR\${UNINSTALLER}"
  ; Only empty folders go: pictures the user added stay where they were.
  RMDir "$INSTDIR"
  ${GetParent} "$INSTDIR" $0
  RMDir "$0"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
  ; Each user's own settings (%APPDATA%\Dalvane) and the photo library's
  ; saved rounds (%LOCALAPPDATA%\Dalvane) are theirs and are kept; the
  ; confirm page says so. This account's are named in the details too.
  DetailPrint "Kept your settings in $APPDATA\Dalvane and the saved rounds in $LOCALAPPDATA\Dalvane"
SectionEnd

; The system's screen saver stops naming the saver that is going away; one
; the user chose since then is left alone. Windows keeps the choice in the
; user's desktop settings; SYSTEM.INI's [boot] entry, which the setup tool
; writes, is the same value on Windows and a file of its own elsewhere.
Function un.ForgetActiveSaver
  StrCpy $1 "$WINDIR\${SAVER_FILE}"
  GetFullPathName /SHORT $2 "$1"
  ReadRegStr $0 HKCU "${DESKTOP_KEY}" "SCRNSAVE.EXE"
  Push $0
  Call un.NamesOurSaver
  Pop $3
  ${If} $3 == 1
    DeleteRegValue HKCU "${DESKTOP_KEY}" "SCRNSAVE.EXE"
  ${EndIf}
  ReadINIStr $0 "$WINDIR\system.ini" "boot" "SCRNSAVE.EXE"
  Push $0
  Call un.NamesOurSaver
  Pop $3
  ${If} $3 == 1
    DeleteINIStr "$WINDIR\system.ini" "boot" "SCRNSAVE.EXE"
  ${EndIf}
FunctionEnd

; Takes an entry from the stack, gives back 1 when it names the installed
; saver by its long ($1) or short ($2) path, in any letter case, else 0.
Function un.NamesOurSaver
  Exch $0
  ${If} $0 == ""
    StrCpy $0 0
  ${ElseIf} $0 == $1
  ${OrIf} $0 == $2
    StrCpy $0 1
  ${Else}
    StrCpy $0 0
  ${EndIf}
  Exch $0
FunctionEnd
