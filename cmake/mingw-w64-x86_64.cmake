# Cross-compiling for 64-bit Windows with Debian's mingw-w64 (the POSIX
# threads flavour, which C++'s std::thread and wxWidgets need):
#   cmake -S . -B build-win -G Ninja \
#     -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
#     -DwxWidgets_CONFIG_EXECUTABLE=<wxMSW prefix>/bin/wx-config
# scripts/windows.sh does all of it, wxMSW included.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(SUBTRAK_MINGW_HOST x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${SUBTRAK_MINGW_HOST}-gcc-posix)
set(CMAKE_CXX_COMPILER ${SUBTRAK_MINGW_HOST}-g++-posix)
set(CMAKE_RC_COMPILER ${SUBTRAK_MINGW_HOST}-windres)

# Libraries and headers come from the Windows side only; build tools
# (wx-config, rsvg-convert) from the machine that builds.
set(CMAKE_FIND_ROOT_PATH /usr/${SUBTRAK_MINGW_HOST})
# wxMSW lives in a prefix of its own: its libraries are looked for there too.
if(wxWidgets_CONFIG_EXECUTABLE)
  get_filename_component(SUBTRAK_WX_PREFIX "${wxWidgets_CONFIG_EXECUTABLE}" DIRECTORY)
  get_filename_component(SUBTRAK_WX_PREFIX "${SUBTRAK_WX_PREFIX}" DIRECTORY)
  list(APPEND CMAKE_FIND_ROOT_PATH ${SUBTRAK_WX_PREFIX})
endif()
# So does uchardet, which scripts/windows.sh builds and names with
# -DSUBTRAK_UCHARDET_PREFIX=<prefix>.
if(SUBTRAK_UCHARDET_PREFIX)
  list(APPEND CMAKE_FIND_ROOT_PATH ${SUBTRAK_UCHARDET_PREFIX})
endif()
# And expat, for the TTML importer: -DSUBTRAK_EXPAT_PREFIX=<prefix>.
if(SUBTRAK_EXPAT_PREFIX)
  list(APPEND CMAKE_FIND_ROOT_PATH ${SUBTRAK_EXPAT_PREFIX})
endif()
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Lets ctest run the Windows programs here.
find_program(SUBTRAK_WINE NAMES wine64 wine)
if(SUBTRAK_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${SUBTRAK_WINE})
endif()
