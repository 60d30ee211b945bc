# Run by CPack on the staged files before it packs them: strips the programs
# as Debian's own packaging does (dh_strip), without the compilers' .comment
# and .note sections, which nothing reads at run time.
find_program(STRIP_PROGRAM strip REQUIRED)
foreach(directory IN LISTS CPACK_TEMPORARY_INSTALL_DIRECTORY)
  file(GLOB_RECURSE programs LIST_DIRECTORIES false "${directory}/usr/bin/*")
  foreach(program IN LISTS programs)
    execute_process(COMMAND ${STRIP_PROGRAM} --remove-section=.comment --remove-section=.note --strip-unneeded
                            ${program}
                    COMMAND_ERROR_IS_FATAL ANY)
  endforeach()
endforeach()
