; The per-user installer of QEB Programmer: no administrator rights, everything under the user's
; own folders and HKEY_CURRENT_USER, so it runs on school and office PCs where users may not
; install for everyone. tools/build-windows.sh runs it:
;   makensis -DVERSION=1.0.0 -DDIST=folder -DFILES=files.nsh -DOUTFILE=setup.exe -DICON=qeb.ico
; DIST holds the deployed programs; FILES names each of its files and folders for the
; uninstaller, which removes what the installer put there and nothing else.
Unicode true
; The 64-bit stub: the programs are 64-bit anyway, and a 32-bit installer would need the
; 32-bit subsystem (Wine's WoW64 among others) only to copy them.
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel user

!define APPNAME "QEB Programmer"
!define SETTINGSKEY "Software\QEBProgrammer"
!define PROGID "QEBProgrammer.Program"
!define UNINSTKEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\QEBProgrammer"
!define CLASSES "Software\Classes"

Name "${APPNAME} ${VERSION}"
OutFile "${OUTFILE}"
Icon "${ICON}"
UninstallIcon "${ICON}"
InstallDir "$LOCALAPPDATA\Programs\${APPNAME}"
InstallDirRegKey HKCU "${UNINSTKEY}" "InstallLocation"
ShowInstDetails nevershow
ShowUninstDetails nevershow
VIProductVersion "${VERSION}.0"
VIAddVersionKey "ProductName" "${APPNAME}"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "FileDescription" "${APPNAME} ${VERSION} Setup"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "LegalCopyright" "GPL-3.0-or-later"

; The pages in the language of the user's Windows, English or German (as the programs).
LoadLanguageFile "${NSISDIR}/Contrib/Language files/English.nlf"
LoadLanguageFile "${NSISDIR}/Contrib/Language files/German.nlf"

LicenseData "${DIST}/LICENSE.txt"
Page license
Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

; Tells Explorer that file types changed, so .qeb files show their icon at once.
!macro FileTypesChanged
    System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'
!macroend

Section
    SetShellVarContext current
    SetOutPath "$INSTDIR"
    File /r "${DIST}/*"
    WriteUninstaller "$INSTDIR\uninstall.exe"

    CreateShortcut "$SMPROGRAMS\${APPNAME}.lnk" "$INSTDIR\qeb-programmer.exe"

    ; .qeb files open in the program, with its icon.
    WriteRegStr HKCU "${CLASSES}\.qeb" "" "${PROGID}"
    WriteRegStr HKCU "${CLASSES}\${PROGID}" "" "QEB-Code"
    WriteRegStr HKCU "${CLASSES}\${PROGID}\DefaultIcon" "" "$INSTDIR\qeb-programmer.exe,0"
    WriteRegStr HKCU "${CLASSES}\${PROGID}\shell\open\command" "" '"$INSTDIR\qeb-programmer.exe" "%1"'

    ; The entry in Settings > Apps, for one user.
    WriteRegStr HKCU "${UNINSTKEY}" "DisplayName" "${APPNAME}"
    WriteRegStr HKCU "${UNINSTKEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKCU "${UNINSTKEY}" "DisplayIcon" "$INSTDIR\qeb-programmer.exe,0"
    WriteRegStr HKCU "${UNINSTKEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKCU "${UNINSTKEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
    WriteRegStr HKCU "${UNINSTKEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
    WriteRegDWORD HKCU "${UNINSTKEY}" "NoModify" 1
    WriteRegDWORD HKCU "${UNINSTKEY}" "NoRepair" 1
    !insertmacro FileTypesChanged
SectionEnd

Section Uninstall
    SetShellVarContext current
    Delete "$SMPROGRAMS\${APPNAME}.lnk"

    ; .qeb is left alone where another program has taken it over since.
    ReadRegStr $0 HKCU "${CLASSES}\.qeb" ""
    StrCmp $0 "${PROGID}" 0 +2
        DeleteRegKey HKCU "${CLASSES}\.qeb"
    DeleteRegKey HKCU "${CLASSES}\${PROGID}"
    DeleteRegKey HKCU "${UNINSTKEY}"
    ; The program's own settings (window place, port, last file) go with it.
    DeleteRegKey HKCU "${SETTINGSKEY}"

    !include "${FILES}"
    Delete "$INSTDIR\uninstall.exe"
    ; Only when empty: a program the user saved into the folder stays, and so does the folder.
    ; The folder of per-user programs goes too if this was the only one in it.
    RMDir "$INSTDIR"
    RMDir "$LOCALAPPDATA\Programs"
    !insertmacro FileTypesChanged
SectionEnd
