# Run by CPack on its staging tree before it makes the package: the last
# touches that Debian's policy asks of a binary package and that a plain
# `cmake --install` does not need.
file(GLOB_RECURSE staged LIST_DIRECTORIES false ${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*)

# Manual pages and the changelog are compressed, with gzip -9n so that the
# package does not change with the time it was made.
set(docs ${staged})
list(FILTER docs INCLUDE REGEX "/share/(man/man[1-9]/[^/]+\\.[1-9]|doc/subtrak/changelog)$")
foreach(doc IN LISTS docs)
  execute_process(COMMAND gzip -9nf ${doc} RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "gzip ${doc} failed")
  endif()
endforeach()

# CPack's strip keeps the compiler's notes; dh_strip removes them too.
set(programs ${staged})
list(FILTER programs INCLUDE REGEX "/bin/[^/]+$|/subtrak-film\\.so$")
find_program(STRIP strip REQUIRED)
foreach(program IN LISTS programs)
  execute_process(COMMAND ${STRIP} --remove-section=.comment --remove-section=.note ${program}
                  RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "strip ${program} failed")
  endif()
endforeach()

# FFmpeg's demuxers are linked in on purpose (data/debian/lintian-overrides
# says why); lintian is told so.
# file(COPY_FILE), not file(INSTALL): CPack's DESTDIR must not apply here.
set(overrides ${CPACK_TEMPORARY_INSTALL_DIRECTORY}/usr/share/lintian/overrides)
file(MAKE_DIRECTORY ${overrides})
file(COPY_FILE ${CMAKE_CURRENT_LIST_DIR}/../data/debian/lintian-overrides ${overrides}/subtrak)
