; The Vexilo installer for Windows (makensis, Debian's nsis): the three
; programs with their pictures (nato!) and catalogues under Program Files,
; for all users, a Start-menu folder with an entry for each program named as
; its desktop entry, and an uninstaller listed among the installed programs,
; which removes what this installed and nothing of the learners' progress
; (under each user's AppData). /S installs (and uninstalls) silently.
;
; Made by the build (packaging/windows/CMakeLists.txt), which defines
; VERSION, STAGE (the installed programs' folder), ICONS, OUTFILE and the
; generated names.nsh.

; A 64-bit installer, as the programs are (and as Wine without its
; 32-bit half runs it).
Target amd64-unicode
SetCompressor /SOLID lzma
!include "MUI2.nsh"
!include "x64.nsh"
!include "names.nsh"

Name "Vexilo ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\Vexilo"
RequestExecutionLevel admin
ManifestDPIAware true

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Vexilo"

VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=1045 "ProductName" "Vexilo"
VIAddVersionKey /LANG=1045 "FileDescription" "Instalator programu Vexilo"
VIAddVersionKey /LANG=1045 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1045 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1045 "LegalCopyright" "The Vexilo developers"

!define MUI_ICON "${ICONS}/learnflag.ico"
!define MUI_UNICON "${ICONS}/learnflag.ico"
!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "Polish"

Function .onInit
    SetShellVarContext all
    ${IfNot} ${RunningX64}
        MessageBox MB_ICONSTOP "Vexilo działa w 64-bitowym systemie Windows." /SD IDOK
        Abort
    ${EndIf}
    SetRegView 64
FunctionEnd

Function un.onInit
    SetShellVarContext all
    SetRegView 64
FunctionEnd

Section "Vexilo"
    SetOutPath "$INSTDIR"
    File "${STAGE}\findflag.exe"
    File "${STAGE}\nameflag.exe"
    File "${STAGE}\learnflag.exe"
    File "${STAGE}\learnflag.com"
    SetOutPath "$INSTDIR\nato!"
    File "${STAGE}\nato!\*.bmp"
    SetOutPath "$INSTDIR\translations"
    File "${STAGE}\translations\*.qm"
    SetOutPath "$INSTDIR"
    WriteUninstaller "$INSTDIR\uninstall.exe"

    CreateDirectory "$SMPROGRAMS\Vexilo"
    CreateShortcut "$SMPROGRAMS\Vexilo\${NAME_LEARNFLAG}.lnk" "$INSTDIR\learnflag.exe"
    CreateShortcut "$SMPROGRAMS\Vexilo\${NAME_FINDFLAG}.lnk" "$INSTDIR\findflag.exe"
    CreateShortcut "$SMPROGRAMS\Vexilo\${NAME_NAMEFLAG}.lnk" "$INSTDIR\nameflag.exe"

    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "Vexilo"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "The Vexilo developers"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\learnflag.exe"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
    WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

; Only what the section above installed, file by file: a folder that holds
; anything else (a learner's file put there by hand) stays.
Section "Uninstall"
    Delete "$SMPROGRAMS\Vexilo\${NAME_LEARNFLAG}.lnk"
    Delete "$SMPROGRAMS\Vexilo\${NAME_FINDFLAG}.lnk"
    Delete "$SMPROGRAMS\Vexilo\${NAME_NAMEFLAG}.lnk"
    RMDir "$SMPROGRAMS\Vexilo"
    Delete "$INSTDIR\findflag.exe"
    Delete "$INSTDIR\nameflag.exe"
    Delete "$INSTDIR\learnflag.exe"
    Delete "$INSTDIR\learnflag.com"
!include "pictures.nsh"
!include "catalogues.nsh"
    RMDir "$INSTDIR\nato!"
    RMDir "$INSTDIR\translations"
    Delete "$INSTDIR\uninstall.exe"
    RMDir "$INSTDIR"
    DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
