# Fails when a source file below ROOT in one of FOLDERS includes a platform
# header (X11, Wayland, FLTK, the Windows API, PAM, POSIX system calls, the
# sanitizer runtime) or a front end's own header: the
# engine and the portable cores must build and be tested without them.
# With EXPECTED (files relative to ROOT) it checks instead that exactly
# those files are reported, which is how the check itself is tested.
# Usage: cmake -DROOT=dir -DFOLDERS="a;b" [-DEXPECTED="a/x.h;b/y.cpp"] -P CheckPlatformHeaders.cmake
cmake_minimum_required(VERSION 3.25)

# Matched against the included name, lower-cased, with "/" separators.
set(platform_headers
  "^x11/" "^xcb/" "^fl/" "^security/" "^pam_"
  "^(windows|winbase|windef|winnt|winuser|wingdi|winreg|winerror|commctrl|commdlg|shellapi|shlobj|shlwapi|objbase|ole2|mmsystem|dwmapi|uxtheme|tchar)\\.h$"
  "^sys/" "^(unistd|fcntl|dirent|dlfcn|poll|pthread|pwd)\\.h$" "^sanitizer/"
  "^wayland-" "^xkbcommon/" "^ft2build\\.h$" "^freetype/" "^fontconfig/"
  "^saver/(x11|win32|wayland)/" "^setup/(linux|win32)/")

function(platform_header_in line result)
  set(${result} "" PARENT_SCOPE)
  if(NOT line MATCHES "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]+)[>\"]")
    return()
  endif()
  string(TOLOWER "${CMAKE_MATCH_1}" header)
  string(REPLACE "\\" "/" header "${header}")
  foreach(pattern IN LISTS platform_headers)
    if(header MATCHES "${pattern}")
      set(${result} "${header}" PARENT_SCOPE)
      return()
    endif()
  endforeach()
endfunction()

set(offenders "")
set(report "")
foreach(folder IN LISTS FOLDERS)
  file(GLOB_RECURSE sources RELATIVE "${ROOT}" "${ROOT}/${folder}/*.h" "${ROOT}/${folder}/*.hpp"
       "${ROOT}/${folder}/*.c" "${ROOT}/${folder}/*.cc" "${ROOT}/${folder}/*.cpp")
  foreach(source IN LISTS sources)
    file(STRINGS "${ROOT}/${source}" includes REGEX "^[ \t]*#[ \t]*include")
    foreach(line IN LISTS includes)
      platform_header_in("${line}" header)
      if(header)
        list(APPEND offenders "${source}")
        string(APPEND report "  ${source}: ${header}\n")
      endif()
    endforeach()
  endforeach()
endforeach()
list(REMOVE_DUPLICATES offenders)
list(SORT offenders)

if(DEFINED EXPECTED)
  set(expected ${EXPECTED})
  list(SORT expected)
  if(NOT offenders STREQUAL expected)
    message(FATAL_ERROR "expected exactly: ${expected}\nfound:\n${report}")
  endif()
  message(STATUS "found exactly the expected files:\n${report}")
elseif(offenders)
  message(FATAL_ERROR "platform headers in portable code:\n${report}")
endif()
