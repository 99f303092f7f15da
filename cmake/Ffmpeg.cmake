# FFmpeg's demuxing libraries (libavformat, libavcodec, libavutil), static
# and minimal, as scripts/ffmpeg.sh builds them from Debian's source package
# into /var/cache/subtrak (the set-up commands run it for this machine,
# scripts/windows.sh for Windows). Gives the target subtrak_ffmpeg.
if(WIN32)
  set(subtrak_ffmpeg_host x86_64-w64-mingw32)
else()
  set(subtrak_ffmpeg_host linux)
endif()
# The cache folder as scripts/ffmpeg.sh picks it.
if(DEFINED ENV{SUBTRAK_CACHE})
  set(subtrak_cache $ENV{SUBTRAK_CACHE})
elseif(DEFINED ENV{SUBTRAK_WX_CACHE})
  set(subtrak_cache $ENV{SUBTRAK_WX_CACHE})
else()
  set(subtrak_cache /var/cache/subtrak)
endif()
set(SUBTRAK_FFMPEG_PREFIX "${subtrak_cache}/ffmpeg-${subtrak_ffmpeg_host}" CACHE PATH
    "FFmpeg's demuxers as scripts/ffmpeg.sh builds them")

# Plain paths, not find_*: a cross build looks for libraries under the
# Windows side's root only, and this prefix is no part of it.
set(subtrak_ffmpeg_system_libraries)
foreach(library avformat avcodec avutil)
  set(archive ${SUBTRAK_FFMPEG_PREFIX}/lib/lib${library}.a)
  if(NOT EXISTS ${archive})
    message(FATAL_ERROR "No ${archive}: run scripts/ffmpeg.sh ${subtrak_ffmpeg_host} "
                        "(or set SUBTRAK_FFMPEG_PREFIX)")
  endif()
  add_library(subtrak_ffmpeg_${library} STATIC IMPORTED)
  set_target_properties(subtrak_ffmpeg_${library} PROPERTIES IMPORTED_LOCATION ${archive})
  # The system libraries FFmpeg's configuration found it needs, from its
  # pkg-config file.
  file(STRINGS ${SUBTRAK_FFMPEG_PREFIX}/lib/pkgconfig/lib${library}.pc libs REGEX "^Libs(\\.private)?:")
  string(REGEX MATCHALL "(-l[^ ;]+|-pthread)" flags "${libs}")
  foreach(flag ${flags})
    if(NOT flag MATCHES "^-lav")
      list(APPEND subtrak_ffmpeg_system_libraries ${flag})
    endif()
  endforeach()
endforeach()
list(REMOVE_DUPLICATES subtrak_ffmpeg_system_libraries)

add_library(subtrak_ffmpeg INTERFACE)
target_include_directories(subtrak_ffmpeg SYSTEM INTERFACE ${SUBTRAK_FFMPEG_PREFIX}/include)
# In the order static linking needs: each before what it uses.
target_link_libraries(subtrak_ffmpeg INTERFACE
  subtrak_ffmpeg_avformat subtrak_ffmpeg_avcodec subtrak_ffmpeg_avutil ${subtrak_ffmpeg_system_libraries})
