# Runs makensis twice. The installer says how much space it needs and gives the installed apps
# entry a size: both are the installed files' real size, one number. The uninstaller is made by
# makensis itself, so the first run gives it (copied out as it will be written) and the second
# builds the installer with the sum; the uninstaller must come out the same size again.
#   cmake -DPROGRAM= -DLICENSE= -DOUTFILE= -DVERSION= -DICON= -DHEADER_BITMAP= -DWIZARD_BITMAP=
#         -DMAKENSIS= -DSCRIPT= -DWORK=FOLDER -P make_installer.cmake
file(MAKE_DIRECTORY ${WORK})

function(run_makensis installed_kb outfile uninstaller)
    file(REMOVE ${uninstaller})
    execute_process(
        COMMAND ${MAKENSIS} -V2 -NOCD -DPROGRAM=${PROGRAM} -DLICENSE=${LICENSE}
                -DOUTFILE=${outfile} -DVERSION=${VERSION} -DICON=${ICON}
                -DHEADER_BITMAP=${HEADER_BITMAP} -DWIZARD_BITMAP=${WIZARD_BITMAP}
                -DINSTALLED_KB=${installed_kb} -DUNINSTALLER_COPY=${uninstaller}
                -DCMAKE=${CMAKE_COMMAND} ${SCRIPT}
        COMMAND_ERROR_IS_FATAL ANY)
    if(NOT EXISTS ${uninstaller})
        message(FATAL_ERROR "makensis gave no copy of the uninstaller")
    endif()
endfunction()

run_makensis(0 ${WORK}/measure-setup.exe ${WORK}/uninstall-measured.exe)
file(SIZE ${PROGRAM} program_bytes)
file(SIZE ${LICENSE} licence_bytes)
file(SIZE ${WORK}/uninstall-measured.exe uninstaller_bytes)
math(EXPR installed_kb "(${program_bytes} + ${licence_bytes} + ${uninstaller_bytes} + 1023) / 1024")

run_makensis(${installed_kb} ${OUTFILE} ${WORK}/uninstall.exe)
file(SIZE ${WORK}/uninstall.exe final_bytes)
if(NOT final_bytes EQUAL uninstaller_bytes)
    file(REMOVE ${OUTFILE})
    message(FATAL_ERROR "the uninstaller was ${uninstaller_bytes} bytes when measured and is "
                        "${final_bytes} in the installer")
endif()
file(REMOVE ${WORK}/measure-setup.exe)
