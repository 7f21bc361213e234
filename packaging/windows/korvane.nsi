; The Windows installer: installs for the current user alone, with no administrator rights, into
; the user's own programs folder; a Start menu entry with the program's icon; an entry under
; installed apps that uninstalls it. "/S" installs and uninstalls silently.
;   makensis -DVERSION=1.0 -DPROGRAM=korvane.exe -DLICENSE=LICENSE.txt -DICON=korvane.ico
;       -DHEADER_BITMAP=header.bmp -DWIZARD_BITMAP=wizard.bmp -DINSTALLED_KB=560
;       -DOUTFILE=setup.exe korvane.nsi
; as make_installer.cmake runs it. The folder holds the program, its licence (LICENSE.txt) and
; the uninstaller; the installer's last page offers to start the program.
; A 64-bit installer for a 64-bit program: it needs no 32-bit subsystem (nor, under Wine,
; wine32).
;
; It never reports what it did not do. A copy of the program running from the install folder
; is asked to close as Windows asks programs to close when it ends a session (the program then
; exits with code 0); one that stays, or a file that cannot be replaced or removed, stops the
; install or the uninstall before anything is changed, with a message, or silently with exit
; code 2. A Windows older than 7 SP1, the oldest the program is built for (it looks up the
; density functions of newer versions at run time), is told so before anything is installed,
; or silently exit code 3.
;
; The installed apps entry runs the uninstaller in place ("_?="), so that its exit code reaches
; whoever started it (NSIS would otherwise run it from a copy and return at once); a copy of it
; in the temporary folder removes it and the folder once it has ended.
Target amd64-unicode
ManifestDPIAware true
RequestExecutionLevel user
SetCompressor /SOLID lzma

!include MUI2.nsh
!include LogicLib.nsh
!include FileFunc.nsh
!include WinMessages.nsh

!define NAME "Korvane Calculator"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Korvane"
!define SHORTCUT "$SMPROGRAMS\${NAME}.lnk"
!define WINDOW_CLASS "KorvaneForm"
!define ENDSESSION_CLOSEAPP 1
; Windows 7 SP1 (6.1, build 7601); Vista was 6000 to 6002, 10 starts at 10240.
!define FIRST_BUILD 7601
!define EXIT_NOT_CLOSED 2
!define EXIT_TOO_OLD 3

; What the installed folder holds, in KB, measured by make_installer.cmake from the very files
; (the uninstaller's from a first build): the space the installer says it needs and the size
; the installed apps entry gives are this one number.
!ifndef INSTALLED_KB
    !error "INSTALLED_KB, the installed files' size in KB, is not given"
!endif
; The uninstaller as it is written to the folder, copied out for make_installer.cmake to measure.
!ifdef UNINSTALLER_COPY
    !uninstfinalize '"${CMAKE}" -E copy "%1" "${UNINSTALLER_COPY}"' = 0
!endif

Name "${NAME}"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\Korvane"
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
ShowInstDetails nevershow
ShowUninstDetails nevershow
; The program's name and version where the installer builder would name itself.
BrandingText "${NAME} ${VERSION}"
VIProductVersion "${VERSION}.0.0"
VIAddVersionKey "ProductName" "${NAME}"
VIAddVersionKey "FileDescription" "${NAME} Setup"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "LegalCopyright" "Copyright (c) 2026 The Korvane developers"

; Every page shows the program's icon and pictures made from it (make_bitmaps.py), and says
; what happens in plain sentences of its own rather than the builder's stock titles.
!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_HEADERIMAGE
!define MUI_HEADERIMAGE_RIGHT
!define MUI_HEADERIMAGE_BITMAP "${HEADER_BITMAP}"
!define MUI_WELCOMEFINISHPAGE_BITMAP "${WIZARD_BITMAP}"

!define MUI_PAGE_HEADER_TEXT "Choose where to install ${NAME}"
!define MUI_PAGE_HEADER_SUBTEXT "It is installed for you alone, with no administrator rights."
!define MUI_DIRECTORYPAGE_TEXT_TOP "${NAME} will be installed in the folder below. To install it \
    in another folder, click Browse and choose one. Click Install to start."
!define MUI_DIRECTORYPAGE_TEXT_DESTINATION "Folder"
!insertmacro MUI_PAGE_DIRECTORY

!define MUI_PAGE_HEADER_TEXT "Installing ${NAME}"
!define MUI_PAGE_HEADER_SUBTEXT "Please wait while ${NAME} is installed."
!define MUI_INSTFILESPAGE_FINISHHEADER_TEXT "${NAME} is installed"
!define MUI_INSTFILESPAGE_FINISHHEADER_SUBTEXT "You can start it from the Start menu."
!define MUI_INSTFILESPAGE_ABORTHEADER_TEXT "${NAME} was not installed"
!define MUI_INSTFILESPAGE_ABORTHEADER_SUBTEXT "Nothing was changed."
!insertmacro MUI_PAGE_INSTFILES
; MUI leaves these defined after the page.
!undef MUI_INSTFILESPAGE_ABORTHEADER_TEXT
!undef MUI_INSTFILESPAGE_ABORTHEADER_SUBTEXT

; Shown only when the installer runs with its pages: a silent install starts nothing.
!define MUI_FINISHPAGE_TITLE "${NAME} is installed"
!define MUI_FINISHPAGE_TEXT "You can start it from the Start menu, or now, from here.$\r$\n$\r$\n\
    Click Finish to close this window."
!define MUI_FINISHPAGE_RUN "$INSTDIR\korvane.exe"
!define MUI_FINISHPAGE_RUN_TEXT "&Run ${NAME}"
!insertmacro MUI_PAGE_FINISH

!define MUI_PAGE_HEADER_TEXT "Remove ${NAME}"
!define MUI_PAGE_HEADER_SUBTEXT "The program, its licence and its Start menu entry are removed."
!define MUI_UNCONFIRMPAGE_TEXT_TOP "${NAME} will be removed from the folder below. Click \
    Uninstall to remove it."
!define MUI_UNCONFIRMPAGE_TEXT_LOCATION "Folder"
!insertmacro MUI_UNPAGE_CONFIRM

!define MUI_PAGE_HEADER_TEXT "Removing ${NAME}"
!define MUI_PAGE_HEADER_SUBTEXT "Please wait while ${NAME} is removed."
!define MUI_INSTFILESPAGE_FINISHHEADER_TEXT "${NAME} has been removed"
!define MUI_INSTFILESPAGE_FINISHHEADER_SUBTEXT "Click Close to close this window."
!define MUI_INSTFILESPAGE_ABORTHEADER_TEXT "${NAME} was not removed"
!define MUI_INSTFILESPAGE_ABORTHEADER_SUBTEXT "Nothing was changed."
!insertmacro MUI_UNPAGE_INSTFILES

!insertmacro MUI_LANGUAGE "English"

; The installer's and the uninstaller's shared functions; `closer` is what the messages call
; the one running.
!macro SHARED un closer
; $0: 1 if the installed program cannot be written (it runs), else 0.
Function ${un}ProgramInUse
    StrCpy $0 0
    IfFileExists "$INSTDIR\korvane.exe" 0 done
    ClearErrors
    FileOpen $1 "$INSTDIR\korvane.exe" a
    ${If} ${Errors}
        StrCpy $0 1
    ${Else}
        FileClose $1
    ${EndIf}
    done:
FunctionEnd

; $2: 1 if window $1 belongs to a process running the installed program.
Function ${un}OfInstalledProgram
    StrCpy $2 0
    System::Call 'user32::GetWindowThreadProcessId(p r1, *i .r3) i'
    ; PROCESS_QUERY_LIMITED_INFORMATION
    System::Call 'kernel32::OpenProcess(i 0x1000, i 0, i r3) p .r4'
    StrCmp $4 0 done
    System::Call 'kernel32::QueryFullProcessImageNameW(p r4, i 0, w .r5, *i ${NSIS_MAX_STRLEN}) i .r6'
    System::Call 'kernel32::CloseHandle(p r4)'
    StrCmp $6 0 done
    ; Case does not matter in a Windows path.
    StrCmp $5 "$INSTDIR\korvane.exe" 0 done
    StrCpy $2 1
    done:
FunctionEnd

; Asks the installed program to close if it runs, and waits for it; $0: 0 once it is free, 1 if
; it still runs (the user has been told).
Function ${un}CloseProgram
    Call ${un}ProgramInUse
    StrCmp $0 0 done
    MessageBox MB_OKCANCEL|MB_ICONINFORMATION "${NAME} is running. Close it to continue, or let \
        the ${closer} close it." /SD IDOK IDOK close
    StrCpy $0 1
    Goto done
    close:
    ; As Windows ends a session or the Restart Manager closes a program: asked, then told.
    StrCpy $1 0
    ${Do}
        FindWindow $1 "${WINDOW_CLASS}" "" "" $1
        ${If} $1 == 0
            ${ExitDo}
        ${EndIf}
        Call ${un}OfInstalledProgram
        ${If} $2 == 1
            SendMessage $1 ${WM_QUERYENDSESSION} 0 ${ENDSESSION_CLOSEAPP} $3 /TIMEOUT=5000
            SendMessage $1 ${WM_ENDSESSION} 1 ${ENDSESSION_CLOSEAPP} $3 /TIMEOUT=5000
        ${EndIf}
    ${Loop}
    ; The file is free once the process has gone.
    StrCpy $7 0
    ${Do}
        Call ${un}ProgramInUse
        ${If} $0 == 0
        ${OrIf} $7 >= 100
            ${ExitDo}
        ${EndIf}
        Sleep 100
        IntOp $7 $7 + 1
    ${Loop}
    StrCmp $0 0 done
    MessageBox MB_OK|MB_ICONSTOP "${NAME} is still running from $INSTDIR and could not be \
        closed. Close it, then try again. Nothing was changed." /SD IDOK
    done:
FunctionEnd
!macroend
!insertmacro SHARED "" "installer"
!insertmacro SHARED "un." "uninstaller"

Section "-Program" SECTION_PROGRAM
    SetShellVarContext current
    Call CloseProgram
    ${If} $0 != 0
        SetErrorLevel ${EXIT_NOT_CLOSED}
        Abort
    ${EndIf}
    SetOutPath "$INSTDIR"
    ClearErrors
    File "/oname=korvane.exe" "${PROGRAM}"
    File "/oname=LICENSE.txt" "${LICENSE}"
    ${If} ${Errors}
        MessageBox MB_OK|MB_ICONSTOP "${NAME} could not be written to $INSTDIR." /SD IDOK
        SetErrorLevel ${EXIT_NOT_CLOSED}
        Abort
    ${EndIf}
    WriteUninstaller "$INSTDIR\uninstall.exe"
    ; One entry, replaced by an upgrade.
    CreateShortcut "${SHORTCUT}" "$INSTDIR\korvane.exe" "" "$INSTDIR\korvane.exe" 0
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "${NAME}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\korvane.exe,0"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "The Korvane developers"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe" _?=$INSTDIR'
    WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" \
        '"$INSTDIR\uninstall.exe" /S _?=$INSTDIR'
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" ${INSTALLED_KB}
SectionEnd

; The Windows version as Windows itself has it (RtlGetVersion: no compatibility shims).
Function .onInit
    System::Call '*(i 284, i, i, i, i, &w128) p .r0'
    System::Call 'ntdll::RtlGetVersion(p r0)'
    System::Call '*$0(i, i .r1, i .r2, i .r3)'
    System::Free $0
    ; Build numbers grow from one version to the next.
    ${If} $3 < ${FIRST_BUILD}
        MessageBox MB_OK|MB_ICONSTOP "${NAME} needs Windows 7 with Service Pack 1 or later; \
            this is Windows $1.$2 (build $3). Nothing was installed." /SD IDOK
        SetErrorLevel ${EXIT_TOO_OLD}
        Quit
    ${EndIf}
    ; The section counts its files as they are packed, rounded one by one and without the
    ; uninstaller: the space shown is what the folder will hold.
    SectionSetSize ${SECTION_PROGRAM} ${INSTALLED_KB}
FunctionEnd

Section "Uninstall"
    SetShellVarContext current
    Call un.CloseProgram
    ${If} $0 != 0
        SetErrorLevel ${EXIT_NOT_CLOSED}
        Abort
    ${EndIf}
    ; The program first: if it cannot go, nothing else does, and the entry that removes it stays.
    ClearErrors
    Delete "$INSTDIR\korvane.exe"
    ${If} ${Errors}
        MessageBox MB_OK|MB_ICONSTOP "${NAME} could not be removed from $INSTDIR. Nothing was \
            changed." /SD IDOK
        SetErrorLevel ${EXIT_NOT_CLOSED}
        Abort
    ${EndIf}
    Delete "$INSTDIR\LICENSE.txt"
    Delete "${SHORTCUT}"
    DeleteRegKey HKCU "${UNINSTALL_KEY}"
    ${If} $EXEPATH == "$INSTDIR\uninstall.exe"
        ; Run in place: a copy removes this uninstaller once it has ended.
        System::Call 'kernel32::GetCurrentProcessId() i .r0'
        CopyFiles /SILENT "$EXEPATH" "$TEMP\korvane-uninstall-cleanup.exe"
        Exec '"$TEMP\korvane-uninstall-cleanup.exe" /S /CLEANUP=$0 _?=$INSTDIR'
    ${Else}
        Delete "$INSTDIR\uninstall.exe"
        RMDir "$INSTDIR"
    ${EndIf}
SectionEnd

; The copy that removes an uninstaller run in place: it waits for that one to end (process $0
; of /CLEANUP=), removes it and the folder, and is itself removed at the next start of Windows.
Function un.onInit
    ${GetParameters} $R0
    ClearErrors
    ${GetOptions} $R0 "/CLEANUP=" $R1
    ${IfNot} ${Errors}
        ; SYNCHRONIZE
        System::Call 'kernel32::OpenProcess(i 0x00100000, i 0, i R1) p .r2'
        ${If} $2 != 0
            System::Call 'kernel32::WaitForSingleObject(p r2, i 60000) i'
            System::Call 'kernel32::CloseHandle(p r2)'
        ${EndIf}
        Delete "$INSTDIR\uninstall.exe"
        RMDir "$INSTDIR"
        Delete /REBOOTOK "$EXEPATH"
        SetErrorLevel 0
        Quit
    ${EndIf}
FunctionEnd
