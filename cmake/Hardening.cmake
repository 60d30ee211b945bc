# The hardening Debian gives every program of a package (dpkg-buildflags on
# amd64: stack protector, fortified libc calls where optimised, format
# checks, PIE, RELRO and immediate binding), and stack clash protection, for
# every program the project builds; on Windows
# the PE counterparts (relocatable image at a random base, no executable
# data, the full 64-bit address range for that randomness) and the stack
# protector.
#
# Included by the project and by the build machine's own generator build
# (resources/host). DALVANE_SANITIZE and DALVANE_FUZZ builds leave out
# _FORTIFY_SOURCE: the sanitizers check those calls themselves and want the
# plain ones.
add_compile_options(-fstack-protector-strong -Wformat -Werror=format-security)
if(NOT (DALVANE_SANITIZE OR DALVANE_FUZZ))
  # Fortified calls need the optimiser's knowledge of object sizes. A
  # compiler that already defines it (as some distributions' do) is told
  # this value instead, without a redefinition warning.
  add_compile_options("$<$<NOT:$<CONFIG:Debug>>:-U_FORTIFY_SOURCE;-D_FORTIFY_SOURCE=2>")
endif()

if(WIN32)
  # On by default in current binutils; stated so an older one gives them too.
  add_link_options(-Wl,--dynamicbase -Wl,--nxcompat -Wl,--high-entropy-va)
  # mingw's stack protector and fortified calls live in libssp, which the
  # compiler links (statically, as everything) only when told at link time.
  add_link_options(-fstack-protector-strong)
else()
  # No -fcf-protection: Debian 12's C start-up files carry no IBT/SHSTK
  # property, so the linker drops it from every program and it protects nothing.
  add_compile_options(-fstack-clash-protection)
  set(CMAKE_POSITION_INDEPENDENT_CODE ON)
  include(CheckPIESupported)
  check_pie_supported()
  add_link_options(-Wl,-z,relro -Wl,-z,now)
endif()
