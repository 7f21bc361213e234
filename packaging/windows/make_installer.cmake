# Runs makensis with the program's size, which the installed apps list shows.
file(SIZE ${PROGRAM} bytes)
math(EXPR kilobytes "(${bytes} + 1023) / 1024")
execute_process(
    COMMAND ${MAKENSIS} -V2 -NOCD -DPROGRAM=${PROGRAM} -DOUTFILE=${OUTFILE} -DVERSION=${VERSION}
            -DICON=${ICON} -DSIZE_KB=${kilobytes} ${SCRIPT}
    COMMAND_ERROR_IS_FATAL ANY)
