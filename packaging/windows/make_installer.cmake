# Runs makensis; the installer itself measures what it installed.
execute_process(
    COMMAND ${MAKENSIS} -V2 -NOCD -DPROGRAM=${PROGRAM} -DOUTFILE=${OUTFILE} -DVERSION=${VERSION}
            -DICON=${ICON} ${SCRIPT}
    COMMAND_ERROR_IS_FATAL ANY)
