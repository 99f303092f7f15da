# What `cmake --install` puts where, by the Filesystem Hierarchy Standard and
# the freedesktop.org conventions: the programs, their manual pages, the
# documentation and, with the window program, its menu entry, icons and
# AppStream data. Test and benchmark programs are never installed.
include(GNUInstallDirs)

set(SUBTRAK_APP_ID org.example.subtrak)
set(SUBTRAK_DOC_DIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/subtrak)

# Files that carry the version are made from templates in the build tree.
configure_file(docs/man/subtrak-convert.1.in man/subtrak-convert.1 @ONLY)
configure_file(data/debian/changelog.in debian/changelog @ONLY)

install(TARGETS subtrak-convert RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(TARGET subtrak-film)
  # The converter's film module, private to it: found from the program's
  # folder (CMakeLists.txt tells the program the path). A shared object, not
  # a program: no execute bits. Two folders below the library folder: for a
  # shared object one folder below it, CPack's package would run ldconfig
  # after installing, which a private module needs not (and lintian warns).
  install(TARGETS subtrak-film LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}/subtrak/modules
          PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
endif()
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/man/subtrak-convert.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES README.md LICENSE data/debian/copyright ${CMAKE_CURRENT_BINARY_DIR}/debian/changelog
        DESTINATION ${SUBTRAK_DOC_DIR})
# The README's picture and the pages it links to, at the places its links name.
install(FILES docs/main-window.png docs/main-window-cs.png docs/fps-dialog-pl.png docs/encodings.md docs/film.md docs/performance.md docs/robustness.md
        docs/windows.md
        DESTINATION ${SUBTRAK_DOC_DIR}/docs)

if(SUBTRAK_GUI)
  configure_file(docs/man/subtrak.1.in man/subtrak.1 @ONLY)
  configure_file(data/${SUBTRAK_APP_ID}.metainfo.xml.in ${SUBTRAK_APP_ID}.metainfo.xml @ONLY)

  install(TARGETS subtrak RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  # The catalogs: share/locale on Linux, a locale folder beside the programs
  # on Windows (where the program looks for them).
  if(WIN32)
    set(SUBTRAK_LOCALE_DIR ${CMAKE_INSTALL_BINDIR}/locale)
  else()
    set(SUBTRAK_LOCALE_DIR ${CMAKE_INSTALL_LOCALEDIR})
  endif()
  foreach(lang ${SUBTRAK_LANGUAGES})
    install(FILES ${CMAKE_BINARY_DIR}/locale/${lang}/LC_MESSAGES/subtrak.mo
            DESTINATION ${SUBTRAK_LOCALE_DIR}/${lang}/LC_MESSAGES)
  endforeach()
  install(FILES ${CMAKE_CURRENT_BINARY_DIR}/man/subtrak.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  install(FILES data/${SUBTRAK_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/applications)
  install(FILES ${CMAKE_CURRENT_BINARY_DIR}/${SUBTRAK_APP_ID}.metainfo.xml
          DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/metainfo)

  # The icon: the drawing itself, and the bitmaps that menus, docks, title
  # bars and task bars use (16 to 32 pixels for the last two), rendered from
  # it at build time: no SVG loader is needed to show them, and each size is
  # drawn for itself rather than scaled from a larger bitmap.
  find_program(RSVG_CONVERT rsvg-convert REQUIRED)
  set(icon_svg ${CMAKE_CURRENT_SOURCE_DIR}/data/${SUBTRAK_APP_ID}.svg)
  install(FILES ${icon_svg} DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/icons/hicolor/scalable/apps)
  set(icon_pngs)
  foreach(size 16 24 32 48 64 128 256)
    set(png ${CMAKE_CURRENT_BINARY_DIR}/icons/${size}x${size}/${SUBTRAK_APP_ID}.png)
    add_custom_command(OUTPUT ${png}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/icons/${size}x${size}
      COMMAND ${RSVG_CONVERT} --width ${size} --height ${size} --output ${png} ${icon_svg}
      DEPENDS ${icon_svg}
      COMMENT "Rendering the ${size} px icon"
      VERBATIM)
    list(APPEND icon_pngs ${png})
    install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/icons/hicolor/${size}x${size}/apps)
  endforeach()
  add_custom_target(subtrak_icons ALL DEPENDS ${icon_pngs})
endif()
